/*
 * Checks how a gas path step turns into frames, by recording what goes out and comparing it byte
 * for byte. The tests share one document, whose mirrors hold the last commanded state, and one
 * recorder that takes both frames and pauses. A test applies a first step, clears the recorder,
 * applies a changed step and expects frames for the differences alone. Afterwards the record, the
 * mirrors and the path rebuilt from the mirrors must agree.
 */
#include "ApplyGasPathStep.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "GasChannel.h"
#include "GasList.h"
#include "QStringPrinter.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kNitrogen = 3;
constexpr std::int32_t kHydrogen = 13;
constexpr std::int32_t kArgon = 16;

WireEvent Instrument(Bytes frame) {
  return FrameEvent(Peer::Instrument, std::move(frame));
}
WireEvent FlowModule(Bytes frame) {
  return FrameEvent(Peer::FlowModule, std::move(frame));
}

GasEntry Gas(std::int32_t a, std::int32_t ratioA, std::int32_t b, std::int32_t flow,
             const char* name) {
  GasEntry e = Channel(a, ratioA, b, flow);
  e.gasName = QString::fromUtf8(name);
  return e;
}

// The recorder must be declared before the sender, which is built from it. It serves as frame sink
// and as pause, so both land in one list in the order they happened.
class ApplyStep : public ::testing::Test {
 protected:
  void Apply(const GasPathStep& step) { ApplyGasPathStep(doc, step, commands, wire); }
  // The mirrors agree with the record everywhere.
  void ExpectMirrorsOf(const GasPathStep& step) {
    EXPECT_EQ(doc.m_currentGasState, step);
    // The valve array also holds copies of the six-port and detector states in slots of their own,
    // so a change there has two mirrors to keep equal.
    for (int n = 0; n < kOutputCount; ++n) EXPECT_EQ(doc.m_valveOn[n], step.outputs[n]) << n;
    EXPECT_EQ(doc.m_sixPortOn, step.sixPort);
    EXPECT_EQ(doc.m_valveOn[kSixPort0ValveSlot], step.sixPort[0]);
    EXPECT_EQ(doc.m_valveOn[kSixPort1ValveSlot], step.sixPort[1]);
    EXPECT_EQ(doc.m_detectorOn, step.detector);
    EXPECT_EQ(doc.m_valveOn[kDetectorValveSlot], step.detector);
    EXPECT_EQ(CommandedGasPath(doc), step);
  }
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
};

TEST_F(ApplyStep, SendsOnlyWhatDiffersInOrderWithAPauseAfterEachFrame) {
  GasPathStep first;
  first.outputs[1] = 1;
  first.outputs[4] = 1;
  first.zoneOn[2] = 1;
  first.zoneTemp[2] = 150;
  first.gas[2] = Gas(kNitrogen, 100, kNitrogen, 20, "[氮气]");
  Apply(first);
  ExpectMirrorsOf(first);

  // Output 4 and zone 2 stay on from the first step. The output gets no frame, while the zone gets
  // one because its setpoint moves from 150 to 160.
  GasPathStep next = first;
  next.outputs[1] = 0;
  next.outputs[6] = 1;
  next.sixPort[1] = 1;
  next.detector = 1;
  next.zoneOn[0] = 1;
  next.zoneTemp[0] = 120;
  next.zoneTemp[2] = 160;  // a new setpoint for a zone that stays on
  next.gas[0] = Gas(kHydrogen, 10, kArgon, 300, "[混合]");
  next.gas[2].gasName = QStringLiteral("[N2]");  // only the name: nothing to send
  wire.Clear();
  Apply(next);
  // Order is outputs, six-port, detector, zones, flows. Closing output 1 gives 0x30 + 1, opening
  // output 6 gives 0x10 + 6. In the flow frame, hydrogen 13 and argon 16 go out as codes 4 and 2,
  // the ratio 10 is completed by 90 (0x5A), and 0x01 0x2C is 300.
  const std::vector<WireEvent> expected = {
      Instrument({0x3A, 0x31, 0xFF, 0xFC}),
      PauseEvent(100),
      Instrument({0x3A, 0x16, 0xFF, 0xFC}),
      PauseEvent(100),
      Instrument({0x38, 0x11, 0xFF, 0xFC}),
      PauseEvent(100),
      Instrument({0x3B, 0x10, 0xFF, 0xFC}),
      PauseEvent(100),
      Instrument({0x41, 0x00, 0x78, 0x30, 0xFF, 0xFC}),
      PauseEvent(100),
      Instrument({0x43, 0x00, 0xA0, 0x30, 0xFF, 0xFC}),
      PauseEvent(100),
      FlowModule({0x4A, 0x00, 0x04, 0x0A, 0x02, 0x5A, 0x01, 0x2C, 0xFF, 0xFC}),
      PauseEvent(100),
  };
  EXPECT_EQ(wire.events, expected);
  ExpectMirrorsOf(next);
  EXPECT_EQ(doc.m_panelGas[2].gasName, QStringLiteral("[N2]"));  // copied whole
}

TEST_F(ApplyStep, AStepLikeTheCommandedStateSendsNothing) {
  GasPathStep step;
  step.outputs[0] = 1;
  step.detector = 1;
  step.gas[1] = Gas(kNitrogen, 100, kNitrogen, 30, "[氮气]");
  Apply(step);
  wire.Clear();
  Apply(step);
  EXPECT_TRUE(wire.events.empty());
}

// A channel with a flow of 0 is switched off (FlowOff pauses by itself); one
// the step leaves unset is not in use, and nothing goes out for it.
TEST_F(ApplyStep, AChannelAtZeroIsSwitchedOffAndAnUnsetOneIsLeftAlone) {
  GasPathStep running;
  running.gas[0] = Gas(kNitrogen, 100, kNitrogen, 30, "[氮气]");
  running.gas[1] = Gas(kHydrogen, 100, kArgon, 40, "[氢气]");
  Apply(running);
  GasPathStep next = running;
  next.gas[0].flow = 0;
  next.gas[1].flow = kFlowNotSet;
  wire.Clear();
  Apply(next);
  const Bytes flowOff1 = {0x4A, 0x00, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC};
  // Exactly one pause is expected: a second one added after the switch-off would fail here, as
  // would a frame for the second channel.
  EXPECT_EQ(wire.events, (std::vector<WireEvent>{FlowModule(flowOff1), PauseEvent(100)}));
  ExpectMirrorsOf(next);
}

// The mirrors may have been set by something that bypassed the record: what
// differs is judged against them, so only the real change goes out.
TEST_F(ApplyStep, ChangesAreJudgedAgainstTheMirrors) {
  doc.m_valveOn[3] = 1;
  doc.m_sixPortOn[0] = 1;
  // The path is read back from the mirrors, so it already carries output 3 and the six-port as on.
  // Output 5 is then the single difference.
  GasPathStep next = CommandedGasPath(doc);
  EXPECT_EQ(next.outputs[3], 1);
  EXPECT_EQ(next.sixPort[0], 1);
  next.outputs[5] = 1;
  Apply(next);
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{Instrument({0x3A, 0x15, 0xFF, 0xFC}), PauseEvent(100)}));
  ExpectMirrorsOf(next);
}

TEST_F(ApplyStep, RecordingAloneSendsNothing) {
  GasPathStep step;
  step.outputs[7] = 1;
  step.sixPort = {1, 1};
  step.detector = 1;
  // Without a sender the overload updates record and mirrors but has no way to transmit.
  ApplyGasPathStep(doc, step);
  EXPECT_TRUE(wire.events.empty());
  ExpectMirrorsOf(step);
}

}  // namespace
