// A desorption report file (.rept), as any report page opens it.
//
// Holds after any input: nothing read is longer than the bytes could hold;
// an input read as whole has just the size its fields write (the repeated
// volumes need not write back as they were read); what was read writes a
// file that reads back whole to the same bytes; the page's plot draws it.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"
#include "ReportFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input = fuzz::Bytes(data, size);
  DesorptionReportFile r;
  r.voltages = {1, 2, 3};
  const FileDamage damage = DecodeDesorptionReport(input, r);
  if (damage == FileDamage::None) FUZZ_CHECK(EncodeDesorptionReport(r).size() == input.size());
  const qsizetype units = fuzz::Units({&r.sampleName, &r.operatorName, &r.weight});
  FUZZ_CHECK(static_cast<qsizetype>(r.voltages.size()) * 4 + units * 2 <=
             static_cast<qsizetype>(size));
  fuzz::CheckRoundTrip(r, DecodeDesorptionReport, EncodeDesorptionReport);
  fuzz::CheckPlot(ReportCurve{r.voltages, {}}, false);
  return 0;
}
