// The concentration report's data file (.conc).
//
// Holds after any input: nothing read is longer than the bytes could hold;
// an input read as whole is exactly the file its fields write; and what
// ReportChecks.h checks of every report kind.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = ReportKindInfo<ReportKind::Concentration>;
  const QByteArrayView input = fuzz::Bytes(data, size);
  Kind::File f;
  f.curve = {1.0f, 2.0f};
  const FileDamage damage = Kind::Decode(input, f);
  if (damage == FileDamage::None) FUZZ_CHECK(Kind::Encode(f) == input);
  const qsizetype units =
      fuzz::Units({&f.sampleName, &f.operatorName, &f.weight, &f.flow, &f.unitLabel});
  FUZZ_CHECK(static_cast<qsizetype>(f.curve.size()) * 4 + units * 2 <=
             static_cast<qsizetype>(size));
  fuzz::CheckReadReport<ReportKind::Concentration>(input, f, damage);
  return 0;
}
