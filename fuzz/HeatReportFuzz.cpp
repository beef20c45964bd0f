// A temperature-programmed report file (.rept), as any report page opens it.
//
// Holds after any input: the two series of the curve are of equal length;
// nothing read is longer than the bytes could hold; an input read as whole
// is exactly the file its fields write (so a file cut anywhere, one with
// bytes added or one of another layout is never taken as whole); and what
// ReportChecks.h checks of every report kind.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = ReportKindInfo<ReportKind::Heat>;
  const QByteArrayView input = fuzz::Bytes(data, size);
  Kind::File report;
  report.voltages = {1, 2, 3};
  report.temperatures = {1.0f};
  report.marks = {{1, 2}};
  const FileDamage damage = Kind::Decode(input, report);
  if (damage == FileDamage::None) FUZZ_CHECK(Kind::Encode(report) == input);
  FUZZ_CHECK(report.voltages.size() == report.temperatures.size());
  FUZZ_CHECK(report.voltages.size() * 8 + report.marks.size() * 8 <= size);
  fuzz::CheckReadReport<ReportKind::Heat>(input, report, damage);
  return 0;
}
