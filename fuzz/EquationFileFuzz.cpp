// An equation file (.eqt) chosen on the concentration page.
//
// Holds after any input: a line taken is finite (it goes straight into the
// calculator); a file refused leaves the line as it was; reading the file
// agrees with reading its bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "EquationFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const EquationLine before{1.5f, -2.5f};
  EquationLine line = before;
  const bool taken = DecodeEquation(fuzz::Bytes(data, size), line);
  if (taken) {
    FUZZ_CHECK(size >= static_cast<std::size_t>(kEquationFileSize));
    FUZZ_CHECK(std::isfinite(line.k) && std::isfinite(line.b));
    FUZZ_CHECK(EncodeEquation(line) == fuzz::Bytes(data, kEquationFileSize));
  } else {
    FUZZ_CHECK(line == before);
  }

  EquationLine loaded = before;
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.eqt"));
  FUZZ_CHECK(LoadEquation(path, loaded) == taken);
  FUZZ_CHECK(loaded == line);
  return 0;
}
