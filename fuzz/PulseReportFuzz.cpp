// A pulse chemisorption report file (.rept), as any report page opens it.
//
// Holds after any input: nothing read is longer than the bytes could hold;
// an input read as whole has just the size its fields write (the reserved
// fields and the repeated volumes need not write back as they were read);
// what was read writes a file that reads back whole to the same bytes; the
// page's plot draws it.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"
#include "ReportFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input = fuzz::Bytes(data, size);
  PulseReportFile r;
  r.voltages = {1, 2, 3};
  const FileDamage damage = DecodePulseReport(input, r);
  if (damage == FileDamage::None) FUZZ_CHECK(EncodePulseReport(r).size() == input.size());
  const qsizetype units =
      fuzz::Units({&r.sampleName, &r.operatorName, &r.weight, &r.pulseCount, &r.atomicMass,
                   &r.crossSection, &r.massFraction, &r.stoichiometry});
  FUZZ_CHECK(static_cast<qsizetype>(r.voltages.size()) * 4 + units * 2 <=
             static_cast<qsizetype>(size));
  fuzz::CheckRoundTrip(r, DecodePulseReport, EncodePulseReport);
  fuzz::CheckPlot(ReportCurve{r.voltages, {}}, false);
  return 0;
}
