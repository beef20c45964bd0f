// A relayed station's bytes, cut into whole commands for the flow module.
//
// Holds after any input: only whole, valid commands go on, back to back;
// nothing is passed on that was not received; and the chunks a socket
// happens to deliver change nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CommandSender.h"
#include "FlowCommandStream.h"
#include "FuzzSupport.h"

namespace {

void CheckCommands(std::span<const std::uint8_t> commands) {
  std::size_t at = 0;
  while (at < commands.size()) {
    const std::size_t length = FlowCommandLength(commands[at]);
    FUZZ_CHECK(length > 0 && at + length <= commands.size());
    FUZZ_CHECK(IsFlowCommand(commands.subspan(at, length)));
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  FlowCommandStream chunked;
  std::vector<std::uint8_t> passed;
  for (std::span<const std::uint8_t> chunk : fuzz::Chunks(bytes)) {
    const std::span<const std::uint8_t> commands = chunked.Feed(chunk);
    CheckCommands(commands);
    passed.insert(passed.end(), commands.begin(), commands.end());
  }
  FUZZ_CHECK(passed.size() <= size);

  FlowCommandStream whole;
  const std::span<const std::uint8_t> commands = whole.Feed(bytes);
  FUZZ_CHECK(passed.size() == commands.size());
  FUZZ_CHECK(std::equal(passed.begin(), passed.end(), commands.begin()));
  return 0;
}
