#pragma once
// A time in whole seconds as the charts, report plots and PDF reports label
// it: minutes and two-digit seconds ("1:05").

#include <QString>
#include <cstdint>

QString TimeLabel(std::int64_t seconds);
