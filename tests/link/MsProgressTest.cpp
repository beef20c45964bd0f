/*
 * Checks the progress message byte for byte and the way it is sent. Expected() assembles the 106
 * bytes by hand, so the builder is compared with a separate layout. The second test passes both
 * run states through a WireRecorder and compares the recorded events with those same bytes.
 */
#include "MsProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& to, std::string_view text) {
  to.insert(to.end(), text.begin(), text.end());
}
void Zeros(Bytes& to, std::size_t count) {
  to.insert(to.end(), count, 0);
}

// The message laid out field by field, independently of the builder.
Bytes Expected(std::uint8_t runState) {
  Bytes m;
  Append(m, "ZezadEzavAru");
  Zeros(m, 1);
  Append(m, "Meas progress");
  Zeros(m, 1 + 6);                              // terminator, rest of the 20-byte name field
  m.insert(m.end(), {0x00, 0x00, 0x00, 0x30});  // 48
  Zeros(m, 4);                                  // measurement number
  m.push_back(runState);
  Zeros(m, 1 + 58);  // method number, nothing
  Append(m, "Done");
  Zeros(m, 1);
  return m;
}

TEST(MsProgressTest, BuildsTheFullMessageForBothRunStates) {
  for (std::uint8_t state : {kMsRunStarted, kMsRunFinished}) {
    const auto message = BuildMsProgress(state);
    ASSERT_EQ(Expected(state).size(), 106u);
    EXPECT_EQ(Bytes(message.begin(), message.end()), Expected(state)) << "state " << int{state};
    // The run state sits at offset 41: 12 + 1 + 20 for the texts, then two 4-byte fields.
    EXPECT_EQ(message[41], state);
  }
}

TEST(MsProgressTest, SendsOnceToTheSpectrometer) {
  WireRecorder wire;
  MsProgress(wire, kMsRunStarted);
  MsProgress(wire, kMsRunFinished);
  // The literals 3 and 5 pin the values of the two state constants, which the first test takes as
  // given.
  EXPECT_EQ(wire.events, (std::vector<WireEvent>{FrameEvent(Peer::Spectrometer, Expected(3)),
                                                 FrameEvent(Peer::Spectrometer, Expected(5))}));
}

}  // namespace
