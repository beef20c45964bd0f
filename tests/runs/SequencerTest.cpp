// The shared procedures of the step machines, tick by tick: the baseline
// zeroing loop, flow settling with its warning, and pulse injection.

#include "Sequencer.h"

#include <gtest/gtest.h>

#include "StepRig.h"
#include "TimerIds.h"
#include "UaeRun.h"

namespace {

struct BaselineCase {
  const char* name;
  ZeroStepRecord step;
  std::function<std::int32_t(int tick)> signal;  // µV on each tick, from 1
  int settledOnTick;
  int zeroings;
};

void PrintTo(const BaselineCase& c, std::ostream* os) {
  *os << c.name;
}

class Baseline : public StepRig, public ::testing::WithParamInterface<BaselineCase> {};

TEST_P(Baseline, SettlesOnItsTickWithItsZeroings) {
  const BaselineCase& c = GetParam();
  int settledOn = 0;
  for (int n = 1; n <= 6000 && settledOn == 0; ++n) {
    sampled.signalMean = c.signal(n);
    if (SettleBaseline(context, c.step)) settledOn = n;
  }
  EXPECT_EQ(settledOn, c.settledOnTick);
  EXPECT_EQ(frame.zeroCalls, c.zeroings);
  EXPECT_EQ(run.tickCount, 0);
  EXPECT_EQ(run.zeroings, 0);
  EXPECT_EQ(run.stableTicks, 0);
}

ZeroStepRecord ByCount(int count) {
  return {kZeroByCount, 0, count};
}
ZeroStepRecord ByBand(int band) {
  return {kZeroByBand, band, 0};
}

INSTANTIATE_TEST_SUITE_P(
    ZeroingLoop, Baseline,
    ::testing::Values(
        BaselineCase{"CountOfOne", ByCount(1), [](int) { return 40; }, 181, 1},
        BaselineCase{"CountOfThree", ByCount(3), [](int) { return 40; }, 543, 3},
        // Within the band of the zero reference from the start: settled on the
        // tick of the first zeroing, after it.
        BaselineCase{"SteadyInsideTheBand", ByBand(10), [](int) { return 5; }, 181, 1},
        // A drift of exactly the band does not exceed it.
        BaselineCase{"OnTheBandsEdge", ByBand(10), [](int) { return -10; }, 181, 1},
        // Outside until the first zeroing moves the reference to it: settled
        // 180 ticks later, before the second zeroing.
        BaselineCase{"SteadyOutsideTheBand", ByBand(10), [](int) { return 50; }, 361, 1},
        // Never 181 ticks inside the band: the 30th zeroing ends it.
        BaselineCase{"Drifting", ByBand(10), [](int tick) { return tick; }, 5430, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// Flow settling.
class Flows : public StepRig {
 protected:
  int TicksToSettle(int maxTicks = 1000) {
    return TicksUntil([] {}, [&] { return SettleFlows(context); }, maxTicks);
  }
};

TEST_F(Flows, GoodFromTheStartSettleOnThe61stTickAfterGoodResultsAndOnThe62ndOtherwise) {
  run.m_flowGood = {1, 1, 1};
  EXPECT_EQ(TicksToSettle(), 61);
  EXPECT_EQ(run.m_flowTicks, (std::array<std::int32_t, 3>{0, 0, 0}));

  RunCounters fresh;
  run = fresh;  // no channel had a good result before
  EXPECT_EQ(TicksToSettle(), 62);

  run = fresh;
  run.m_flowGood = {1, 0, 1};  // one channel starts its run a tick late
  EXPECT_EQ(TicksToSettle(), 62);
}

TEST_F(Flows, OnlyTheInstrumentsChannelsAreTested) {
  doc.m_mfcCount = 2;
  run.m_flowGood = {1, 1, 1};
  frame.flowOk = {true, true, false};
  EXPECT_EQ(TicksToSettle(), 61);
  EXPECT_EQ(run.m_flowTicks[2], 0);
}

// The warning waits for the tick to end; the channel rests at -61 while it
// is open, and its next warning follows 61 bad tests after it was closed.
TEST_F(Flows, ABadChannelIsWarnedAboutAfter61BadTestsAndRestsWhileTheBoxIsOpen) {
  frame.holdBoxes = true;
  run.m_flowGood = {1, 1, 1};
  frame.flowOk = {true, false, true};
  for (int tick = 1; tick <= 61; ++tick) EXPECT_FALSE(SettleFlows(context)) << tick;
  EXPECT_TRUE(frame.boxes.empty());
  EXPECT_EQ(run.m_flowTicks[1], -60);
  EXPECT_FALSE(SettleFlows(context));  // tick 62
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].title, QStringLiteral("提示"));
  EXPECT_EQ(frame.boxes[0].text, QStringLiteral("通道2流量异常，请检查！"));
  EXPECT_EQ(frame.boxes[0].icon, PromptIcon::Information);
  EXPECT_EQ(frame.boxes[0].buttons, PromptButtons::Ok);

  for (int tick = 0; tick < 200; ++tick) EXPECT_FALSE(SettleFlows(context));
  EXPECT_EQ(run.m_flowTicks[1], -61);
  EXPECT_EQ(frame.boxes.size(), 1u);

  frame.CloseBoxes();
  EXPECT_EQ(run.m_flowTicks[1], 0);
  for (int tick = 1; tick <= 60; ++tick) SettleFlows(context);
  EXPECT_EQ(frame.boxes.size(), 1u);
  SettleFlows(context);
  EXPECT_EQ(frame.boxes.size(), 2u);

  // Once the flow is right, the channel settles like the others.
  frame.CloseBoxes();
  frame.flowOk = {true, true, true};
  EXPECT_EQ(TicksToSettle(), 62);
}

// Pulse injection.
class Pulses : public StepRig {};

// Six-port valve 1 goes to inject on the 61st tick, after a zeroing, and back
// 181 ticks later; then timer 2008 stops.
TEST_F(Pulses, OnePulseOfTheSixPortLoopAtIntervalThreeTakes242Ticks) {
  doc.m_sixPortOn[1] = 1;  // the start puts it to load whatever it was
  ASSERT_TRUE(StartSixPortPulseLoop(context, 1, 3));
  EXPECT_EQ(wire.events, (std::vector<WireEvent>{ToInstrument({0x38, 0x21, 0xFF, 0xFC})}));
  EXPECT_EQ(doc.m_sixPortOn[1], 0);
  EXPECT_EQ(doc.m_autoStep, kSixPortPulseStep);
  EXPECT_EQ(frame.timerCalls.back(), TimerStarted(timer_id::kPulseLoop, 1000));
  wire.Clear();

  auto tick = [&] {
    if (frame.TimerActive(timer_id::kPulseLoop)) SixPortPulseLoopTick(context);
  };
  const int injected = TicksUntil(
      tick, [&] { return doc.m_sixPortOn[1] == 1; }, 1000);
  EXPECT_EQ(injected, 61);
  EXPECT_EQ(frame.zeroCalls, 1);
  EXPECT_EQ(doc.m_valveOn[kSixPort1ValveSlot], 1);
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{ToInstrument({0x38, 0x11, 0xFF, 0xFC}), PauseEvent(100)}));
  wire.Clear();

  const int back = TicksUntil(
      tick, [&] { return doc.m_sixPortOn[1] == 0; }, 1000);
  EXPECT_EQ(back, 181);
  EXPECT_EQ(doc.m_valveOn[kSixPort1ValveSlot], 0);
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{ToInstrument({0x38, 0x21, 0xFF, 0xFC}), PauseEvent(100)}));
  EXPECT_FALSE(frame.TimerActive(timer_id::kPulseLoop));
  EXPECT_EQ(run.pulsesDone, 0);
  EXPECT_EQ(run.tickCount, 0);
}

TEST_F(Pulses, FivePulsesOfTheSixPortLoopTake1210Ticks) {
  ASSERT_TRUE(StartSixPortPulseLoop(context, 5, 3));
  const int ticks = TicksUntil([&] { SixPortPulseLoopTick(context); },
                               [&] { return !frame.TimerActive(timer_id::kPulseLoop); }, 5000);
  EXPECT_EQ(ticks, 5 * 242);
  EXPECT_EQ(frame.zeroCalls, 5);
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 1u + 10u);
}

// The pulse step of a run uses six-port valve 0; the commanded state follows.
TEST_F(Pulses, ThePulseStepSwitchesSixPortValveZero) {
  int ended = 0;
  for (int n = 1; n <= 2000 && ended == 0; ++n)
    if (PulseTick(context, PulseForm::PulseStep, 2, 1)) ended = n;
  EXPECT_EQ(ended, 2 * (61 + 61));
  const auto frames = wire.FramesTo(Peer::Instrument);
  EXPECT_EQ(frames, (std::vector<Bytes>{{0x38, 0x10, 0xFF, 0xFC},
                                        {0x38, 0x20, 0xFF, 0xFC},
                                        {0x38, 0x10, 0xFF, 0xFC},
                                        {0x38, 0x20, 0xFF, 0xFC}}));
  EXPECT_EQ(doc.m_sixPortOn, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(doc.m_valveOn[kSixPort0ValveSlot], 0);
  EXPECT_EQ(doc.m_currentGasState.sixPort[0], 0);
}

}  // namespace
