// The program's link and main-tick polling against the simulator over
// loopback: adoption, readings, commands, silence and goodbye.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CommandSender.h"
#include "Link.h"
#include "Pause.h"
#include "Simulator.h"

namespace {
using namespace std::chrono_literals;

struct Caption : CaptionTarget {
  void SetCaption(const std::string& text) override { last = text; }
  std::string last;
};

class LinkAgainstSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    link.StartNetwork();
    kivsim::SimConfig config;
    config.instrumentPort = link.InstrumentPort();
    config.flowPort = link.FlowPort();
    sim = std::make_unique<kivsim::Simulator>(config);
    sim->Start();
  }
  void TearDown() override {
    sim->Stop();
    link.CloseLinks();
  }

  // One main tick as the main frame runs it: upkeep, then the two polls.
  void Tick() {
    link.ConnectionTick(caption);
    if (!link.InstrumentAlive()) return;
    commands.Poll(Peer::Instrument);
    commands.Poll(Peer::FlowModule);
  }

  // Ticks (with a short real gap, so the peers can answer) until done() or
  // the bound is reached.
  bool TickUntil(const std::function<bool()>& done, int maxTicks = 300) {
    for (int i = 0; i < maxTicks; ++i) {
      if (done()) return true;
      Tick();
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }

  // A role is adopted once the tick has greeted it and reset its counter.
  bool BothAdopted() const {
    return caption.last == Connected() && link.flowSilence.load() < kSilenceLimit;
  }

  std::string Connected() const {
    return "KIV-7000(V2) 设备连接成功！" + std::to_string(link.InstrumentPort());
  }
  std::string Failed() const {
    return "KIV-7000(V2) 设备连接失败！" + std::to_string(link.InstrumentPort());
  }

  LiveReadings readings;
  Link link{readings, LinkConfig{0, 0}};
  NoPause noPause;
  CommandSender commands{link, noPause};
  Caption caption;
  std::unique_ptr<kivsim::Simulator> sim;
};
}  // namespace

TEST_F(LinkAgainstSimulator, AdoptsBothPeersGreetsThemAndDecodesTheirReadings) {
  ASSERT_TRUE(TickUntil([&] { return BothAdopted(); }));
  EXPECT_EQ(caption.last, Connected());
  ASSERT_TRUE(TickUntil([&] { return readings.bedTemp.load() > 10.0f; }));
  EXPECT_NEAR(readings.bedTemp.load(), 25.0f, 3.0f);
  EXPECT_EQ(sim->Stats(kivsim::PeerKind::Instrument).hellos, 1);
  EXPECT_EQ(sim->Stats(kivsim::PeerKind::FlowModule).hellos, 1);
  EXPECT_GT(sim->Stats(kivsim::PeerKind::Instrument).polls, 0);
}

TEST_F(LinkAgainstSimulator, CommandsReachTheSimulatorAndShowInTheReadings) {
  ASSERT_TRUE(TickUntil([&] { return BothAdopted(); }));
  commands.TcdOn();
  commands.SetFlow(1, 3, 100, 5, 0, 30);
  ASSERT_TRUE(TickUntil([&] { return readings.flow[0].load() > 25.0f; }));
  EXPECT_NEAR(readings.flow[0].load(), 30.0f, 1.5f);
  EXPECT_TRUE(sim->State().tcdOn);
}

TEST_F(LinkAgainstSimulator, ASilentInstrumentIsDeclaredLostOnTheFifteenthTick) {
  ASSERT_TRUE(TickUntil([&] { return BothAdopted(); }));
  ASSERT_TRUE(TickUntil([&] { return readings.bedTemp.load() > 10.0f; }));
  sim->SetSilent(kivsim::PeerKind::Instrument, true);
  std::this_thread::sleep_for(500ms);  // the answer to the last poll lands, even on a slow machine
  for (int tick = 1; tick <= 14; ++tick) {
    Tick();
    EXPECT_EQ(caption.last, Connected()) << "tick " << tick;
  }
  Tick();
  EXPECT_EQ(caption.last, Failed());

  // The program keeps waiting; the simulator dials again once it is dropped.
  sim->SetSilent(kivsim::PeerKind::Instrument, false);
  EXPECT_TRUE(TickUntil([&] { return caption.last == Connected(); }, 600));
}

TEST_F(LinkAgainstSimulator, ClosingTheLinksSaysGoodbyeToInstrumentAndFlowModule) {
  ASSERT_TRUE(TickUntil([&] { return BothAdopted(); }));
  link.CloseLinks();
  auto byes = [&] {
    return sim->Stats(kivsim::PeerKind::Instrument).byes == 1 &&
           sim->Stats(kivsim::PeerKind::FlowModule).byes == 1;
  };
  for (int i = 0; i < 500 && !byes(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(byes());
}

// The simulated flow module parses what the program and the relayed station
// send through the one connection: no relayed command may be lost to a poll
// landing inside it.
TEST(LinkAgainstSimulatorWithRelay, RelayedCommandsReachTheFlowModuleWholeWhileTheProgramPolls) {
  constexpr int kTicks = 50;
  constexpr int kCommandsPerBurst = 3;
  const std::vector<std::uint8_t> setFlow{0x4A, 0x02, 0x03, 0x64, 0x05,
                                          0x00, 0x00, 0x14, 0xFF, 0xFC};
  LiveReadings readings;
  Link link{readings, LinkConfig{0, 0}};
  link.StartNetwork();
  kivsim::SimConfig config;
  config.instrumentPort = link.InstrumentPort();
  config.flowPort = link.FlowPort();
  config.relayStation = true;
  kivsim::Simulator sim(config);
  sim.Start();
  NoPause noPause;
  CommandSender commands{link, noPause};
  Caption caption;
  auto tick = [&] {
    link.ConnectionTick(caption);
    if (!link.InstrumentAlive()) return;
    commands.Poll(Peer::Instrument);
    commands.Poll(Peer::FlowModule);
  };
  auto adopted = [&] {
    return link.InstrumentAlive() && link.flowSilence.load() < kSilenceLimit &&
           link.relaySilence.load() < kSilenceLimit && link.HasConnection(Role::RelayedStation);
  };
  for (int i = 0; i < 300 && !adopted(); ++i) {
    tick();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(adopted());

  // The station sends bursts of several commands steadily, so that the
  // program's polls meet them in mid-flight; a few thousand commands stay
  // within what the simulator records.
  std::atomic<int> sent{0};
  std::atomic<bool> ticking{true};
  std::vector<std::uint8_t> burst;
  for (int i = 0; i < kCommandsPerBurst; ++i)
    burst.insert(burst.end(), setFlow.begin(), setFlow.end());
  std::thread station([&] {
    while (ticking.load()) {
      sim.SendFromRelay(burst);
      sent.fetch_add(kCommandsPerBurst);
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int i = 0; i < kTicks; ++i) {
    tick();
    std::this_thread::sleep_for(20ms);
  }
  ticking.store(false);
  station.join();
  auto flowCommands = [&] {
    const auto frames = sim.Stats(kivsim::PeerKind::FlowModule).frames;
    return std::count(frames.begin(), frames.end(), setFlow);
  };
  for (int i = 0; i < 200 && flowCommands() < sent.load(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(flowCommands(), sent.load());
  EXPECT_EQ(sim.Stats(kivsim::PeerKind::FlowModule).ignored, 0);
  sim.Stop();
  link.CloseLinks();
}
