/*
 * Passes the page's fields on to DesorbedAmount unchanged, except the weight text, which is first
 * reduced to a float.
 */
#include "DesorptionReport.h"

#include "ReportText.h"

DesorptionResults ComputeDesorptionResults(const DesorptionInputs& in) {
  return analysis::DesorbedAmount({.stdPeakArea = in.stdPeakArea,
                                   .stdPeakVolume = in.stdPeakVolume,
                                   .peakArea = in.peakArea,
                                   .weight = static_cast<float>(LeadingNumber(in.weight))});
}
