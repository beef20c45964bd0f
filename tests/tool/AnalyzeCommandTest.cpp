/*
 * Runs the analyze command on data files made from known peaks and checks its JSON lines,
 * summaries, messages and exit statuses. WriteRun turns a list of Peak into samples 0.2 s apart;
 * the fixture's Run puts such a file in the test's temporary folder and returns the path, which
 * then goes to RunToolWith. As the peaks are known, the expected areas, centres and temperatures
 * follow from the same constants. The noise comes from a seed, so a test sees the same samples
 * each time. Lines, KeysOf and Contains take the output apart.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "BinaryWriter.h"
#include "FileBytes.h"
#include "MethodReasons.h"
#include "QStringPrinter.h"
#include "ToolRun.h"
#include "ZipParts.h"

namespace {

struct Peak {
  double height, centre, fwhm;  // µV, s, s
  // The integral of a Gaussian of this height and full width at half maximum, in µV·s. The factor
  // is about 1.0645, so 800 µV by 30 s gives about 25547.
  double Area() const {
    return height * fwhm * std::sqrt(std::numbers::pi / (4 * std::numbers::ln2));
  }
};

// Gaussian peaks in time on a sloped baseline with noise of about 5 µV, the
// temperature a 10 K/min ramp from 50 ℃, written as a data file.
void WriteRun(const QString& path, const std::vector<Peak>& peaks, int samples,
              std::uint64_t seed) {
  // The standard fixes the output of this engine bit for bit but not that of its distributions, so
  // the noise is built from raw draws.
  std::mt19937_64 engine(seed);
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  for (int i = 0; i < samples; ++i) {
    const double t = i * 0.2;
    // Twelve uniforms less six: near normal, the same on every platform.
    double noise = -6.0;
    // The shift leaves 53 bits, which a double holds exactly, and the factor brings them into [0,
    // 1). Twelve such draws have a variance of 12/12 = 1, so the 5.0 below is the standard
    // deviation in µV. The number of draws does not depend on the peaks, so equal seeds give equal
    // noise under different peaks.
    for (int k = 0; k < 12; ++k) noise += static_cast<double>(engine() >> 11) * 0x1.0p-53;
    double y = 1000.0 + 2.0 * t + 5.0 * noise;
    for (const Peak& p : peaks) {
      // At d = 0.5 the exponent is -ln 2 and the peak is at half its height, so fwhm is the full
      // width there.
      const double d = (t - p.centre) / p.fwhm;
      y += p.height * std::exp(-4.0 * std::numbers::ln2 * d * d);
    }
    voltage.push_back(static_cast<std::int32_t>(std::lround(y)));
    // 10 K/min is 1/6 K/s: a peak at 120 s lies at 70 ℃.
    temperature.push_back(static_cast<float>(50.0 + t / 6.0));
  }
  BinaryWriter writer;
  writer.WriteInt32(samples);
  writer.WritePairs(voltage, temperature);
  // A failed ASSERT leaves only this function: the test is marked as failed, but Run still returns
  // the path.
  ASSERT_TRUE(writer.WriteToFile(path));
}

// The centres are 45 s apart and the widths 30 and 25 s, so the flanks overlap. Keep them in order
// of time: the fitted peaks are compared with these by index.
const std::vector<Peak> kTwoPeaks{{800, 120, 30}, {500, 165, 25}};

// Ten pulses of 8 s, the first six partly taken up, the last four saturated.
std::vector<Peak> PulseTrain() {
  // The share of each pulse that was taken up; the sum, 2.37, is what the expected V_a rests on.
  // The first pulse shows 7000 × 0.1 = 700 µV, the last four the full 7000.
  const double taken[] = {0.9, 0.7, 0.45, 0.2, 0.1, 0.02, 0, 0, 0, 0};
  std::vector<Peak> pulses;
  // The last centre is at 600 s, so a file needs more than 3000 samples to hold the whole train;
  // the pulse test writes 3300, or 660 s.
  for (int k = 0; k < 10; ++k) pulses.push_back({7000.0 * (1.0 - taken[k]), 60.0 + 60.0 * k, 8.0});
  return pulses;
}

// Each test gets a temporary folder of its own, removed with the fixture, so file names may repeat
// between tests.
class AnalyzeCommandTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  // The default 1500 samples last 300 s. Files made with the default seed share their noise, so
  // they differ only by their peaks.
  QString Run(const QString& name, const std::vector<Peak>& peaks, int samples = 1500,
              std::uint64_t seed = 7) {
    const QString path = Path(name);
    WriteRun(path, peaks, samples, seed);
    return path;
  }
  QString MethodFile(const QString& name, const QByteArray& json) {
    const QString path = Path(name);
    PutFile(path, json);
    return path;
  }
  QTemporaryDir m_dir;
};

// The empty piece after the last newline is dropped. A line that is not JSON becomes an empty
// object instead of vanishing, so the indices still match the output lines and the checks of its
// keys fail.
std::vector<QJsonObject> Lines(const QByteArray& out) {
  std::vector<QJsonObject> lines;
  for (const QByteArray& line : out.split('\n')) {
    if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
  }
  return lines;
}

std::set<QString> KeysOf(const QJsonObject& object) {
  const QStringList keys = object.keys();
  return {keys.begin(), keys.end()};
}

// Further keys do not matter here; where the exact set counts, a test compares KeysOf itself.
bool Contains(const std::set<QString>& keys, std::initializer_list<const char*> wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&](const char* key) { return keys.count(QString::fromLatin1(key)) > 0; });
}

TEST_F(AnalyzeCommandTest, RecoversTwoOverlappingPeaksOnASlopeWithinTheirErrors) {
  const QString file = Run("two.dat", kTwoPeaks);
  const ToolRun run = RunToolWith({"analyze", file, "--range", "0:1499", "--peaks", "2"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains("nan") || run.out.contains("inf")) << run.out.toStdString();
  EXPECT_EQ(run.out.count('\n'), 1);
  const QJsonObject& json = run.json;
  EXPECT_TRUE(Contains(KeysOf(json), {"file", "complete", "baseline", "peaks", "r2", "rchi2",
                                      "converged", "warnings"}));
  EXPECT_EQ(json["file"].toString(), file);
  EXPECT_TRUE(json["complete"].toBool());
  EXPECT_EQ(json["baseline"].toObject(), (QJsonObject{{"kind", "linear"}, {"end_samples", 5}}));
  EXPECT_GT(json["r2"].toDouble(), 0.99);
  EXPECT_LT(json["rchi2"].toDouble(), 2.0);
  EXPECT_TRUE(json["converged"].toBool());
  const QJsonArray peaks = json["peaks"].toArray();
  ASSERT_EQ(peaks.size(), 2);
  for (qsizetype k = 0; k < peaks.size(); ++k) {
    const QJsonObject peak = peaks[k].toObject();
    EXPECT_TRUE(Contains(KeysOf(peak), {"model", "center_s", "tm_C", "height", "fwhm_s", "area",
                                        "area_err", "fraction"}));
    EXPECT_EQ(peak["model"].toString(), QStringLiteral("gauss"));
    const double area = peak["area"].toDouble(), error = peak["area_err"].toDouble();
    EXPECT_GT(error, 0.0);
    // The tolerance is three times the error the tool itself reports, so an estimate that is much
    // too small fails here as well as a wrong area.
    EXPECT_NEAR(area, kTwoPeaks[k].Area(), 3.0 * error) << k;
    EXPECT_NEAR(peak["center_s"].toDouble(), kTwoPeaks[k].centre, 1.0);
    // The recorded temperature at the centre: 50 ℃ + t / 6.
    EXPECT_NEAR(peak["tm_C"].toDouble(), 50.0 + kTwoPeaks[k].centre / 6.0, 0.5);
  }
  EXPECT_NEAR(
      peaks[0].toObject()["fraction"].toDouble() + peaks[1].toObject()["fraction"].toDouble(), 1.0,
      1e-12);
}

TEST_F(AnalyzeCommandTest, PulseResultsComeWithTheirErrorsAndNullForWhatCannotBeGiven) {
  const QString file = Run("pulses.dat", PulseTrain(), 3300);
  // The last four peaks serve as the standard, each worth one loop of 0.05 ml, so no standard area
  // is given.
  const QStringList pulse{"analyze", file,           "--range", "0:3299",
                          "--peaks", "10",           "--pulse", "--saturated-peaks",
                          "4",       "--std-volume", "0.05",    "--weight",
                          "0.2",     "--fraction",   "0.01"};
  const ToolRun run = RunToolWith(pulse);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.json["peaks"].toArray().size(), 10);
  for (const char* key : {"D", "S", "d", "q_mmol"}) {
    EXPECT_GT(run.json[key].toDouble(), 0.0) << key;
    EXPECT_GT(run.json[QString::fromLatin1(key) + "_err"].toDouble(), 0.0) << key;
  }
  // 2.37 of ten loops of 0.05 ml were taken up by 0.2 g.
  EXPECT_NEAR(run.json["V_a"].toDouble(), 0.1185, 3.0 * run.json["V_a_err"].toDouble());

  const ToolRun noSurface = RunToolWith(pulse + QStringList{"--cross-section", "0"});
  ASSERT_EQ(noSurface.status, 0) << noSurface.err.toStdString();
  for (const char* key : {"S", "S_err", "d", "d_err"}) {
    // isNull is true for a JSON null but not for an absent key, so the keys have to stay in the
    // output.
    EXPECT_TRUE(noSurface.json[key].isNull()) << key;
  }
  // The cross-section has no part in the dispersion, so D must not change with it.
  EXPECT_DOUBLE_EQ(noSurface.json["D"].toDouble(), run.json["D"].toDouble());
}

TEST_F(AnalyzeCommandTest, PrintsTheSameBytesWhateverTheNumberOfThreads) {
  QStringList files;
  for (int k = 0; k < 8; ++k) {
    // The peaks and the seed differ from file to file, so results given to the wrong file would
    // show.
    const std::vector<Peak> peaks{{800.0 + 50 * k, 100.0 + 5 * k, 30}, {400, 170, 20}};
    files << Run(QStringLiteral("run%1.dat").arg(k), peaks, 1500, 100 + k);
  }
  // The missing file stands among good ones, so its error line has to keep its place whichever
  // thread finishes first. It also makes both statuses 1.
  files.insert(3, Path("missing.dat"));
  const QStringList args = QStringList{"analyze"} + files + QStringList{"--range", "0:1499"};
  const ToolRun one = RunToolWith(args + QStringList{"--threads", "1"});
  const ToolRun many = RunToolWith(args + QStringList{"--threads", "5"});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(many.status, 1);
  EXPECT_EQ(one.out, many.out);
  const std::vector<QJsonObject> lines = Lines(many.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(files.size()));
  for (qsizetype i = 0; i < files.size(); ++i) EXPECT_EQ(lines[i]["file"].toString(), files[i]);
  EXPECT_TRUE(lines[3].contains("error"));
}

TEST_F(AnalyzeCommandTest, WritesTheSummaryAsCsvAndAsAWorkbook) {
  const QString two = Run("two.dat", kTwoPeaks);
  const QString one = Run("one.dat", {{600, 140, 30}});
  const QString missing = Path("missing.dat");
  const QString csv = Path("summary.csv");
  const ToolRun run =
      RunToolWith({"analyze", two, one, missing, "--range", "0:1499", "--summary", csv});
  // The missing file sets the status to 1, yet the summary is written and has a row for it.
  EXPECT_EQ(run.status, 1);
  const QList<QByteArray> rows = FileBytes(csv).split('\n');
  ASSERT_EQ(rows.size(), 5);  // header, three files, the end of the last line
  EXPECT_TRUE(rows[4].isEmpty());
  const QList<QByteArray> header = rows[0].split(',');
  EXPECT_EQ(header.mid(0, 9), (QList<QByteArray>{"file", "complete", "error", "start_sample",
                                                 "end_sample", "x", "r2", "rchi2", "converged"}));
  // The file with the most peaks, here two, decides how many peak columns there are; the file with
  // one peak leaves the peak2 cells empty. D stays out because --pulse was not given.
  EXPECT_TRUE(header.contains("peak2_area_err"));
  EXPECT_TRUE(header.contains("peak1_tm_C"));
  EXPECT_FALSE(header.contains("peak3_area"));
  EXPECT_FALSE(header.contains("D"));
  const std::vector<QJsonObject> lines = Lines(run.out);
  // Splitting at each comma works only while no cell holds one; the size check below would notice
  // an extra piece.
  const QList<QByteArray> first = rows[1].split(',');
  ASSERT_EQ(first.size(), header.size());
  const auto cell = [&](const QList<QByteArray>& row, const char* column) {
    // The column has to be in the header, as indexOf gives -1 for an unknown name.
    return row[header.indexOf(column)];
  };
  EXPECT_EQ(cell(first, "file"), two.toUtf8());
  EXPECT_EQ(cell(first, "complete"), "true");
  // Compared exactly: the number in the CSV must read back as the same double as the one in the
  // JSON line.
  EXPECT_EQ(cell(first, "peak2_area").toDouble(),
            lines[0]["peaks"].toArray()[1].toObject()["area"].toDouble());
  const QList<QByteArray> second = rows[2].split(',');
  EXPECT_EQ(cell(second, "peak2_area"), "");
  EXPECT_NE(cell(second, "peak1_area"), "");
  const QList<QByteArray> third = rows[3].split(',');
  EXPECT_EQ(cell(third, "error"), ("cannot read " + missing).toUtf8());
  EXPECT_EQ(cell(third, "r2"), "");

  const QString xlsx = Path("summary.xlsx");
  ASSERT_EQ(RunToolWith({"analyze", two, "--range", "0:1499", "--summary", xlsx}).status, 0);
  const std::optional<ZipParts> parts = ReadZipParts(FileBytes(xlsx));
  ASSERT_TRUE(parts.has_value());
  const QByteArray sheet = parts->value("xl/worksheets/sheet1.xml");
  // A workbook may keep text in the sheet or in its shared strings, so either place will do.
  for (const char* text : {"peak1_area", "peak2_fraction_err", "gauss"})
    EXPECT_TRUE(sheet.contains(text) || parts->value("xl/sharedStrings.xml").contains(text))
        << text;
  // B2 is the complete column in the first row of data, and the type b asks for a true boolean
  // cell, not the text "true".
  EXPECT_TRUE(sheet.contains("<c r=\"B2\" t=\"b\"><v>1</v></c>")) << sheet.left(2000).toStdString();
}

TEST_F(AnalyzeCommandTest, TheExitStatusIsTheWorstOverTheFiles) {
  const QString good = Run("good.dat", kTwoPeaks);
  const QString damaged = Path("damaged.dat");
  // Three bytes after the last sample leave the samples whole: the file is still analysed, but
  // reported as not complete.
  PutFile(damaged, FileBytes(good) + QByteArray("xyz"));
  const QString flat = Run("flat.dat", {});
  const QString missing = Path("missing.dat");
  // Worst does not mean the highest number: a file that fails, status 1, outranks a damaged one
  // that was still analysed, status 3. The order of the files has no say.
  const struct {
    QStringList files;
    int status;
  } cases[] = {
      {{good}, 0},
      {{good, damaged}, 3},
      {{damaged, missing, good}, 1},
      {{flat}, 1},
  };
  for (const auto& c : cases) {
    const ToolRun run =
        RunToolWith(QStringList{"analyze"} + c.files + QStringList{"--range", "0:1400"});
    EXPECT_EQ(run.status, c.status) << c.files.join(' ').toStdString();
    EXPECT_EQ(Lines(run.out).size(), static_cast<std::size_t>(c.files.size()));
  }
  const ToolRun mixed = RunToolWith({"analyze", damaged, flat, "--range", "0:1400"});
  const std::vector<QJsonObject> lines = Lines(mixed.out);
  EXPECT_FALSE(lines[0]["complete"].toBool());
  // A file that fails has no other keys, not even complete. The damaged file gave a result, so the
  // message counts one of the two.
  EXPECT_EQ(KeysOf(lines[1]), (std::set<QString>{"file", "error"}));
  EXPECT_EQ(lines[1]["error"].toString(), QString::fromLatin1(analysis::reason::kNoPeakFound));
  EXPECT_TRUE(mixed.err.contains("1 of 2 files could not be analysed"));
}

TEST_F(AnalyzeCommandTest, RefusesABadCommandLineOrMethodBeforeItReadsAFile) {
  const QString file = Run("two.dat", kTwoPeaks);
  // The key lamda is misspelt on purpose: an unknown key has to be refused, since a skipped one
  // would leave a setting out of force unnoticed.
  const QString bad = MethodFile("bad.json", R"({"schema": "kiv7000-method", "version": 1,
      "cut": {"start_sample": 0, "end_sample": 900}, "baseline": {"kind": "als", "lamda": 1}})");
  const QString good = MethodFile("good.json", R"({"schema": "kiv7000-method", "version": 1,
      "cut": {"start_sample": 0, "end_sample": 900}})");
  // Each row should break one rule, so that says names the check that stopped it. Status 2 covers
  // the command line and the content of a method; a method file that cannot be read gives 1.
  const struct {
    QStringList args;
    int status;
    const char* says;
  } cases[] = {
      {{"--range", "0:100"}, 2, "give one FILE or more"},
      {{file}, 2, "give --method M.json or --range S:E"},
      {{file, "--range", "100:50"}, 2, "END must lie after START"},
      {{file, "--method", good, "--range", "0:10"}, 2, "--range goes without --method"},
      {{file, "--method", bad}, 2, "unknown key \"baseline.lamda\""},
      {{file, "--method", Path("none.json")}, 1, "cannot read"},
      {{file, "--range", "0:9", "--peaks", "2", "--models", "gauss"}, 2, "not both"},
      {{file, "--range", "0:9", "--models", "gauss,voigt"}, 2, "voigt is none of"},
      {{file, "--range", "0:9", "--baseline", "poly:4"}, 2, "--baseline takes"},
      {{file, "--range", "0:9", "--std-area", "1000"}, 2, "--std-area needs --pulse"},
      {{file, "--range", "0:9", "--pulse", "--std-area", "1000"},
       2,
       "--std-volume V and --weight W"},
      {{file, "--range", "0:9", "--pulse", "--std-area", "1000", "--saturated-peaks", "3",
        "--std-volume", "1", "--weight", "1"},
       2,
       "one of --std-area"},
      {{file, "--range", "0:9", "--x", "temperature", "--pulse", "--std-area", "1000",
        "--std-volume", "1", "--weight", "1"},
       2,
       "need the time axis"},
      {{file, "--range", "0:9", "--summary", Path("s.txt")}, 2, "OUT.csv or OUT.xlsx"},
      {{file, "--range", "0:9", "--threads", "0"}, 2, "--threads takes"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunToolWith(QStringList{"analyze"} + c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_TRUE(IsOneLineError(run)) << c.says << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
  }
}

TEST_F(AnalyzeCommandTest, CutsBetweenTheStepsOfTheLogBesideTheDataFile) {
  const QString file = Run("run.dat", kTwoPeaks);
  const QString method = MethodFile("steps.json", R"({"schema": "kiv7000-method", "version": 1,
      "cut": {"from_step": 2, "to_step": 3}, "peaks": {"max": 2}})");
  // The method names steps, so the cut needs the log, which is looked for under the data file's
  // name: run.steps.json for run.dat. Its absence is reported in the file's own JSON line.
  const ToolRun withoutLog = RunToolWith({"analyze", file, "--method", method});
  EXPECT_EQ(withoutLog.status, 1);
  EXPECT_EQ(withoutLog.json["error"].toString(), QString::fromLatin1(analysis::reason::kNoStepLog));

  PutFile(Path("run.steps.json"), R"({"schema": "kiv7000-steps", "version": 1, "steps": [
      {"step": 1, "type": "gas", "start_sample": 0}, {"step": 2, "type": "heat", "start_sample": 100},
      {"step": 3, "type": "heat", "start_sample": 700}, {"step": 4, "type": "wait",
      "start_sample": 1400}]})");
  const ToolRun run = RunToolWith({"analyze", file, "--method", method});
  ASSERT_EQ(run.status, 0) << run.out.toStdString();
  // Step 2 starts at sample 100, and step 3 ends one sample before step 4 starts: 1400 - 1 = 1399.
  EXPECT_EQ(run.json["cut"].toObject(), (QJsonObject{{"start_sample", 100}, {"end_sample", 1399}}));
  EXPECT_EQ(run.json["peaks"].toArray().size(), 2);

  // This replaces the good log. A log of a later version fails the file even though its list of
  // steps is empty.
  PutFile(Path("run.steps.json"), R"({"schema": "kiv7000-steps", "version": 9, "steps": []})");
  const ToolRun damagedLog = RunToolWith({"analyze", file, "--method", method});
  EXPECT_EQ(damagedLog.status, 1);
  EXPECT_TRUE(damagedLog.json["error"].toString().contains("is newer than this program reads"));
}

TEST_F(AnalyzeCommandTest, ASummaryThatCannotBeWrittenIsSaidAndFails) {
  const QString file = Run("two.dat", kTwoPeaks);
  const QString summary = Path("no/such/folder/summary.csv");
  const ToolRun run = RunToolWith({"analyze", file, "--range", "0:1499", "--summary", summary});
  EXPECT_EQ(run.status, 1);
  // The result line has to come out all the same; only the summary is lost.
  EXPECT_EQ(Lines(run.out).size(), 1u);
  EXPECT_TRUE(run.err.contains("cannot write " + summary)) << run.err.toStdString();
}

}  // namespace
