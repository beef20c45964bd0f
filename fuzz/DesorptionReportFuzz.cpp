// A desorption report file (.rept), as any report page opens it.
//
// Holds after any input: nothing read is longer than the bytes could hold;
// an input read as whole has just the size its fields write (the repeated
// volumes need not write back as they were read); and what ReportChecks.h
// checks of every report kind.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = ReportKindInfo<ReportKind::Desorption>;
  const QByteArrayView input = fuzz::Bytes(data, size);
  Kind::File r;
  r.voltages = {1, 2, 3};
  const FileDamage damage = Kind::Decode(input, r);
  if (damage == FileDamage::None) FUZZ_CHECK(Kind::Encode(r).size() == input.size());
  const qsizetype units = fuzz::Units({&r.sampleName, &r.operatorName, &r.weight});
  FUZZ_CHECK(static_cast<qsizetype>(r.voltages.size()) * 4 + units * 2 <=
             static_cast<qsizetype>(size));
  fuzz::CheckReadReport<ReportKind::Desorption>(input, r, damage);
  return 0;
}
