/*
 * Runs the tool's export and report commands on small files built from hex text and checks the
 * exit status, the JSON answer and the files left behind. Each test puts its input into a
 * temporary directory, runs the tool on paths in it and reads the output back as bytes. The
 * statuses checked are 0 for success, 1 for a file that cannot be read or written, 2 for wrong
 * arguments and 3 for damaged input that is still turned into output.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "FileBytes.h"
#include "QStringPrinter.h"
#include "ToolRun.h"

namespace {

// Three samples: (200 µV, 25 ℃), (-1, 30), (7, 25.25).
const char* const kDataBytes = "03000000 c8000000 0000c841 ffffffff 0000f041 07000000 0000ca41";
// Numbers are little-endian 32-bit, and a text is a count of UTF-16 units followed by the units,
// so 03000000 30002e003100 is "0.1" and a count of zero is an empty text.
const char* const kPulseBytes =
    "01000000 e8030000 01000000 3768 00000000 19000000 03000000 30002e003100"
    "00000000 00000000 00000000 00002041 0000003f e8030000 0000003f 0000003f"
    "01000000 3500 b80b0000 0000c03f 0000c03f 0000803f"
    "01000000 3100 00000000 01000000 3200 00000000 0000803e 00000040";
const char* const kHeatBytes =
    "02000000 e8030000 0000cc41 24faffff 0000f041 07000000 09000000 0000003f"
    "01000000 03000000 04000000";

// gtest makes a new fixture for each test, so each starts with an empty directory, which
// QTemporaryDir deletes at the end.
class ExportReportCommandsTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QString Put(const QString& name, const QByteArray& bytes) {
    PutFile(Path(name), bytes);
    return Path(name);
  }
  // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
  // Subdirectories are not listed.
  QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir m_dir;
};

TEST_F(ExportReportCommandsTest, CsvOfASmallDataFile) {
  const QString data = Put("run.dat", Hex(kDataBytes));
  const ToolRun run = RunToolWith({"export", data, "--to", "csv", Path("run.csv")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // The time is the sample's index times 0.2 s, so index 2 gives 0.4.
  EXPECT_EQ(FileBytes(Path("run.csv")),
            "time_s,signal_uV,temperature_C\n0.0,200,25\n0.2,-1,30\n0.4,7,25.25\n");
  EXPECT_EQ(run.json, (QJsonObject{{"path", Path("run.csv")}, {"rows", 3}, {"complete", true}}));

  // The range counts from 0 and includes both ends, so 1:2 keeps the second and third samples,
  // with their original times.
  RunToolWith({"export", data, "--to", "csv", Path("r.csv"), "--range", "1:2"});
  EXPECT_EQ(FileBytes(Path("r.csv")), "time_s,signal_uV,temperature_C\n0.2,-1,30\n0.4,7,25.25\n");
  // An interval of 1 leaves out one sample between rows, so indexes 0 and 2 remain.
  RunToolWith({"export", data, "--to", "csv", Path("i.csv"), "--interval", "1"});
  EXPECT_EQ(FileBytes(Path("i.csv")), "time_s,signal_uV,temperature_C\n0.0,200,25\n0.4,7,25.25\n");
}

TEST_F(ExportReportCommandsTest, MeasurementTextAndSpreadsheet) {
  const QString data = Put("run.dat", Hex(kDataBytes));
  ASSERT_EQ(RunToolWith({"export", data, "--to", "txt", Path("run.txt")}).status, 0);
  const QByteArray text = FileBytes(Path("run.txt"));
  EXPECT_TRUE(text.startsWith("\xff\xfe"));
  // Eight spaces and the four characters of 25.2 make 12 columns. The value 25.25 lies exactly
  // between 25.2 and 25.3 and comes out as 25.2, while CSV keeps both decimals.
  const QString lastRow = QStringLiteral("0.4\t\t7\t        25.2\r\n");
  // utf16() gives the units in the machine's byte order, so this matches the file's little-endian
  // text on a little-endian machine.
  EXPECT_TRUE(text.endsWith(
      QByteArray(reinterpret_cast<const char*>(lastRow.utf16()), lastRow.size() * 2)));

  const ToolRun sheet = RunToolWith({"export", data, "--to", "xlsx", Path("run.xlsx")});
  ASSERT_EQ(sheet.status, 0) << sheet.err.toStdString();
  EXPECT_TRUE(FileBytes(Path("run.xlsx")).startsWith("PK"));
}

TEST_F(ExportReportCommandsTest, DamagedInputIsExportedAndExits3) {
  // The whole file is 28 bytes. At 26 the third sample has its signal but half of its temperature,
  // so it is dropped and two rows remain.
  const QString data = Put("cut.dat", Hex(kDataBytes).chopped(2));
  const ToolRun run = RunToolWith({"export", data, "--to", "csv", Path("cut.csv")});
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(run.json["complete"].toBool(true));
  EXPECT_EQ(FileBytes(Path("cut.csv")), "time_s,signal_uV,temperature_C\n0.0,200,25\n0.2,-1,30\n");
}

TEST_F(ExportReportCommandsTest, OutThatCannotBeWrittenExits1AndLeavesNothing) {
  const QString data = Put("run.dat", Hex(kDataBytes));
  // A file cannot be written over a directory, so each format meets EISDIR and must report the
  // system's own text for it.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
  for (const char* format : {"csv", "txt", "xlsx"}) {
    const ToolRun run = RunToolWith({"export", data, "--to", format, Path("folder")});
    EXPECT_EQ(run.status, 1) << format;
    EXPECT_TRUE(IsOneLineError(run));
    EXPECT_EQ(run.err, QStringLiteral("kiv7000-tool: cannot write %1: %2\n")
                           .arg(Path("folder"), QString::fromLocal8Bit(std::strerror(EISDIR))))
        << format;
  }
  EXPECT_EQ(Files(), QStringList{"run.dat"});
  EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}

TEST_F(ExportReportCommandsTest, ExportUsageErrors) {
  const QString data = Put("run.dat", Hex(kDataBytes));
  // In order: no --to, an unknown format, no output path, a negative interval, a range that is not
  // numbers.
  const QList<QStringList> cases{
      {"export", data, Path("a.csv")},
      {"export", data, "--to", "ods", Path("a.ods")},
      {"export", data, "--to", "csv"},
      {"export", data, "--to", "csv", Path("a.csv"), "--interval", "-1"},
      {"export", data, "--to", "csv", Path("a.csv"), "--range", "a:b"},
  };
  for (const QStringList& args : cases) {
    const ToolRun run = RunToolWith(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(IsOneLineError(run));
  }
  EXPECT_EQ(Files(), QStringList{"run.dat"});
}

TEST_F(ExportReportCommandsTest, ReportFileBecomesItsPdf) {
  const QString pulse = Put("p.rept", Hex(kPulseBytes));
  const ToolRun run =
      RunToolWith({"report", pulse, "--as", "pulse-report", "--pdf", Path("p.pdf")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.json,
            (QJsonObject{{"kind", "pulse-report"}, {"complete", true}, {"path", Path("p.pdf")}}));
  EXPECT_TRUE(FileBytes(Path("p.pdf")).startsWith("%PDF"));

  const QString heat = Put("h.rept", Hex(kHeatBytes));
  EXPECT_EQ(RunToolWith({"report", heat, "--as", "heat-report", "--pdf", Path("h.pdf")}).status, 0);
  EXPECT_TRUE(FileBytes(Path("h.pdf")).startsWith("%PDF"));

  // Ten bytes hold a count of 2, one value and half of the next, so the cut falls inside the
  // curve.
  const QString cut = Put("c.rept", Hex(kHeatBytes).left(10));
  const ToolRun damaged =
      RunToolWith({"report", cut, "--as", "desorption-report", "--pdf", Path("c.pdf")});
  EXPECT_EQ(damaged.status, 3);
  EXPECT_FALSE(damaged.json["complete"].toBool(true));
}

TEST_F(ExportReportCommandsTest, ReportOfAnyBytesIsWrittenWhole) {
  // An empty file, one cut inside its first value, and two whose leading count reads as -1 and as
  // 2139062143, far more than 64 bytes can hold.
  const QByteArray files[] = {QByteArray(), Hex(kPulseBytes).left(7), QByteArray(64, '\xff'),
                              QByteArray(64, '\x7f')};
  for (const char* kind : {"pulse-report", "heat-report", "desorption-report"}) {
    for (const QByteArray& file : files) {
      const QString source = Put("any.rept", file);
      const ToolRun run = RunToolWith({"report", source, "--as", kind, "--pdf", Path("any.pdf")});
      ASSERT_TRUE(run.status == 0 || run.status == 3) << kind << run.err.toStdString();
      EXPECT_TRUE(FileBytes(Path("any.pdf")).startsWith("%PDF")) << kind;
      EXPECT_EQ(Files(), (QStringList{"any.pdf", "any.rept"}));
    }
  }
}

TEST_F(ExportReportCommandsTest, ReportErrors) {
  const QString pulse = Put("p.rept", Hex(kPulseBytes));
  const ToolRun noKind = RunToolWith({"report", pulse, "--pdf", Path("p.pdf")});
  EXPECT_EQ(noKind.status, 2);
  EXPECT_TRUE(IsOneLineError(noKind));
  const ToolRun noPdf = RunToolWith({"report", pulse, "--as", "pulse-report"});
  EXPECT_EQ(noPdf.status, 2);
  // The arguments are complete here, so a missing source is a read failure with status 1, not a
  // usage error.
  const ToolRun missing =
      RunToolWith({"report", Path("none.rept"), "--as", "pulse-report", "--pdf", Path("p.pdf")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(IsOneLineError(missing));
  EXPECT_EQ(Files(), QStringList{"p.rept"});
}

}  // namespace
