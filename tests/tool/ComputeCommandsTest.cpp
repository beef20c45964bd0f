/*
 * Checks the pulse, desorption, area and fit commands against worked examples, and the exit
 * statuses for wrong usage, damaged data and files that cannot be read or written. A test hands
 * its arguments to RunToolWith and looks at the status, the messages and the JSON that come back.
 * Most pulse tests extend kPulseExample, which lacks the residual peak: they add it as an area or
 * as a data file with a range. PeakFile writes a file of known areas, so both ways can be held to
 * the same numbers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "QStringPrinter.h"
#include "ToolRun.h"

namespace {

// Samples of 1000, 2000 and 500 mV: the range 0:1 has the area 3000.
const char* const kPeakBytes = "03000000 40420f00 0000c841 80841e00 0000c841 20a10700 0000c841";

class ComputeCommandsTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QString PeakFile() {
    const QString path = Path("peak.dat");
    PutFile(path, Hex(kPeakBytes));
    return path;
  }
  QTemporaryDir m_dir;
};

// Five pulses of 0.5 ml are 2.5 ml put in, and an area of 1000 stands for 0.5 ml. Without a
// residual peak these arguments are a usage error, which a test below relies on.
const QStringList kPulseExample{"pulse",    "--std-area", "1000",     "--std-volume", "0.5",
                                "--pulses", "5",          "--weight", "0.1"};

TEST_F(ComputeCommandsTest, PulseWorkedExampleWithPlatinumDefaults) {
  const ToolRun run = RunToolWith(kPulseExample + QStringList{"--residual-area", "3000"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // 3000 / 1000 × 0.5 = 1.5 ml came through, so 2.5 - 1.5 = 1.0 ml was taken up. Over 0.1 g that
  // is 10 ml per gram, and 10 / 22.414 = 0.44615 mmol.
  EXPECT_DOUBLE_EQ(run.json["V_r"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(run.json["V_a"].toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(run.json["q_ml"].toDouble(), 10.0);
  EXPECT_NEAR(run.json["q_mmol"].toDouble(), 0.44615, 5e-6);
  EXPECT_NEAR(run.json["D"].toDouble(), 0.058, 5e-4);
  // S = V_a F N_A sigma / (W f 22414), d = 50000 / S / rho with pt's sigma and rho.
  EXPECT_NEAR(run.json["S"].toDouble(), 15.9367, 1e-3);
  EXPECT_NEAR(run.json["d"].toDouble(), 146.27, 1e-2);
  // The key belongs to results read from a data file; here the area was typed in.
  EXPECT_FALSE(run.json.contains("complete"));
}

TEST_F(ComputeCommandsTest, PulseResultsThePageSkipsAreNull) {
  // No weight: only the volumes; no fraction: no metal results.
  const ToolRun noWeight =
      RunToolWith({"pulse", "--std-area", "1000", "--std-volume", "0.5", "--pulses", "5",
                   "--weight", "0", "--residual-area", "3000"});
  EXPECT_DOUBLE_EQ(noWeight.json["V_a"].toDouble(), 1.0);
  for (const char* key : {"q_ml", "q_mmol", "D", "S", "d"})
    EXPECT_TRUE(noWeight.json[key].isNull()) << key;

  const ToolRun nickel = RunToolWith(
      kPulseExample + QStringList{"--residual-area", "3000", "--metal", "ni", "--fraction", "0"});
  // The uptake per gram does not depend on the metal, so it survives a fraction of 0.
  EXPECT_DOUBLE_EQ(nickel.json["q_ml"].toDouble(), 10.0);
  EXPECT_TRUE(nickel.json["D"].isNull());

  // A cross-section of 0 counts no surface, whatever the metal's is.
  const ToolRun noSigma =
      RunToolWith(kPulseExample + QStringList{"--residual-area", "3000", "--cross-section", "0"});
  EXPECT_NEAR(noSigma.json["D"].toDouble(), 0.058, 5e-4);
  EXPECT_TRUE(noSigma.json["S"].isNull());
  EXPECT_TRUE(noSigma.json["d"].isNull());

  // A residual area of 0 is not taken as full uptake: V_a is null, not 2.5.
  const ToolRun noResidual = RunToolWith(kPulseExample + QStringList{"--residual-area", "0"});
  EXPECT_TRUE(noResidual.json["V_r"].isNull());
  EXPECT_TRUE(noResidual.json["V_a"].isNull());
}

TEST_F(ComputeCommandsTest, PulseTakesTheResidualPeakFromADataFileAndWritesThePdf) {
  const QString pdf = Path("pulse.pdf");
  // Samples 0 and 1 add up to 3000, the residual area of the worked example, so V_a is 1.0 again.
  const ToolRun run = RunToolWith(
      kPulseExample + QStringList{"--data", PeakFile(), "--range", "0:1", "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_DOUBLE_EQ(run.json["V_a"].toDouble(), 1.0);
  EXPECT_TRUE(run.json["complete"].toBool());
  EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
  // Nothing but the PDF is left in its folder.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  // The PDF prints the dispersion the command computed.
  QProcess text;
  text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  // The pdftotext program has to be installed: if it cannot start, this wait returns false and the
  // test fails.
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput())
                  .contains(QString::asprintf("金属分散度：%.6f", run.json["D"].toDouble())));
}

TEST_F(ComputeCommandsTest, DesorptionWorkedExample) {
  const ToolRun run = RunToolWith({"desorption", "--std-area", "1000", "--std-volume", "0.5",
                                   "--desorption-area", "4000", "--weight", "0.2"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // 4000 / 1000 × 0.5 = 2.0 ml, and over 0.2 g that is 10 ml per gram.
  EXPECT_DOUBLE_EQ(run.json["V_d"].toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(run.json["q_ml"].toDouble(), 10.0);
  EXPECT_NEAR(run.json["q_mmol"].toDouble(), 10.0 / 22.414, 1e-6);

  const QString pdf = Path("d.pdf");
  const ToolRun fromFile =
      RunToolWith({"desorption", "--std-area", "1000", "--std-volume", "0.5", "--data", PeakFile(),
                   "--range", "0:2", "--weight", "0.2", "--pdf", pdf});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err.toStdString();
  EXPECT_DOUBLE_EQ(fromFile.json["V_d"].toDouble(), 1.75);  // area 3500
  EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
}

TEST_F(ComputeCommandsTest, AreaOfARangeAsTheReportPagesSumIt) {
  const QString file = PeakFile();
  // Both ends count, and an end past the last sample is cut back: 1:9 gives 2000 + 500. A reversed
  // range gives -1, and equal ends give 0, not the 500 of that sample.
  EXPECT_EQ(RunToolWith({"area", file, "--range", "0:1"}).json["area"].toDouble(), 3000.0);
  EXPECT_EQ(RunToolWith({"area", file, "--range", "1:9"}).json["area"].toDouble(), 2500.0);
  EXPECT_EQ(RunToolWith({"area", file, "--range", "2:0"}).json["area"].toDouble(), -1.0);
  EXPECT_EQ(RunToolWith({"area", file, "--range", "2:2"}).json["area"].toDouble(), 0.0);
  const ToolRun run = RunToolWith({"area", file, "--range=0:2"});
  EXPECT_EQ(run.json, (QJsonObject{{"area", 3500}, {"complete", true}}));

  const QString cut = Path("cut.dat");
  // The last sample loses three bytes, so two whole ones remain: 1000 + 2000 = 3000. The area is
  // still printed, and status 3 marks it as partial.
  PutFile(cut, Hex(kPeakBytes).chopped(3));
  const ToolRun damaged = RunToolWith({"area", cut, "--range", "0:9"});
  EXPECT_EQ(damaged.status, 3);
  EXPECT_EQ(damaged.json, (QJsonObject{{"area", 3000}, {"complete", false}}));
}

TEST_F(ComputeCommandsTest, FitOfPointsOnALine) {
  const ToolRun run = RunToolWith({"fit", "1,2", "2,4", "3,6"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.json, (QJsonObject{{"state", 1},
                                   {"k", 2},
                                   {"b", 0},
                                   {"R2", 1},
                                   {"text", "拟合方程：y = 2x + 0 拟合成功！R2 = 1.00"}}));
  // Peak areas against amounts: the line keeps its digits.
  const ToolRun steep = RunToolWith({"fit", "0.5,1010", "1,2030", "1.5,2990", "2,4020"});
  ASSERT_EQ(steep.status, 0);
  // Least squares in y alone would give k = 2497.5 / 1.25 = 1998 and b = 15, outside these
  // tolerances. The expected slope is that of a line fitted by distances at right angles to it,
  // here about 4990875 / 2497.5 = 1998.348; it passes through the mean point (1.25, 2512.5), which
  // gives b.
  EXPECT_NEAR(steep.json["k"].toDouble(), 1998.348, 1e-3);
  EXPECT_NEAR(steep.json["b"].toDouble(), 14.565, 1e-3);
  EXPECT_NEAR(steep.json["R2"].toDouble(), 0.99983, 1e-5);
  EXPECT_TRUE(steep.json["text"].toString().endsWith("拟合成功！R2 = 1.00"));
  // Points that define no line are fitted, and the text says they do not.
  const ToolRun box = RunToolWith({"fit", "0,1", "0,-1", "4,1", "4,-1"});
  ASSERT_EQ(box.status, 0);
  EXPECT_EQ(box.json["state"].toInt(), 1);
  EXPECT_EQ(box.json["R2"].toDouble(), 0.0);
  EXPECT_EQ(box.json["text"].toString(),
            "拟合方程：y = 0x + 0 拟合失败：数据点不能确定一条直线！R2 = 0.00");
  // A single point fails the fit but is no usage error, so the status stays 0. The leading minus
  // must not make the point an option.
  const ToolRun one = RunToolWith({"fit", "-1,2"});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.json["state"].toInt(), -1);
  EXPECT_EQ(one.json["text"].toString(), "拟合方程：y = kx + b 拟合失败！");
}

TEST_F(ComputeCommandsTest, BadNumbersAndMissingInputsAreUsageErrors) {
  const QString file = PeakFile();
  // Among these are a residual peak given twice or not at all, data without a range, a PDF without
  // data, and a residual area that is not whole.
  const QList<QStringList> cases{
      {"area", file},
      {"area", file, "--range", "3"},
      {"area", "--range", "0:1"},
      {"fit"},
      {"fit", "1,2", "nan,3"},
      {"fit", "1,2,3"},
      kPulseExample,
      kPulseExample + QStringList{"--residual-area", "3000", "--data", file, "--range", "0:1"},
      kPulseExample + QStringList{"--data", file},
      kPulseExample + QStringList{"--residual-area", "3000", "--pdf", "x.pdf"},
      kPulseExample + QStringList{"--residual-area", "1.5"},
      kPulseExample + QStringList{"--residual-area", "3000", "--metal", "au"},
      kPulseExample + QStringList{"--residual-area", "3000", "--fraction", "half"},
      {"desorption", "--std-area", "1000", "--desorption-area", "4000", "--weight", "0.2"},
      {"desorption", "--std-area", "1000", "--std-volume", "inf", "--desorption-area", "4000",
       "--weight", "0.2"},
  };
  for (const QStringList& args : cases) {
    const ToolRun run = RunToolWith(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(IsOneLineError(run)) << args.join(' ').toStdString() << run.err.toStdString();
  }
  // The case with --pdf has to be refused before anything is written to the working folder.
  EXPECT_FALSE(QFile::exists("x.pdf"));
}

TEST_F(ComputeCommandsTest, PdfThatCannotBeWrittenExits1) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
  // The PDF path is an existing folder, so the write fails although the rest of the arguments are
  // good.
  const QStringList peak{"--data", PeakFile(), "--range", "0:1", "--pdf", Path("folder")};
  const QList<QStringList> cases{
      kPulseExample,
      {"desorption", "--std-area", "1000", "--std-volume", "0.5", "--weight", "0.2"},
  };
  for (const QStringList& args : cases) {
    const ToolRun run = RunToolWith(args + peak);
    EXPECT_EQ(run.status, 1) << args.front().toStdString();
    EXPECT_TRUE(IsOneLineError(run)) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("kiv7000-tool: cannot write " + Path("folder")))
        << run.err.toStdString();
  }
  // A failed write must not leave a partial file in the folder either.
  EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}

TEST_F(ComputeCommandsTest, MissingDataFileExits1) {
  const ToolRun run =
      RunToolWith(kPulseExample + QStringList{"--data", Path("none.dat"), "--range", "0:1"});
  // The command line itself is in order, so the status is 1 and not the 2 of a usage error.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsOneLineError(run));
}

}  // namespace
