// area, export --to csv|txt and inspect read a data file a block at a time
// and write as they read. What they print and write must be, byte for byte,
// what they gave when they loaded the whole file: the references here are
// the loaded document run through the JSON objects, the peak area and the
// row formats the commands used before (printf-style "%.1f", Qt's JSON).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "CKIVDoc.h"
#include "FileBytes.h"
#include "Language.h"
#include "PeakArea.h"
#include "QStringPrinter.h"
#include "SeriesCsv.h"
#include "SeriesFiles.h"
#include "TextExports.h"
#include "ToolJson.h"
#include "ToolRun.h"

namespace {

// Builds data files byte by byte, intact and damaged, and checks that the commands treat them as
// the loaded document would be treated. A file is a 4-byte count followed by 8-byte pairs of
// signal and temperature, in the machine's byte order. The main test writes each file, loads it
// once with LoadSeries, and for each cut sets the document's cut fields before asking the
// reference functions for the expected bytes. Those functions find their rows from these fields,
// so the fields must match the options given to the command. A separate test holds the float
// formatter against Qt's JSON.
QByteArray Pair(std::int32_t volt, float temp) {
  QByteArray bytes(8, 0);
  std::memcpy(bytes.data(), &volt, 4);
  std::memcpy(bytes.data() + 4, &temp, 4);
  return bytes;
}

// The count is signed, so a file can also claim a negative number of samples. The bytes are
// copied, as n is gone after the return.
QByteArray Count(std::int32_t n) {
  return QByteArray(reinterpret_cast<const char*>(&n), 4);
}

// The count is written as given and not taken from the pairs, so that a file can claim more or
// fewer samples than it holds.
QByteArray Series(std::int32_t count, const std::vector<std::pair<std::int32_t, float>>& pairs) {
  QByteArray bytes = Count(count);
  for (const auto& [v, t] : pairs) bytes += Pair(v, t);
  return bytes;
}

// Values whose digits or layout are easy to get wrong.
QByteArray Awkward() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // 25.25 and 0.25 lie exactly halfway between two one-decimal values, while 25.35f and 0.15f are
  // only near such a point. 1e-45f is the smallest float above zero, 1.17549435e-38f the smallest
  // normal one and 3.40282347e38f the largest.
  const std::vector<std::pair<std::int32_t, float>> pairs{{INT32_MIN, std::nanf("")},
                                                          {INT32_MAX, kInf},
                                                          {0, -kInf},
                                                          {-1, -0.0f},
                                                          {5, 25.25f},
                                                          {6, 25.35f},
                                                          {7, -0.05f},
                                                          {8, 0.25f},
                                                          {9, 1e-5f},
                                                          {10, 1e-4f},
                                                          {11, 0.001f},
                                                          {12, 1e20f},
                                                          {13, 123456789.0f},
                                                          {14, 1e15f},
                                                          {15, 12345.0f},
                                                          {16, 100000.0f},
                                                          {17, 1.17549435e-38f},
                                                          {18, 1e-45f},
                                                          {19, 3.40282347e38f},
                                                          {20, -999.95f},
                                                          {21, 0.15f},
                                                          {22, 1e16f},
                                                          {23, 0.0f}};
  return Series(static_cast<std::int32_t>(pairs.size()), pairs);
}

// More than a reader's block, with random bits for the temperatures (every
// exponent, NaNs with payloads) and random signals.
QByteArray LongRandom(std::int32_t samples) {
  // The seed is fixed, so each run gets the same bytes and a failure can be repeated.
  std::mt19937 random(24);
  QByteArray bytes = Count(samples);
  bytes.reserve(4 + 8 * samples);
  for (std::int32_t i = 0; i < samples; ++i) {
    // Each sample takes two draws, first the temperature and then the signal. Even samples map to
    // -100 up to 899.95 °C in steps of 0.05; odd ones use the bits as they are.
    const auto bits = static_cast<std::uint32_t>(random());
    // Half of them realistic, half anything a float can be.
    const float temp =
        i % 2 ? std::bit_cast<float>(bits) : static_cast<float>(bits % 20000) * 0.05f - 100.0f;
    bytes += Pair(static_cast<std::int32_t>(random()), temp);
  }
  return bytes;
}

// The name serves both as the data file's name and as the trace shown when a check fails.
struct File {
  const char* name;
  QByteArray bytes;
};

// cut-short claims five samples but holds three and half a pair; trailing holds one pair more than
// it claims; no-count ends inside the count itself. long-cut-short loses 5 bytes of its last pair,
// so 3 of those 8 bytes remain and 150,002 samples are whole.
std::vector<File> Files() {
  return {
      {"whole", Series(3, {{200, 25.0f}, {-1, 30.0f}, {7, 25.25f}})},
      {"cut-short", Series(5, {{200, 25.0f}, {-1, 30.0f}, {7, 25.25f}}) + "\x01\x02\x03\x04"},
      {"trailing", Series(2, {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}})},
      {"negative-count", Series(-4, {{1, 1.0f}})},
      {"zero-count", Count(0)},
      {"no-count", QByteArray("\x01\x02", 2)},
      {"empty", QByteArray()},
      {"awkward", Awkward()},
      {"long-cut-short", LongRandom(150'003).chopped(5)},
  };
}

// Gives the code units without a byte-order mark, since the rows are appended to a header that has
// been written already.
QByteArray Utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The rows as the commands formatted them when they held the document.
QByteArray CsvBefore(const CKIVDoc& doc) {
  QByteArray csv("time_s,signal_uV,temperature_C\n");
  const SampleRows rows = MeasurementRows(doc);
  // The index is 64-bit, so adding the step after the last row cannot overflow.
  for (std::int64_t i = rows.first; i <= rows.last; i += rows.step) {
    const float t = doc.m_temperature[static_cast<std::size_t>(i)];
    // Without a precision, to_chars writes the shortest digits that read back as the same float.
    // NaN is handled apart because to_chars may give it a sign.
    char buffer[64];
    const QByteArray temp =
        std::isnan(t) ? QByteArray("nan")
                      : QByteArray(buffer, std::to_chars(buffer, buffer + 64, t).ptr - buffer);
    // The time comes from the sample's index in the file and not from the row: a cut starting at
    // sample 5 begins at 1.0 s.
    csv += FormatFixed(static_cast<double>(i) * 0.2, 1).toLatin1() + ',' +
           QByteArray::number(doc.m_voltage[static_cast<std::size_t>(i)]) + ',' + temp + '\n';
  }
  return csv;
}

QByteArray TextBefore(const CKIVDoc& doc) {
  // The header alone: the same document with no rows.
  CKIVDoc header;
  // A start beyond the end selects no rows, so the file written holds the header alone.
  header.m_cutStart = 1;
  header.m_cutEnd = 0;
  QTemporaryDir dir;
  const QString path = dir.filePath("header.txt");
  EXPECT_TRUE(WriteMeasurementText(header, path));
  QString rows;
  const SampleRows r = MeasurementRows(doc);
  for (std::int64_t i = r.first; i <= r.last; i += r.step) {
    const auto at = static_cast<std::size_t>(i);
    rows += FormatFixed(static_cast<double>(i) * 0.2, 1) + QStringLiteral("\t\t") +
            QString::number(doc.m_voltage[at]) + QStringLiteral("\t        ") +
            FormatFixed(doc.m_temperature[at], 1) + QStringLiteral("\r\n");
  }
  // The file is read before dir goes out of scope and deletes it.
  return FileBytes(path) + Utf16(rows);
}

QByteArray InspectBefore(const CKIVDoc& doc, const LoadResult& load) {
  QJsonObject json{{"kind", "data"}, {"complete", !load.damaged}};
  const QJsonObject fields = SeriesJson(doc);
  // QJsonObject keeps its keys sorted, so the order of insertion does not affect the bytes
  // compared.
  for (auto it = fields.begin(); it != fields.end(); ++it) json[it.key()] = it.value();
  json["nonFiniteTemperatures"] = load.nonFinite;
  return JsonLine(json);
}

class StreamedOutput : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The references are made in this process and the text header is translated, so English must
    // be installed here as well as passed to the command. For zh the default already serves.
    if (QString::fromLatin1(GetParam()) == QStringLiteral("en")) {
      QString error;
      m_english = InstallLanguage(
          Language::English, TranslationsFolderFor(QCoreApplication::applicationDirPath()), &error);
      ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
  }
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QStringList Lang() const { return {"--lang", GetParam()}; }

  // The application keeps references to these, so they are declared before it and outlive it.
  // m_english comes after it and is therefore destroyed while the application still exists.
  int m_argc = 1;
  char m_name[16] = "kiv7000-tool";
  char* m_argv[2] = {m_name, nullptr};
  QCoreApplication m_app{m_argc, m_argv};
  LanguageInstall m_english;
  QTemporaryDir m_dir;
};

struct Cut {
  std::int32_t start;
  std::int32_t end;
  std::int32_t interval;
};

// An end of 0 means the whole file to the exports. The others cover a short cut, one ending just
// inside the long file, one passing both ends, a reversed one and a very large interval.
const Cut kCuts[] = {{0, 0, 0},  {1, 2, 0},          {5, 150'000, 6}, {-3, 99'999'999, 20'000},
                     {10, 5, 0}, {0, 70'000, 65'535}};

TEST_P(StreamedOutput, EqualsWhatTheLoadedFileGave) {
  for (const File& file : Files()) {
    SCOPED_TRACE(file.name);
    const QString data = Path(QString::fromLatin1(file.name) + ".dat");
    PutFile(data, file.bytes);
    CKIVDoc doc;
    const LoadResult load = LoadSeries(doc, data);
    // A damaged file changes only the exit status expected; its output is still compared in full.
    const int status = load.damaged ? kExitDamaged : kExitOk;

    const ToolRun inspect = RunToolWith(Lang() + QStringList{"inspect", data});
    EXPECT_EQ(inspect.status, status);
    EXPECT_EQ(inspect.out, InspectBefore(doc, load));

    for (const Cut& cut : kCuts) {
      SCOPED_TRACE(testing::Message() << cut.start << ":" << cut.end << "/" << cut.interval);
      const QString range = QStringLiteral("%1:%2").arg(cut.start).arg(cut.end);
      doc.m_cutStart = cut.start;
      doc.m_cutEnd = cut.end;
      doc.m_pointInterval = cut.interval;
      // Area is checked first, while the document holds the cut as given. For 0:0 the exports get
      // no --range, and the end is then moved to the last sample, or to 0 when there are none.
      const ToolRun area = RunToolWith(Lang() + QStringList{"area", data, "--range", range});
      EXPECT_EQ(area.out, JsonLine({{"area", FloatJson(SelectionPeakArea(doc))},
                                    {"complete", !load.damaged}}));
      // The exports' whole range is every sample.
      if (cut.end == 0) doc.m_cutEnd = std::max(doc.SampleCount() - 1, 0);
      QStringList args =
          Lang() + QStringList{"export", data, "--interval", QString::number(cut.interval)};
      if (cut.end != 0) args += QStringList{"--range", range};
      args += QStringLiteral("--to");
      const ToolRun csv = RunToolWith(args + QStringList{"csv", Path("out.csv")});
      EXPECT_EQ(csv.status, status) << csv.err.toStdString();
      EXPECT_EQ(FileBytes(Path("out.csv")), CsvBefore(doc));
      EXPECT_EQ(csv.json["rows"].toInteger(), ExportRowCount(doc));
      const ToolRun txt = RunToolWith(args + QStringList{"txt", Path("out.txt")});
      EXPECT_EQ(txt.status, status) << txt.err.toStdString();
      EXPECT_EQ(FileBytes(Path("out.txt")), TextBefore(doc));
    }
  }
}

// Nine files with six cuts make 54 combinations for each language.
INSTANTIATE_TEST_SUITE_P(InBothLanguages, StreamedOutput, ::testing::Values("zh", "en"));

// The JSON of a float as JsonLine writes FloatJson, for every kind of float.
TEST(StreamedJson, FloatsAreWrittenAsQtWritesThem) {
  std::mt19937 random(7);
  std::vector<float> values{0.0f,  -0.0f,        1e-5f,     1e-4f,    9.9999e-5f, 1e15f,
                            1e16f, 123456789.0f, 100000.0f, 99999.0f, 1e-45f,     3.40282347e38f};
  for (int i = 0; i < 200'000; ++i) values.push_back(std::bit_cast<float>(std::uint32_t(random())));
  for (const float value : values) {
    char buffer[32];
    // FormatJsonFloat returns the end of what it wrote, so the length comes from the difference
    // and no terminator is needed.
    const QByteArray mine(buffer, FormatJsonFloat(buffer, value) - buffer);
    // JsonLine takes an object, so the float is wrapped in one and the same wrapping is put around
    // the formatter's digits.
    QJsonArray array{FloatJson(value)};
    const QByteArray qt = JsonLine(QJsonObject{{"a", array}});
    // Fatal, so the first mismatch ends the loop instead of thousands being reported; the bits
    // printed identify the float exactly.
    ASSERT_EQ("{\"a\":[" + mine + "]}\n", qt) << std::bit_cast<std::uint32_t>(value) << " "
                                              << mine.toStdString() << " " << qt.toStdString();
  }
}

}  // namespace
