// An analysis method file, as analyze and the report pages read it.
//
// Holds after any input: reading never fails other than by refusing with a
// reason, and a method that is taken writes a file that reads back as the
// same method.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "MethodFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzz::Bytes(data, size).toByteArray();
  const auto method = MethodFromJson(input);
  if (!method) {
    FUZZ_CHECK(!method.reason().empty());
    return 0;
  }
  const auto again = MethodFromJson(MethodFileBytes(*method));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(*again == *method);
  return 0;
}
