// The concentration report's data file (.conc).
//
// Holds after any input: nothing read is longer than the bytes could hold;
// an input read as whole is exactly the file its fields write; what was read
// writes a file that reads back whole to the same bytes; the page's plot
// draws its curve.

#include <cstddef>
#include <cstdint>

#include "ConcFile.h"
#include "ReportChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input = fuzz::Bytes(data, size);
  ConcFile f;
  f.curve = {1.0f, 2.0f};
  const FileDamage damage = DecodeConcFile(input, f);
  if (damage == FileDamage::None) FUZZ_CHECK(EncodeConcFile(f) == input);
  const qsizetype units =
      fuzz::Units({&f.sampleName, &f.operatorName, &f.weight, &f.flow, &f.unitLabel});
  FUZZ_CHECK(static_cast<qsizetype>(f.curve.size()) * 4 + units * 2 <=
             static_cast<qsizetype>(size));
  fuzz::CheckRoundTrip(f, DecodeConcFile, EncodeConcFile);
  fuzz::CheckSignalPlot(f.curve);
  return 0;
}
