// What is known of a run before it runs: the steps that can never end on
// the simulated instrument, and the least time a run takes, held against
// runs of the headless runner itself.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "FixedClock.h"
#include "GasChannel.h"
#include "HeadlessRun.h"
#include "QStringPrinter.h"
#include "RunChecks.h"
#include "UaeProgramEdit.h"

namespace {

constexpr std::int32_t kListH2 = 13;
constexpr std::int32_t kListAr = 16;

GasPathStep Carrier(std::int32_t flow) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, 10, kListAr, flow);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  return gas;
}

HeatStepRecord Ramp(std::int32_t toC, std::int32_t rate, std::int32_t holdMin, std::int32_t next) {
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = toC;
  heat.rate[0] = rate;
  heat.hold[0] = holdMin;
  heat.nextStep = next;
  return heat;
}

TEST(RunChecks, NamesTheFirstStepThatWaitsForWhatTheInstrumentNeverDoes) {
  struct Case {
    const char* what;
    std::int32_t flow;    // of MFC-1 in step 2
    std::int32_t firstC;  // of the heating step, step 3
    int step;             // 0: none
    const char* because;
  };
  const Case cases[] = {
      {"all reachable", 30, 100, 0, ""},
      {"a flow at the controller's full scale", 200, 100, 0, ""},
      {"a flow above the controller's full scale", 300, 100, 2, "more than its controller"},
      {"a program that starts only below room temperature", 30, 34, 3, "cools no lower"},
      {"the lowest first temperature that starts", 30, 35, 0, ""},
      {"both: the earlier step is named", 300, 30, 2, "MFC-1"},
  };
  for (const Case& c : cases) {
    CKIVDoc doc;
    AppendUaeStep<UaeStepType::Wait>(doc, 1);
    AppendUaeStep<UaeStepType::GasPath>(doc, Carrier(c.flow));
    AppendUaeStep<UaeStepType::Heating>(doc, Ramp(c.firstC, 10, 0, kNextAfterPeakTemp));
    const auto problem = StepThatCannotEnd(doc);
    if (c.step == 0) {
      EXPECT_FALSE(problem) << c.what << ": " << problem->why.toStdString();
      continue;
    }
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->step, c.step) << c.what;
    EXPECT_TRUE(problem->why.contains(QString::fromUtf8(c.because)))
        << c.what << ": " << problem->why.toStdString();
  }
}

// The least time is a bound the runs keep, and a close one where the
// instrument does not hold things up.
TEST(RunChecks, TheLeastRunTimeBoundsRealRunsClosely) {
  struct Case {
    const char* what;
    void (*compose)(CKIVDoc&);
    double within;  // share of the run's time the bound may fall short by
  };
  const Case cases[] = {
      {"gases, zeroing and pulses",
       [](CKIVDoc& doc) {
         AppendUaeStep<UaeStepType::GasPath>(doc, Carrier(30));
         AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 2});
         AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{2, 1});
       },
       0.01},
      {"a ramp waited for to its end and a wait, three passes",
       [](CKIVDoc& doc) {
         AppendUaeStep<UaeStepType::Heating>(doc, Ramp(150, 20, 2, kNextAfterHeatEnd));
         AppendUaeStep<UaeStepType::Wait>(doc, 2);
         AppendUaeStep<UaeStepType::Loop>(doc, 2);
       },
       0.05},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const FixedClock clock;
    HeadlessRun run({}, clock, folder.path());
    c.compose(run.Doc());
    const double least = LeastRunSeconds(run.Doc());
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.RunToEnd(6 * 3600), RunEnd::Finished) << c.what;
    EXPECT_LE(least, run.Seconds()) << c.what;
    EXPECT_GE(least, (1.0 - c.within) * run.Seconds()) << c.what << ": least " << least << " s";
  }
}

TEST(RunChecks, TheStepThatPassesTheLimitIsNamedWithTheRunsLeastTime) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Wait>(doc, 30);
  AppendUaeStep<UaeStepType::Wait>(doc, 40);
  AppendUaeStep<UaeStepType::Loop>(doc, 2);  // three passes
  EXPECT_FALSE(StepPastTimeLimit(doc, 4 * 3600.0));
  // 30 + 40 min the first pass, the second pass's first wait ends past 1.5 h.
  const auto past = StepPastTimeLimit(doc, 1.5 * 3600.0);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->step, 1);
  EXPECT_EQ(past->type, UaeStepType::Wait);
  EXPECT_TRUE(past->why.contains(QStringLiteral("3.5 h"))) << past->why.toStdString();
}

}  // namespace
