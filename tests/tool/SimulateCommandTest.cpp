// simulate: a template saved by the editor, run on the simulated instrument
// in instrument time, and the templates it refuses before running.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "CopperOxideSample.h"
#include "GasChannel.h"
#include "MethodFile.h"
#include "QStringPrinter.h"
#include "SeriesFiles.h"
#include "SimulateAnalysis.h"
#include "ToolRun.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

// Builds small instrument programs in a CKIVDoc, saves each as a template in a temporary folder
// and runs simulate on it in-process. A test saves first, then runs, then judges the exit status,
// the error text or the JSON, and the list of files left behind. Output is aimed at that same
// folder, so its listing shows whether a refused run left anything. Expected times and volumes are
// worked out from the start seconds the run itself reports. The last test calls the matching of
// fitted peaks to components directly, with no run.
constexpr std::int32_t kListH2 = 13;
constexpr std::int32_t kListAr = 16;
constexpr int kSamplesPerSecond = 5;

// The argument sets only the first channel's flow: 30 ml/min runs, while 300 and 1500 are refused
// below for different reasons. The second channel keeps its defaults, and the run must then report
// exactly 0 ml for it.
GasPathStep PulseGases(std::int32_t carrierFlow) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListAr, 100, kListAr, carrierFlow);
  gas.gas[2] = Channel(kListH2, 10, kListAr, 30);  // through the loops
  return gas;
}

class SimulateCommandTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  // The program as the editor saves it.
  QString Save(const CKIVDoc& doc, const QString& name = QStringLiteral("program.uae")) {
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void; after a
    // failed save the path is still returned.
    const QString path = Path(name);
    EXPECT_TRUE(SaveUaeTemplate(doc, path));
    return path;
  }
  // The sample and the output path are fixed here and the extra options go after them, so tests
  // that vary or omit either call RunToolWith themselves.
  ToolRun Simulate(const QString& templatePath, QStringList more = {}) {
    return RunToolWith(
        QStringList{"simulate", templatePath, "--sample", "pt", "--out", Path("run.dat")} + more);
  }
  // Hidden files are listed too, so a leftover temporary file with a dot name would show. Folders
  // are not listed, and the names come sorted, which lets tests compare with a plain list.
  QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir m_dir;
};

TEST_F(SimulateCommandTest, APulseTemplateRunsInInstrumentTimeAndSavesItsRunAndSteps) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::GasPath>(doc, PulseGases(30));
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{3, 1});
  const ToolRun run = Simulate(Save(doc), {"--seed", "3"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();

  // Each step takes its own ticks: the flows settle in a minute, one zeroing
  // comes on the 181st tick, each pulse loads for 61 ticks and injects for 61.
  const QJsonArray steps = run.json["steps"].toArray();
  ASSERT_EQ(steps.size(), 3);
  const QStringList types = {"gas-path", "zeroing", "pulse"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i]["step"].toInt(), i + 1);
    EXPECT_EQ(steps[i]["type"].toString(), types[i]);
  }
  EXPECT_EQ(steps[0]["start_s"].toInt(), 1);
  const int settle = steps[1]["start_s"].toInt() - steps[0]["start_s"].toInt();
  EXPECT_GE(settle, 63);
  EXPECT_LE(settle, 70);
  EXPECT_EQ(steps[2]["start_s"].toInt() - steps[1]["start_s"].toInt(), 182);
  const int duration = run.json["duration_s"].toInt();
  // Three pulses of 61 + 61 ticks make 366 s, and 3 s more pass before the run is over: 369 s in
  // all.
  EXPECT_EQ(duration - steps[2]["start_s"].toInt(), 3 * 122 + 1 + 2);

  // 30 ml/min of carrier and of loop gas from the second after the gas-path
  // step was applied until everything went off, the second before the save.
  const QJsonArray gas = run.json["gas_ml"].toArray();
  ASSERT_EQ(gas.size(), 3);
  // If the flows settled in 65 s, the steps would start at 1, 66 and 248 s and the run would last
  // 617 s. Gas then flows for 614 s, or 10.23 min, and 30 ml/min gives 307 ml.
  const double flowingMin = (duration - 3) / 60.0;
  EXPECT_NEAR(gas[0].toDouble(), 30.0 * flowingMin, 0.2);
  EXPECT_EQ(gas[1].toDouble(), 0.0);
  EXPECT_NEAR(gas[2].toDouble(), 30.0 * flowingMin, 0.2);
  const QJsonArray boxes = run.json["boxes"].toArray();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0]["text"].toString(), QStringLiteral("自动化实验已完成！"));
  EXPECT_EQ(boxes[0]["answer"].toString(), "ok");

  // The data file holds the run's samples; the step log says where each
  // step began in it.
  EXPECT_EQ(run.json["out"].toString(), Path("run.dat"));
  CKIVDoc saved;
  const LoadResult loaded = LoadSeries(saved, Path("run.dat"));
  ASSERT_TRUE(loaded.opened);
  EXPECT_FALSE(loaded.damaged);
  // Each instrument second leaves five samples: a run of 617 s holds 3085, and a step starting at
  // 248 s begins at sample 1240.
  EXPECT_EQ(saved.SampleCount(), duration * kSamplesPerSecond);
  const auto log = ReadStepLog(Path("run.steps.json"));
  ASSERT_TRUE(log.ok()) << log.reason();
  // Fatal, because the loop below indexes the vector without a bounds check.
  ASSERT_EQ(log->steps.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log->steps[static_cast<std::size_t>(i)].type, types[i]);
    EXPECT_EQ(log->steps[static_cast<std::size_t>(i)].startSample,
              steps[i]["start_s"].toInt() * kSamplesPerSecond);
  }
  EXPECT_EQ(Files(), (QStringList{"program.uae", "run.dat", "run.steps.json"}));

  // The same seed runs the same run.
  QFile first(Path("run.dat"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  // Read before the second run, which writes to the same path.
  const QByteArray bytes = first.readAll();
  first.close();
  ASSERT_EQ(Simulate(Path("program.uae"), {"--seed", "3"}).status, 0);
  QFile again(Path("run.dat"));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE, so a mismatch does not print both files into the test log.
  EXPECT_TRUE(again.readAll() == bytes);
}

// Refused before anything runs: exit 2, the step named, nothing written.
TEST_F(SimulateCommandTest, RefusesTemplatesTheInstrumentRefusesOrThatCannotEnd) {
  // compose is a plain function pointer, so the lambdas must capture nothing. says holds how the
  // error goes on after the command's prefix; only that beginning is compared, and a case may stop
  // short of the full message.
  struct Case {
    const char* what;
    void (*compose)(CKIVDoc&);
    QStringList options;
    const char* says;
  };
  const Case cases[] = {
      {"a flow over the limit of its command",
       [](CKIVDoc& doc) {
         // A harmless wait comes first, so the refusal must name step 2 and not just the first
         // step.
         AppendUaeStep<UaeStepType::Wait>(doc, 1);
         AppendUaeStep<UaeStepType::GasPath>(doc, PulseGases(1500));
       },
       {},
       "step 2 (gas-path): "},
      {"a flow its controller never delivers",
       [](CKIVDoc& doc) { AppendUaeStep<UaeStepType::GasPath>(doc, PulseGases(300)); },
       {},
       "step 1 (gas-path) cannot end: MFC-1 is set to 300 ml/min"},
      {"a program that starts only below room temperature",
       [](CKIVDoc& doc) {
         AppendUaeStep<UaeStepType::GasPath>(doc, PulseGases(30));
         HeatStepRecord heat;
         heat.segmentCount = 1;
         // The furnace must start 10 °C under the first target: 30 gives the 20 °C of this
         // message, and 40 gives the 30 °C in the test after this one.
         heat.temperature[0] = 30;
         heat.rate[0] = 10;
         AppendUaeStep<UaeStepType::Heating>(doc, heat);
       },
       {},
       "step 2 (heating) cannot end: the program starts once the furnace is below 20 °C"},
      {"more instrument time than the limit",
       [](CKIVDoc& doc) {
         // Two waits of 50 minutes make 100 minutes, or 1.7 h when rounded. The first alone fits
         // into the 90 minutes allowed, so the second is the step named.
         AppendUaeStep<UaeStepType::Wait>(doc, 50);
         AppendUaeStep<UaeStepType::Wait>(doc, 50);
       },
       {"--limit-h", "1.5"},
       "step 2 (wait) would pass --limit-h 1.5: the run takes at least 1.7 h"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty document, but the folder is shared: program.uae is saved
    // over, and a file left by one case would also fail those after it.
    CKIVDoc doc;
    c.compose(doc);
    const ToolRun run = Simulate(Save(doc), c.options);
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_TRUE(IsOneLineError(run)) << c.what;
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("kiv7000-tool simulate: ") + c.says))
        << c.what << ": " << run.err.toStdString();
    EXPECT_EQ(Files(), QStringList{"program.uae"}) << c.what;
  }
}

// The furnace cools more slowly than the check before the run can know: the
// second program waits past the limit for the furnace to come down to it.
TEST_F(SimulateCommandTest, ARunStillWaitingAtTheLimitIsRefusedNamingItsStep) {
  CKIVDoc doc;
  HeatStepRecord heat;
  heat.segmentCount = 1;
  // At 30 °C/min the heating to 500 °C takes under 17 minutes, so the 90 minutes of the limit are
  // spent mainly on cooling.
  heat.temperature[0] = 500;
  heat.rate[0] = 30;
  heat.nextStep = kNextAfterPeakTemp;
  AppendUaeStep<UaeStepType::Heating>(doc, heat);
  // The rest of the record is kept. A target of 40 °C means the furnace must first cool to 30 °C,
  // which is the wait quoted in the error.
  heat.temperature[0] = 40;
  AppendUaeStep<UaeStepType::Heating>(doc, heat);
  const ToolRun run = Simulate(Save(doc), {"--limit-h", "1.5"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(IsOneLineError(run));
  EXPECT_TRUE(run.err.startsWith(
      QStringLiteral("kiv7000-tool simulate: step 2 (heating) had not ended after --limit-h 1.5 "
                     "of instrument time (等待电炉降温至30℃)")))
      << run.err.toStdString();
  EXPECT_EQ(Files(), QStringList{"program.uae"});
}

TEST_F(SimulateCommandTest, AnOutputThatCannotBeWrittenExitsOneAndLeavesNothing) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  const QString program = Save(doc);
  // The folder "none" is never created, so the output file cannot be made there. A failure of
  // files exits 1, while a refused template or option exits 2.
  const ToolRun missing =
      RunToolWith({"simulate", program, "--sample", "pt", "--out", Path("none/run.dat")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(IsOneLineError(missing));
  EXPECT_TRUE(missing.err.contains(Path("none/run.dat"))) << missing.err.toStdString();

  // The step log's place is taken by a folder: found before the run.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("run.steps.json"));
  const ToolRun taken = Simulate(program);
  EXPECT_EQ(taken.status, 1);
  EXPECT_TRUE(taken.err.contains(Path("run.steps.json"))) << taken.err.toStdString();
  // The folder standing in the step log's place is not in this list, as Files leaves folders out.
  // run.dat must be absent although its own path was free.
  EXPECT_EQ(Files(), QStringList{"program.uae"});
}

TEST_F(SimulateCommandTest, BadOptionsAreUsageErrors) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  const QString program = Save(doc);
  const QStringList out = {"--out", Path("run.dat")};
  const std::vector<QStringList> bad = {
      QStringList{"simulate", program} + out,
      QStringList{"simulate", program, "--sample", "gold"} + out,
      QStringList{"simulate", program, "--sample", "pt"},
      QStringList{"simulate", program, "--sample", "pt", "--mass", "0"} + out,
      QStringList{"simulate", program, "--sample", "pt", "--limit-h", "-1"} + out,
      QStringList{"simulate", "--sample", "pt"} + out,
  };
  for (const QStringList& args : bad) {
    // Each list has one fault: no sample, an unknown sample, no output, a zero mass, a negative
    // limit or no template.
    const ToolRun run = RunToolWith(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(IsOneLineError(run)) << args.join(' ').toStdString();
  }
  // The options are well formed here and only the template is missing, so this counts as a file
  // error with status 1.
  EXPECT_EQ(
      RunToolWith({"simulate", Path("missing.uae"), "--sample", "pt", "--out", Path("run.dat")})
          .status,
      1);
  EXPECT_EQ(Files(), QStringList{"program.uae"});
}

// A reduction of the copper oxide, analysed as the method says, beside what
// the simulated sample holds under the run's ramp and gases.
TEST_F(SimulateCommandTest, AMethodAnalysesTheRunBesideTheSamplesTruth) {
  CKIVDoc doc;
  GasPathStep gas;
  gas.detector = 1;
  // The 10 % of hydrogen set here is the fraction 0.10 that the truth conditions must report.
  gas.gas[0] = Channel(kListH2, 10, kListAr, 30);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  AppendUaeStep<UaeStepType::GasPath>(doc, gas);
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 1});
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = 500;
  heat.rate[0] = 20;
  heat.nextStep = kNextAfterPeakTemp;
  AppendUaeStep<UaeStepType::Heating>(doc, heat);
  QFile method(Path("tpr.json"));
  ASSERT_TRUE(method.open(QIODevice::WriteOnly));
  // Steps are counted from 1, so cutting from 3 to 3 keeps the heating alone, the third step
  // appended.
  method.write(R"({"schema": "kiv7000-method", "version": 1,
                   "cut": {"from_step": 3, "to_step": 3}, "x_axis": "temperature",
                   "peaks": {"max": 1, "model": "gauss"}})");
  // Closing flushes the method to disk; the run below opens it by path.
  method.close();

  const ToolRun run = RunToolWith({"simulate", Save(doc), "--sample", "cuo", "--out",
                                   Path("run.dat"), "--method", Path("tpr.json")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QJsonObject analysis = run.json["analysis"].toObject();
  EXPECT_EQ(analysis["truth_conditions"]["rate_C_per_min"].toDouble(), 20.0);
  EXPECT_NEAR(analysis["truth_conditions"]["hydrogen_fraction"].toDouble(), 0.10, 1e-9);
  const QJsonArray peaks = analysis["peaks"].toArray();
  ASSERT_EQ(peaks.size(), 1);
  const QJsonObject truth = peaks[0]["truth"].toObject();
  EXPECT_EQ(truth["component"].toString(), "CuO");
  // The run is given no --mass, so its sample must hold what the default mass holds.
  const double heldMl = kivsim::CopperOxideSample(kivsim::kCopperOxideMassG).HydrogenCapacityMl();
  EXPECT_NEAR(truth["amount_ml"].toDouble(), heldMl, 1e-9);
  EXPECT_EQ(truth["fraction"].toDouble(), 1.0);
  // A difference is the fitted value minus the truth, so a peak fitted too low gives a negative
  // one.
  EXPECT_NEAR(peaks[0]["diff"]["tm_C"].toDouble(),
              peaks[0]["tm_C"].toDouble() - truth["tm_C"].toDouble(), 1e-9);
  EXPECT_LT(std::abs(peaks[0]["diff"]["tm_C"].toDouble()), 30.0);
  EXPECT_TRUE(analysis["no_truth"].toArray().first().toString().startsWith("area:"));
}

TEST(SimulatedTruth, FittedPeaksMeetTheComponentsInOrderOfTm) {
  // tm is a QJsonValue so that a peak can also be given a null Tm.
  const auto peak = [](QJsonValue tm, double fraction) {
    return QJsonObject{{"tm_C", tm}, {"fraction", fraction}};
  };
  const QJsonArray fitted = {peak(420.0, 0.25), peak(QJsonValue::Null, 0.05), peak(250.0, 0.7)};
  // Fractions are shares of the components that have a Tm: 1 + 3 = 4 makes A 0.25 and B 0.75. C's
  // 5.0 stays out of the sum; counting it would make A 1/9.
  const std::vector<kivsim::ComponentTruth> truth = {
      {"B", 0.0, 3.0, 400.0}, {"A", 0.0, 1.0, 260.0}, {"C", 0.0, 5.0, std::nullopt}};
  QJsonArray noTruth;
  const QJsonArray peaks = PeaksWithTruth(fitted, truth, noTruth);
  ASSERT_EQ(peaks.size(), 3);
  // The lowest Tm meets the lowest, whatever the order of the peaks.
  EXPECT_EQ(peaks[2]["truth"]["component"].toString(), "A");
  // 250 meets 260, which leaves -10; 420 then meets 400.
  EXPECT_NEAR(peaks[2]["diff"]["tm_C"].toDouble(), -10.0, 1e-9);
  EXPECT_NEAR(peaks[2]["diff"]["fraction"].toDouble(), 0.7 - 0.25, 1e-9);
  EXPECT_EQ(peaks[0]["truth"]["component"].toString(), "B");
  EXPECT_NEAR(peaks[0]["truth"]["fraction"].toDouble(), 0.75, 1e-9);
  // A peak without a Tm keeps its place in the result but gets no truth, and it uses up no
  // component.
  EXPECT_FALSE(peaks[1].toObject().contains("truth"));
  QStringList said;
  for (const QJsonValue& line : noTruth) said << line.toString();
  EXPECT_EQ(said, (QStringList{"peak 2: it has no Tm to match by",
                               "component C: it does not peak below 1200 °C"}));

  // More peaks than components, and the reverse.
  QJsonArray more;
  // Matching goes upwards from the lowest Tm, so the peak at 350 is the one left over.
  PeaksWithTruth({peak(300.0, 0.5), peak(350.0, 0.5)}, {{"A", 0.0, 1.0, 300.0}}, more);
  EXPECT_EQ(more, QJsonArray{"peak 2: the sample has no further component"});
  QJsonArray fewer;
  PeaksWithTruth({}, {{"A", 0.0, 1.0, 300.0}}, fewer);
  EXPECT_EQ(fewer, QJsonArray{"component A (Tm 300.0 °C): no fitted peak is left for it"});
}

}  // namespace
