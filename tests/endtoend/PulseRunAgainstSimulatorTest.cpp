// A user-programmed pulse experiment from start to saved file: the main
// window with a real link on free ports, the simulated instrument with its
// platinum sample in process, and the window's timers driven by hand. The
// simulation runs 50 times faster than the wall clock and a runner tick
// takes 20 ms, so simulated time and the runner's seconds agree; the pauses
// between frames are cut to a millisecond.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CMainFrame.h"
#include "CommandSender.h"
#include "FixedClock.h"
#include "Link.h"
#include "ScriptedPrompts.h"
#include "SeriesFiles.h"
#include "Simulator.h"
#include "SteppedRun.h"
#include "TimerIds.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {
using namespace std::chrono_literals;

constexpr double kSimSpeed = 50.0;
constexpr auto kMainTickGap = 4ms;          // a fifth of a runner tick
constexpr int kMainTicksPerRunnerTick = 5;  // 200 ms and 1 s
constexpr int kPulses = 3;
// A peak counts when the smoothed signal moves this far from where the
// injection's zeroing put it.
constexpr std::int32_t kPeakMicrovolts = 100;

class ShortPause final : public Pause {
 public:
  void Wait(std::chrono::milliseconds) override { std::this_thread::sleep_for(1ms); }
};

class PulseRunAgainstSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    link.StartNetwork();
    kivsim::SimConfig config;
    config.instrumentPort = link.InstrumentPort();
    config.flowPort = link.FlowPort();
    config.speed = kSimSpeed;
    sim = std::make_unique<kivsim::Simulator>(config);
    sim->Start();
    settings = std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat);
    frame = std::make_unique<CMainFrame>(
        FrameServices{link, commands, pause, prompts, clock, readings, *settings},
        FrameDocuments{live, open, compare});
    frame->OpenLivePage();
    live.m_dataFolder = dir.path();
  }
  void TearDown() override {
    sim->Stop();
    frame.reset();
    link.CloseLinks();
  }

  // One runner tick's worth of main ticks, then the runner itself; boxes
  // asked for after a tick are shown (answered by the script) as the event
  // loop would. Timers are not let through: the test is the clock.
  void RunnerSecond() {
    for (int n = 0; n < kMainTicksPerRunnerTick; ++n) {
      frame->OnTimer(timer_id::kMainTick);
      std::this_thread::sleep_for(kMainTickGap);
    }
    if (frame->TimerActive(timer_id::kRunner)) frame->OnTimer(timer_id::kRunner);
    QCoreApplication::sendPostedEvents();
  }

  // The program of the experiment: Ar carrier on MFC-1, 10 % H2/Ar through
  // the loops on MFC-3, detector on; one zeroing; three pulses of a minute.
  void ComposeProgram() {
    GasPathStep gas;
    gas.detector = 1;
    gas.gas[0] = Channel(16, 100, 16, 30);  // Ar
    gas.gas[2] = Channel(13, 10, 16, 30);   // 10 % H2 in Ar
    AppendUaeStep<UaeStepType::GasPath>(live, gas);
    AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
    AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kPulses, 1});
  }

  QTemporaryDir dir;
  LiveReadings readings;
  Link link{readings, LinkConfig{0, 0}};
  ShortPause pause;
  CommandSender commands{link, pause};
  ScriptedPrompts prompts;
  FixedClock clock;
  CKIVDoc live;
  CKIVOpenDoc open;
  CCompareDoc compare;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<kivsim::Simulator> sim;
};

TEST_F(PulseRunAgainstSimulator, AUserProgrammedPulseRunSavesAFileThatHoldsItsPulses) {
  // Wait for the instrument and its first readings.
  for (int n = 0; n < 500 && live.m_voltage.size() < 20; ++n) RunnerSecond();
  ASSERT_GE(live.m_voltage.size(), 20u) << "the simulated instrument did not connect";

  ComposeProgram();
  ASSERT_TRUE(StartUaeRun(frame->Steps()));
  EXPECT_TRUE(frame->TimerActive(timer_id::kRunner));

  std::vector<std::size_t> injections;  // sample index in the run's file at each injection
  std::size_t pulseStart = 0;
  int seconds = 0;
  for (; seconds < 2000 && live.m_uaeRunning == 1; ++seconds) {
    const std::uint8_t wasInjecting = live.m_sixPortOn[0];
    const std::int32_t step = live.m_autoStep;
    RunnerSecond();
    if (step != uae_step::kPulse && live.m_autoStep == uae_step::kPulse)
      pulseStart = live.m_voltage.size();
    if (!wasInjecting && live.m_sixPortOn[0])
      injections.push_back(live.m_voltage.size() - static_cast<std::size_t>(live.m_recordStart));
  }
  ASSERT_EQ(live.m_uaeRunning, 0) << "the run did not end; step " << live.m_autoStep;
  // Settling, one zeroing (181 s), three pulses of 122 s, and the steps between.
  EXPECT_GT(seconds, 181 + kPulses * 122);
  EXPECT_LT(seconds, 181 + kPulses * 122 + 200);
  ASSERT_EQ(injections.size(), static_cast<std::size_t>(kPulses));
  EXPECT_GT(pulseStart, 0u);

  // Everything is off again and the user was told.
  EXPECT_FALSE(sim->State().tcdOn);
  EXPECT_FALSE(sim->State().portValveInject[0]);
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.back().text, QStringLiteral("自动化实验已完成！"));

  // The file holds the run's own stretch of the live record, peaks included.
  const QStringList files = QDir(dir.filePath("UAE")).entryList(QDir::Files);
  ASSERT_EQ(files, QStringList{"20261218093005.dat"});
  CKIVOpenDoc saved;
  const LoadResult loaded = LoadSeries(saved, dir.filePath("UAE/" + files[0]));
  ASSERT_TRUE(loaded.opened);
  EXPECT_FALSE(loaded.damaged);
  ASSERT_GT(live.m_recordStart, 0);  // the samples before the run are not in it
  const auto runStart = live.m_voltage.begin() + live.m_recordStart;
  ASSERT_EQ(saved.m_voltage.size(), static_cast<std::size_t>(live.m_voltage.end() - runStart));
  EXPECT_TRUE(std::equal(saved.m_voltage.begin(), saved.m_voltage.end(), runStart));
  const std::size_t window = 61 * kMainTicksPerRunnerTick;  // the valve's time in inject
  for (std::size_t i = 0; i < injections.size(); ++i) {
    const std::size_t from = injections[i];
    ASSERT_LE(from + window, saved.m_voltage.size());
    const auto begin = saved.m_voltage.begin() + static_cast<std::ptrdiff_t>(from);
    const auto [low, high] =
        std::minmax_element(begin, begin + static_cast<std::ptrdiff_t>(window));
    const std::int32_t baseline = saved.m_voltage[from];
    const std::int32_t excursion = std::max(baseline - *low, *high - baseline);
    EXPECT_GT(excursion, kPeakMicrovolts) << "pulse " << i + 1;
  }
}

}  // namespace
