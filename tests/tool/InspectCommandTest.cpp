/*
 * Runs the tool's inspect command on files in a temporary directory and checks the JSON it prints
 * and its exit status. Inputs are either hex text, which fixes the byte layout of a kind, or come
 * from the program's own encoders. The file name or --as chooses the kind; status 0 goes with a
 * complete file, 3 with a damaged one, 1 with an unreadable one and 2 with wrong arguments. Beside
 * fixed examples, two tests walk through cuts of whole files: one shows that arbitrary bytes still
 * give JSON, the other that a cut is noticed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "ConcFile.h"
#include "FileBytes.h"
#include "HeatStepSegments.h"
#include "QStringPrinter.h"
#include "ReportFiles.h"
#include "SettingsFile.h"
#include "ToolRun.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

// Two samples: 200 µV at 25 ℃, -1 µV at 30 ℃.
const char* const kDataBytes = "02000000 c8000000 0000c841 ffffffff 0000f041";
// Heat report: curve (1000, 25.5) (-1500, 30), areas 7 and 9, amount 0.5, one mark (3, 4).
const char* const kHeatBytes =
    "02000000 e8030000 0000cc41 24faffff 0000f041 07000000 09000000 0000003f"
    "01000000 03000000 04000000";
// M, sigma, f and F are texts, here "1", empty, "2" and empty, while D and S are floats. The whole
// is 114 bytes, a size that the misreadings further down depend on.
const char* const kPulseBytes =
    "01000000 e8030000"                              // curve
    "01000000 3768 00000000 19000000"                // name, operator, titration temperature
    "03000000 30002e003100"                          // weight
    "00000000 00000000 00000000"                     // reserved
    "00002041 0000003f"                              // q ml/g, q mmol/g
    "e8030000 0000003f 0000003f"                     // pulse area, pulse volume twice
    "01000000 3500"                                  // pulse count
    "b80b0000 0000c03f 0000c03f 0000803f"            // residual area, volume twice, adsorbed
    "01000000 3100 00000000 01000000 3200 00000000"  // M, sigma, f, F
    "0000803e 00000040";                             // D, S
// Up to the weight the order is that of the pulse report, but no reserved bytes follow, and there
// the two layouts part. The whole is 54 bytes.
const char* const kDesorptionBytes =
    "00000000 00000000 01000000 4100 ffffffff 00000000"  // curve, name, operator, temp, weight
    "00000040 0000003f"                                  // q ml/g, q mmol/g
    "e8030000 0000003f 0000003f"                         // pulse area, volume twice
    "a00f0000 00000040 00000040";                        // peak area, volume twice

class InspectCommandTest : public ::testing::Test {
 protected:
  QString Put(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(m_dir.path()).filePath(name);
    PutFile(path, bytes);
    return path;
  }
  QTemporaryDir m_dir;
};

TEST_F(InspectCommandTest, DataFileShowsItsSeries) {
  const ToolRun run = RunToolWith({"inspect", Put("run.dat", Hex(kDataBytes))});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.json["kind"].toString(), "data");
  EXPECT_TRUE(run.json["complete"].toBool());
  EXPECT_EQ(run.json["samples"].toInt(), 2);
  EXPECT_EQ(run.json["voltage"].toArray(), Ints({200, -1}));
  EXPECT_EQ(run.json["temperature"].toArray(), Ints({25, 30}));
}

TEST_F(InspectCommandTest, DamagedFilesShowWhatTheyHoldAndExit3) {
  // A count of three with two pairs; a pulse report cut inside its weight.
  const ToolRun data =
      RunToolWith({"inspect", Put("cut.dat", Hex("03000000 c8000000 0000c841 ffffffff 0000f041"))});
  EXPECT_EQ(data.status, 3);
  // An absent key reads as true here, so the check also demands that the key is present.
  EXPECT_FALSE(data.json["complete"].toBool(true));
  EXPECT_EQ(data.json["voltage"].toArray(), Ints({200, -1}));

  // The temperature ends at byte 22 and the weight's count at 26, so the four bytes left hold two
  // of its three units. The fields before the cut must still be shown.
  const QString cut = Put("cut.rept", Hex(kPulseBytes).left(30));
  const ToolRun pulse = RunToolWith({"inspect", cut, "--as", "pulse-report"});
  EXPECT_EQ(pulse.status, 3);
  EXPECT_FALSE(pulse.json["complete"].toBool(true));
  EXPECT_EQ(pulse.json["sampleName"].toString(), "样");
  EXPECT_EQ(pulse.json["titrationTemperature"].toInt(), 25);

  // Four bytes are a whole k but no b, and a line needs both, so k is not shown either.
  const ToolRun equation = RunToolWith({"inspect", Put("short.eqt", Hex("00000040"))});
  EXPECT_EQ(equation.status, 3);
  EXPECT_FALSE(equation.json["complete"].toBool(true));
  EXPECT_FALSE(equation.json.contains("k"));
}

TEST_F(InspectCommandTest, ReportFilesShowEveryFieldOfTheKindAskedFor) {
  const QString heatPath = Put("heat.rept", Hex(kHeatBytes));
  const ToolRun heat = RunToolWith({"inspect", heatPath, "--as", "heat-report"});
  EXPECT_EQ(heat.status, 0);
  // The objects are compared whole, so a field too many fails as well as a wrong one.
  const QJsonObject heatFields{{"kind", "heat-report"},
                               {"complete", true},
                               {"voltage", Ints({1000, -1500})},
                               {"temperature", QJsonArray{25.5, 30}},
                               {"stdPeakArea", 7},
                               {"peakArea", 9},
                               {"amount", 0.5},
                               {"marks", QJsonArray{QJsonObject{{"x", 3}, {"y", 4}}}}};
  EXPECT_EQ(heat.json, heatFields);

  const ToolRun pulse =
      RunToolWith({"inspect", Put("p.rept", Hex(kPulseBytes)), "--as", "pulse-report"});
  EXPECT_EQ(pulse.status, 0);
  // Weight, pulse count and mass fraction are texts in the file and stay strings in the JSON,
  // while areas and volumes are numbers.
  EXPECT_EQ(pulse.json["weight"].toString(), "0.1");
  EXPECT_EQ(pulse.json["pulseCount"].toString(), "5");
  EXPECT_EQ(pulse.json["residualArea"].toInt(), 3000);
  EXPECT_DOUBLE_EQ(pulse.json["residualVolume"].toDouble(), 1.5);
  EXPECT_EQ(pulse.json["massFraction"].toString(), "2");
  EXPECT_DOUBLE_EQ(pulse.json["dispersion"].toDouble(), 0.25);

  const ToolRun desorption =
      RunToolWith({"inspect", Put("d.rept", Hex(kDesorptionBytes)), "--as", "desorption-report"});
  EXPECT_EQ(desorption.status, 0);
  EXPECT_EQ(desorption.json["operatorName"].toString(), "A");
  EXPECT_EQ(desorption.json["desorptionTemperature"].toInt(), -1);
  EXPECT_EQ(desorption.json["peakArea"].toInt(), 4000);
  EXPECT_DOUBLE_EQ(desorption.json["desorbedVolume"].toDouble(), 2.0);
}

TEST_F(InspectCommandTest, KindFollowsTheNameExceptForReportFiles) {
  const ToolRun calibration =
      RunToolWith({"inspect", Put("line.rat", Hex("01000000 0000803f 00000040"))});
  EXPECT_EQ(calibration.json["kind"].toString(), "calibration");
  EXPECT_EQ(calibration.json["x"].toArray(), Ints({1}));
  EXPECT_EQ(calibration.json["y"].toArray(), Ints({2}));

  const ToolRun equation = RunToolWith({"inspect", Put("line.eqt", Hex("00000040 0000803f"))});
  EXPECT_EQ(equation.status, 0);
  EXPECT_EQ(equation.json,
            (QJsonObject{{"kind", "equation"}, {"complete", true}, {"k", 2}, {"b", 1}}));

  // Pulse, heat and desorption reports share .rept, so the name cannot choose among them and the
  // tool asks for --as instead of guessing.
  const ToolRun report = RunToolWith({"inspect", Put("heat.rept", Hex(kHeatBytes))});
  EXPECT_EQ(report.status, 2);
  EXPECT_TRUE(IsOneLineError(report));
  EXPECT_TRUE(report.err.contains("--as"));

  const ToolRun unknown = RunToolWith({"inspect", Put("notes.pdf", "x")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(IsOneLineError(unknown));
}

TEST_F(InspectCommandTest, TemplateShowsEachStepWithItsRecord) {
  CKIVDoc doc;
  HeatStepRecord heat;
  // segmentCount tells how many entries of the three arrays are used, and the JSON shows just
  // those: one temperature, one rate, one hold.
  heat.segmentCount = 1;
  heat.temperature[0] = 500;
  heat.rate[0] = 10;
  heat.hold[0] = 30;
  heat.nextStep = kNextAfterHeatEnd;
  doc.m_uaeHeatSteps = {heat};
  doc.m_uaeWaitSteps = {15};
  doc.m_uaePulseSteps = {{5, 2}};
  // A program entry is the base of its step type plus the number of the record, counted from 1:
  // 101 is the first heating record, 201 the first wait and 401 the first pulse. Each entry here
  // has its record in the matching list above.
  doc.m_uaeProgram = {UaeCodeBase(UaeStepType::Heating) + 1, UaeCodeBase(UaeStepType::Wait) + 1,
                      UaeCodeBase(UaeStepType::Pulse) + 1};
  const QByteArray bytes = EncodeUaeTemplate(doc);
  const ToolRun run = RunToolWith({"inspect", Put("run.uae", bytes)});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QJsonArray steps = run.json["steps"].toArray();
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].toObject(), (QJsonObject{{"code", 101},
                                              {"type", "heating"},
                                              {"segmentCount", 1},
                                              {"temperature", Ints({500})},
                                              {"rate", Ints({10})},
                                              {"hold", Ints({30})},
                                              {"nextStep", 2},
                                              {"furnacePosition", 0}}));
  EXPECT_EQ(steps[1].toObject(), (QJsonObject{{"code", 201}, {"type", "wait"}, {"minutes", 15}}));
  EXPECT_EQ(steps[2].toObject(),
            (QJsonObject{{"code", 401}, {"type", "pulse"}, {"count", 5}, {"interval", 2}}));

  EXPECT_TRUE(run.json["valid"].toBool(false));
  EXPECT_FALSE(run.json.contains("reason"));

  // The program refuses a template cut short, so none of its steps show.
  const ToolRun cut = RunToolWith({"inspect", Put("cut.uae", bytes.chopped(4))});
  EXPECT_EQ(cut.status, 3);
  EXPECT_FALSE(cut.json["complete"].toBool(true));
  EXPECT_TRUE(cut.json["steps"].toArray().isEmpty());
}

// Whole, so complete, but the program refuses to open it: 5000 ℃ at
// 99 ℃/min, hold −7 min.
TEST_F(InspectCommandTest, TemplateOutsideTheLimitsIsCompleteButNotValid) {
  CKIVDoc doc;
  // The encoder writes the values as they are, so it is the reading side that finds them outside
  // the limits.
  doc.m_uaeHeatSteps = {TooHotHeating()};
  doc.m_uaeProgram = {UaeCodeBase(UaeStepType::Heating) + 1};
  const ToolRun run = RunToolWith({"inspect", Put("hot.uae", EncodeUaeTemplate(doc))});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.json["complete"].toBool(false));
  EXPECT_FALSE(run.json["valid"].toBool(true));
  // The reason gives the place and the broken limit: heating step 1, segment 1, 5000 ℃ against 0
  // to 1200 ℃. It says nothing of the rate or the hold.
  EXPECT_EQ(run.json["reason"].toString(),
            QStringLiteral("程序升温1：第1段 温度 5000 ℃ 超出范围 0～1200 ℃"));
}

TEST_F(InspectCommandTest, SettingsAndConcentrationFilesShowTheirFields) {
  CKIVDoc doc;
  doc.m_flowRange = {100, 200, 300};
  doc.m_overshoot = 3;
  doc.m_loopVolume = 0.5f;
  doc.m_fileName = QStringLiteral("样品");
  // No --as is given below, so the kind is found from this file name. The two ranges are passed
  // beside the document and come back as signalRange and timeRange.
  const QString settingsPath =
      Put(QString::fromLatin1(kSettingsFileName), EncodeSettings(doc, {250.0f, 600.0f}).Bytes());
  const ToolRun settings = RunToolWith({"inspect", settingsPath});
  ASSERT_EQ(settings.status, 0) << settings.err.toStdString();
  EXPECT_EQ(settings.json["kind"].toString(), "settings");
  EXPECT_EQ(settings.json["flowRange"].toArray(), Ints({100, 200, 300}));
  EXPECT_EQ(settings.json["overshoot"].toInt(), 3);
  EXPECT_EQ(settings.json["signalRange"].toDouble(), 250.0);
  EXPECT_EQ(settings.json["timeRange"].toDouble(), 600.0);
  EXPECT_EQ(settings.json["loopVolume"].toDouble(), 0.5);
  EXPECT_EQ(settings.json["fileName"].toString(), "样品");
  // The document leaves the valve gases at their defaults, yet the array has an entry for each gas
  // valve.
  EXPECT_EQ(settings.json["valveGas"].toArray().size(), kGasValveCount);

  ConcFile conc;
  conc.curve = {1.5f, 0.1f};
  conc.area = 12;
  conc.unitLabel = QStringLiteral("%");
  conc.year = 2026;
  const ToolRun concentration = RunToolWith({"inspect", Put("c.conc", EncodeConcFile(conc))});
  EXPECT_EQ(concentration.status, 0);
  EXPECT_EQ(concentration.json["kind"].toString(), "concentration");
  // Floats with their own shortest digits, not those of the double they widen to.
  EXPECT_EQ(concentration.json["curve"].toArray(), (QJsonArray{1.5, 0.1}));
  EXPECT_EQ(concentration.json["area"].toInt(), 12);
  EXPECT_EQ(concentration.json["year"].toInt(), 2026);
  EXPECT_EQ(concentration.json["unitLabel"].toString(), "%");
  // Checked in the raw output as well: 0.1f widened to double would print as 0.10000000149011612.
  EXPECT_TRUE(concentration.out.contains("[1.5,0.1]"));
}

TEST_F(InspectCommandTest, AnyBytesAsAnyKindGiveJsonAndExit0Or3) {
  // Four well-formed files and two of one repeated byte, whose leading count reads as -1 and as
  // 2139062143. Taken at each length from 0 to the whole they give 366 inputs, which over nine
  // kinds makes 3294 runs.
  const QByteArray files[] = {Hex(kDataBytes),        Hex(kHeatBytes),
                              Hex(kPulseBytes),       Hex(kDesorptionBytes),
                              QByteArray(64, '\xff'), QByteArray(64, '\x7f')};
  // The name has no extension, so --as alone decides the kind.
  const QString path = QDir(m_dir.path()).filePath("any");
  for (const char* kind : {"data", "calibration", "settings", "template", "pulse-report",
                           "heat-report", "desorption-report", "concentration", "equation"}) {
    for (const QByteArray& file : files) {
      for (qsizetype size = 0; size <= file.size(); ++size) {
        PutFile(path, file.left(size));
        const ToolRun run = RunToolWith({"inspect", path, "--as", kind});
        ASSERT_TRUE(run.status == 0 || run.status == 3) << kind << " " << size;
        ASSERT_EQ(run.json["kind"].toString(), kind);
        // Status and JSON must agree: complete is true exactly when the status is 0.
        ASSERT_EQ(run.json["complete"].toBool(), run.status == 0) << kind << " " << size;
      }
    }
  }
}

// A file of each kind as the program writes it, with a count before each
// run of values, so that cuts fall inside counts, runs and fixed fields.
std::vector<std::pair<const char*, QByteArray>> FilesOfEveryKind() {
  // Three samples and two marks give this report two counted runs, so cuts also fall between
  // entries. Settings and templates are not in the list.
  HeatReportFile heat;
  heat.voltages = {1000, -1500, 30};
  heat.temperatures = {25.5f, 30.0f, 31.0f};
  heat.stdPeakArea = 7;
  heat.marks = {{3, 4}, {5, 6}};
  ConcFile conc;
  conc.curve = {1.5f, 0.1f};
  conc.sampleName = QStringLiteral("样");
  conc.weight = QStringLiteral("0.2");
  conc.unitLabel = QStringLiteral("%");
  return {{"data", Hex(kDataBytes)},
          {"calibration", Hex("02000000 0000803f 00000040 00004040 00008040")},
          {"heat-report", EncodeHeatReport(heat)},
          {"pulse-report", Hex(kPulseBytes)},
          {"desorption-report", Hex(kDesorptionBytes)},
          {"concentration", EncodeConcFile(conc)},
          {"equation", Hex("00000040 0000803f")}};
}

TEST_F(InspectCommandTest, EveryCutAndEveryAddedByteIsDamaged) {
  const QString path = QDir(m_dir.path()).filePath("file");
  for (const auto& [kind, whole] : FilesOfEveryKind()) {
    PutFile(path, whole);
    // The whole file must pass first, otherwise status 3 for its cuts would prove nothing.
    ASSERT_EQ(RunToolWith({"inspect", path, "--as", kind}).status, 0) << kind;
    // The loop starts at 0 and stops one byte short of the whole, so an empty file counts as
    // damaged too.
    for (qsizetype size = 0; size < whole.size(); ++size) {
      PutFile(path, whole.left(size));
      const ToolRun run = RunToolWith({"inspect", path, "--as", kind});
      ASSERT_EQ(run.status, 3) << kind << " cut to " << size << " bytes";
      ASSERT_FALSE(run.json["complete"].toBool(true)) << kind << " " << size;
    }
    // A layout must use up the file exactly: a single zero byte after the last field is damage.
    PutFile(path, whole + QByteArray(1, '\0'));
    const ToolRun longer = RunToolWith({"inspect", path, "--as", kind});
    EXPECT_EQ(longer.status, 3) << kind << " with a byte more";
  }
}

TEST_F(InspectCommandTest, AReportReadAsAnotherKindIsDamagedAndSaysWhy) {
  const QString pulse = Put("p.rept", Hex(kPulseBytes));
  // Read as heat, the count of 1 and its pair take 12 bytes and three 4-byte fields end at 24. The
  // next four bytes, 00003000, then stand as the mark count, 3145728, with 86 bytes left.
  const ToolRun asHeat = RunToolWith({"inspect", pulse, "--as", "heat-report"});
  EXPECT_EQ(asHeat.status, 3);
  EXPECT_FALSE(asHeat.json["complete"].toBool(true));
  EXPECT_EQ(asHeat.json["damage"].toString(), "count-beyond-end");
  // Read as desorption, the weight ends at byte 32 and the fixed fields after it at 64. They fit,
  // but 50 of the 114 bytes are left over.
  const ToolRun asDesorption = RunToolWith({"inspect", pulse, "--as", "desorption-report"});
  EXPECT_EQ(asDesorption.status, 3);
  EXPECT_EQ(asDesorption.json["damage"].toString(), "trailing-bytes");
  // The other way round, the pulse layout takes 12 of the 54 bytes as reserved and has reached the
  // end of the file when it comes to the pulse count.
  const ToolRun desorptionAsPulse =
      RunToolWith({"inspect", Put("d.rept", Hex(kDesorptionBytes)), "--as", "pulse-report"});
  EXPECT_EQ(desorptionAsPulse.status, 3);
  // A whole file has no damage key at all.
  EXPECT_FALSE(RunToolWith({"inspect", pulse, "--as", "pulse-report"}).json.contains("damage"));
}

// Such values are no damage of the layout, so the file is whole; they are
// counted, as the program's Open tells of them.
TEST_F(InspectCommandTest, TemperaturesThatAreNoNumbersAreCounted) {
  // The three temperatures are 0000c07f, a NaN, 0000807f, infinity, and 25, so two are counted.
  const ToolRun run = RunToolWith(
      {"inspect", Put("nan.dat", Hex("03000000 01000000 0000c07f 02000000 0000807f 03000000 "
                                     "0000c841"))});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.json["complete"].toBool());
  EXPECT_EQ(run.json["nonFiniteTemperatures"].toInt(), 2);
  // The default of -1 tells an absent key from a count of 0: the key is there even when nothing is
  // counted.
  EXPECT_EQ(RunToolWith({"inspect", Put("ok.dat", Hex(kDataBytes))})
                .json["nonFiniteTemperatures"]
                .toInt(-1),
            0);
}

TEST_F(InspectCommandTest, FileThatCannotBeReadExits1) {
  // The kind is given, since a name without an extension would not supply one. What is left to
  // fail is the reading, hence status 1 and not 2.
  for (const char* as : {"data", "template", "heat-report", "equation", "settings"}) {
    const ToolRun run = RunToolWith({"inspect", QDir(m_dir.path()).filePath("none"), "--as", as});
    EXPECT_EQ(run.status, 1) << as;
    EXPECT_TRUE(IsOneLineError(run)) << as;
  }
}

TEST_F(InspectCommandTest, UsageErrorsExit2WithOneLine) {
  const QString path = Put("run.dat", Hex(kDataBytes));
  const QList<QStringList> cases{{},
                                 {"inspect"},
                                 {"inspect", path, path},
                                 {"inspect", path, "--as", "picture"},
                                 {"inspect", path, "--as"},
                                 {"inspect", path, "--as="},
                                 {"inspect", path, "--colour", "red"},
                                 {"frobnicate"}};
  for (const QStringList& args : cases) {
    const ToolRun run = RunToolWith(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(IsOneLineError(run)) << args.join(' ').toStdString();
  }
  // The empty value after --as= is taken as a kind that is not known, not as if --as were left
  // out, which would succeed for a .dat file.
  EXPECT_TRUE(RunToolWith({"inspect", path, "--as="}).err.contains("unknown kind"));
}

TEST_F(InspectCommandTest, EveryCommandAnswersHelp) {
  for (const char* command :
       {"inspect", "area", "pulse", "desorption", "fit", "export", "report"}) {
    const ToolRun run = RunToolWith({command, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith(QByteArray("usage: kiv7000-tool ") + command)) << run.out.data();
  }
  EXPECT_TRUE(RunToolWith({"--help"}).out.contains("inspect FILE"));
}

}  // namespace
