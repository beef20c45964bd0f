#pragma once
// The temperature-programmed report page's own texts.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

// Caption of the amount per gram, which names what the run measures: gas
// consumed (TPR, TPO), base (CO2-TPD), acid (NH3-TPD) or gas desorbed.
QString AmountLabel(std::int32_t expType);
