// An equation file (.eqt) opened on the fit page.
//
// Holds after any input: a line taken is finite (it goes straight into the
// calculator); a file refused leaves the line as it was; reading the file
// agrees with reading its bytes; the tool's inspect says whole only of a
// line taken from exactly its 8 bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ReportKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = ReportKindInfo<ReportKind::Equation>;
  const EquationLine before{1.5f, -2.5f};
  EquationLine line = before;
  const bool taken = Kind::Decode(fuzz::Bytes(data, size), line);
  if (taken) {
    FUZZ_CHECK(size >= static_cast<std::size_t>(kEquationFileSize));
    FUZZ_CHECK(std::isfinite(line.k) && std::isfinite(line.b));
    FUZZ_CHECK(Kind::Encode(line) == fuzz::Bytes(data, kEquationFileSize));
  } else {
    FUZZ_CHECK(line == before);
  }

  EquationLine loaded = before;
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.eqt"));
  FUZZ_CHECK(Kind::Load(path, loaded) == taken);
  FUZZ_CHECK(loaded == line);

  const bool whole = taken && size == static_cast<std::size_t>(kEquationFileSize);
  FUZZ_CHECK(ReportKindEntryOf(ReportKind::Equation).inspect(fuzz::Bytes(data, size)).complete ==
             whole);
  return 0;
}
