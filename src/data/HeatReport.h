#pragma once
// The temperature-programmed report page's own texts and its amount.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

#include "DesorptionReport.h"

// Captions of the amount per gram, in mmol/g and in ml/g. They name what
// the run measures: hydrogen consumed (TPR), gas consumed (TPO), base
// (CO2-TPD), acid (NH3-TPD) or gas desorbed (any other run).
struct AmountCaptions {
  QString mmol;
  QString ml;
};
AmountCaptions AmountCaptionsFor(std::int32_t expType);
// The mmol/g caption alone.
QString AmountLabel(std::int32_t expType);

// A temperature-programmed peak is quantified against the calibration pulse
// like a desorption peak, whatever the run: the gas the sample took up
// (TPR, TPO) or gave off (TPD) is A / A_p × V_p, per gram of sample. It is
// never the pulse chemisorption page's adsorbed amount, which assumes N
// pulses of which the peak is the unadsorbed rest.
DesorptionResults ComputeHeatAmount(const DesorptionInputs& in);

// The amount in ml/g from the mmol/g that the report file keeps, so that the
// page, the file and the PDF show the same pair.
float AmountMlFromMmol(float mmol);
