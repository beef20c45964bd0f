// The tool takes its report kinds and export formats from their tables: every
// registered kind is inspected and reported by its entry, every registered
// format is exported by its entry, and the usage texts name exactly them.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "ExportFormats.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "ReportKindPdfs.h"
#include "ReportKinds.h"
#include "SeriesFiles.h"
#include "ToolInput.h"
#include "ToolJson.h"
#include "ToolRun.h"
#include "ZipParts.h"

namespace {

// A file of each kind with every field set, so that a field the tool left
// out or took from another kind would show.
template <ReportKind K>
ReportFileOf<K> Sample();

// The primary template has no body, so a kind added to the table needs its own specialisation here
// before the tests build. The texts include characters outside Latin-1, which a one-byte encoding
// would lose.
template <>
PulseReportFile Sample<ReportKind::Pulse>() {
  PulseReportFile f;
  f.voltages = {1000, -5, 300};
  f.sampleName = QStringLiteral("铂");
  f.operatorName = QStringLiteral("张");
  f.temperature = 35;
  f.weight = QStringLiteral("0.1");
  f.amountMl = 1.5f;
  f.amountMmol = 0.0625f;
  f.stdPeakArea = 1000;
  f.stdPeakVolume = 0.5f;
  f.pulseCount = QStringLiteral("5");
  f.residualArea = 3000;
  f.residualVolume = 1.5f;
  f.adsorbedVolume = 1.0f;
  f.atomicMass = QStringLiteral("195.08");
  f.crossSection = QStringLiteral("0.08");
  f.massFraction = QStringLiteral("0.01");
  f.stoichiometry = QStringLiteral("0.6667");
  f.dispersion = 0.25f;
  f.surfaceArea = 2.0f;
  return f;
}

// The two series must be of equal length, since the file stores them as pairs under one count. Two
// marks show that the list is read on after its first entry.
template <>
HeatReportFile Sample<ReportKind::Heat>() {
  HeatReportFile f;
  f.voltages = {1000, -1500, 200};
  f.temperatures = {25.5f, 30.0f, 40.25f};
  f.stdPeakArea = 7;
  f.peakArea = 9;
  f.amount = 0.5f;
  f.marks = {{3, 4}, {120, 80}};
  return f;
}

template <>
DesorptionReportFile Sample<ReportKind::Desorption>() {
  DesorptionReportFile f;
  f.voltages = {0, 30, 300, 60};
  f.sampleName = QStringLiteral("H-ZSM-5");
  f.operatorName = QStringLiteral("A");
  f.temperature = 450;
  f.weight = QStringLiteral("0.2");
  f.amountMl = 2.0f;
  f.amountMmol = 0.125f;
  f.stdPeakArea = 1000;
  f.stdPeakVolume = 0.5f;
  f.peakArea = 4000;
  f.desorbedVolume = 2.0f;
  return f;
}

// The date parts are distinct, and 18 cannot be a month, so fields read in the wrong order would
// show.
template <>
ConcFile Sample<ReportKind::Concentration>() {
  ConcFile f;
  f.curve = {0.0f, 0.1f, 0.4f, 0.9f};
  f.sampleName = QStringLiteral("CuO");
  f.operatorName = QStringLiteral("李");
  f.area = 1234;
  f.amount = 0.75f;
  f.weight = QStringLiteral("0.05");
  f.year = 2026;
  f.month = 12;
  f.day = 18;
  f.flow = QStringLiteral("30");
  f.unitLabel = QStringLiteral("%");
  return f;
}

template <>
EquationLine Sample<ReportKind::Equation>() {
  return {2.5f, -0.125f};
}

// The JSON as the tool's output reads back.
QJsonObject AsPrinted(const QJsonObject& object) {
  // A built object and a parsed one can differ in how they hold numbers, so the expected JSON goes
  // through printing and parsing before it is compared with the tool's.
  return QJsonDocument::fromJson(JsonLine(object)).object();
}

QStringList Names(const std::vector<const ReportKindEntry*>& kinds) {
  QStringList names;
  for (const ReportKindEntry* kind : kinds) names.append(QString::fromLatin1(kind->toolName));
  return names;
}

class RegisteredKinds : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QString Put(const QString& name, const QByteArray& bytes) {
    PutFile(Path(name), bytes);
    return Path(name);
  }
  QTemporaryDir m_dir;
};

TEST_F(RegisteredKinds, EveryReportKindIsInspectedByItsNameAndByItsExtension) {
  ForEachReportKind([&]<ReportKind K>() {
    using Info = ReportKindInfo<K>;
    const QString name = QString::fromLatin1(Info::kToolName);
    SCOPED_TRACE(name.toStdString());
    const QString path =
        Put(QStringLiteral("sample.") + QLatin1String(Info::kExtension), Info::Encode(Sample<K>()));

    const ToolRun asked = RunToolWith({"inspect", path, "--as", name});
    EXPECT_EQ(asked.status, 0) << asked.err.toStdString();
    // The kind's entry gives the fields of the file alone. The command adds kind and complete, so
    // the test has to add them too.
    QJsonObject expected = Info::Json(Sample<K>());
    expected["kind"] = name;
    expected["complete"] = true;
    EXPECT_EQ(asked.json, AsPrinted(expected));

    // The extension names the kind unless kinds share it.
    const auto sharing = ReportKindsWithExtension(QString::fromLatin1(Info::kExtension));
    const ToolRun byName = RunToolWith({"inspect", path});
    // A kind alone with its extension must print the very same bytes without --as. Where kinds
    // share one, the tool exits with 2 and its message must name each of them.
    if (sharing.size() == 1) {
      EXPECT_EQ(byName.out, asked.out);
    } else {
      EXPECT_EQ(byName.status, 2);
      for (const QString& other : Names(sharing)) EXPECT_TRUE(byName.err.contains(other));
    }
  });
}

// The tool's PDF of a saved file is the one the kind's page writes when it is
// opened afresh on that file.
TEST_F(RegisteredKinds, EveryKindWithAPdfOfItsSavedFileIsReported) {
  // The lambda is a template on the kind and runs once for each. A failing ASSERT inside it
  // returns from the lambda alone, so the kinds after it are still tried.
  ForEachReportKind([&]<ReportKind K>() {
    using Info = ReportKindInfo<K>;
    using Pdf = ReportKindPdf<K>;
    const QString name = QString::fromLatin1(Info::kToolName);
    SCOPED_TRACE(name.toStdString());
    const ReportFileOf<K> file = Sample<K>();
    const QString source =
        Put(QStringLiteral("saved.") + QLatin1String(Info::kExtension), Info::Encode(file));
    // The output path is the same for each kind. Without the removal, a PDF from the kind before
    // could stand in for one the tool did not write.
    QFile::remove(Path("tool.pdf"));
    const ToolRun run = RunToolWith({"report", source, "--as", name, "--pdf", Path("tool.pdf")});
    // For a kind with kFromSavedFile false this branch is discarded at compile time, so such a
    // kind need not offer FreshPage or a matching Write.
    if constexpr (Pdf::kFromSavedFile) {
      ASSERT_EQ(run.status, 0) << run.err.toStdString();
      EXPECT_EQ(run.json["kind"].toString(), name);
      const CKIVDoc live;
      ASSERT_TRUE(Pdf::Write(Path("page.pdf"), ProgramReportTexts(), live, file,
                             Pdf::FreshPage(file, live)));
      EXPECT_TRUE(FileBytes(Path("tool.pdf")).startsWith("%PDF"));
      // Equal bytes need a PDF that does not depend on when it is written or on its path.
      EXPECT_EQ(FileBytes(Path("tool.pdf")), FileBytes(Path("page.pdf")));
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_FALSE(QFile::exists(Path("tool.pdf")));
    }
  });
}

TEST_F(RegisteredKinds, UsageTextsNameWhatIsRegistered) {
  const QByteArray inspect = RunToolWith({"inspect", "--help"}).out;
  for (const ReportKindEntry& kind : kReportKindEntries)
    EXPECT_TRUE(inspect.contains(kind.toolName)) << kind.toolName;

  const QByteArray report = RunToolWith({"report", "--help"}).out;
  // The text is compared up to the line end, so the kinds must stand in the order of the list,
  // joined by |, with none added or missing.
  EXPECT_TRUE(report.startsWith("usage: kiv7000-tool report FILE.rept --as " +
                                Names(SavedReportPdfKinds()).join(u'|').toUtf8() + "\n"));

  QStringList formats;
  const QByteArray exportHelp = RunToolWith({"export", "--help"}).out;
  for (const ExportFormat* format : ExportFormatsAt(ExportPlace::Tool)) {
    formats.append(QString::fromLatin1(format->name));
    // The space after the name keeps a format from being found in the line of a longer name with
    // the same start.
    const QByteArray line = QByteArray(format->name) + ' ';
    EXPECT_TRUE(exportHelp.contains("\n  " + line) && exportHelp.contains(format->toolUsage))
        << format->name;
  }
  const QByteArray to = "--to " + formats.join(u'|').toUtf8() + " OUT";
  EXPECT_TRUE(exportHelp.contains(to));
  EXPECT_TRUE(RunToolWith({"--help"}).out.contains(to));
}

// What the export command writes is what the format's entry writes for the
// same rows.
TEST_F(RegisteredKinds, EveryToolFormatIsWrittenByItsEntry) {
  CKIVDoc doc;
  // Of these five samples, range 1:4 with interval 1 keeps indexes 1 and 3, the rows (-1, 30) and
  // (40, 26). Leaving out both the first and the last shows that range and interval are both
  // applied.
  doc.m_voltage = {200, -1, 7, 40, 41};
  doc.m_temperature = {25.0f, 30.0f, 25.25f, 26.0f, 27.5f};
  const QString data = Path("run.dat");
  ASSERT_TRUE(SaveSeries(doc, data));
  const std::vector<const ExportFormat*> formats = ExportFormatsAt(ExportPlace::Tool);
  // With an empty list the loop below would pass without testing a format.
  ASSERT_FALSE(formats.empty());
  for (const ExportFormat* format : formats) {
    SCOPED_TRACE(format->name);
    EXPECT_EQ(format->source, ExportSource::Series);  // the tool has a data file only
    const QString out = Path(QStringLiteral("tool.") + QLatin1String(format->extension));
    const ToolRun run = RunToolWith(
        {"export", data, "--to", format->name, out, "--range", "1:4", "--interval", "1"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.json["rows"].toInt(), 2);

    const CKIVDoc header;
    // These inputs repeat what the command line asks for: first row 1, last row 4, interval 1. The
    // struct keeps the address of header, so header must live until write returns.
    ExportInputs in;
    in.header = &header;
    in.rows = RowsOf(1, 4, 1, doc.SampleCount());
    in.samples = DocumentSamples(doc);
    // This is the name of run.dat without its extension. A format that writes the name gives equal
    // output only if the tool passes the same one.
    in.curveName = QStringLiteral("run");
    const QString expected = Path(QStringLiteral("entry.") + QLatin1String(format->extension));
    ASSERT_TRUE(format->write(in, expected));
    // A file that is not a ZIP archive must match byte for byte. An archive is compared part by
    // part, because the time stored inside would make the whole bytes differ.
    auto written = ReadZipParts(FileBytes(out));
    if (!written) {
      EXPECT_EQ(FileBytes(out), FileBytes(expected));
      continue;
    }
    // A workbook carries the time it was made.
    auto again = ReadZipParts(FileBytes(expected));
    ASSERT_TRUE(again);
    written->remove(QStringLiteral("docProps/core.xml"));
    again->remove(QStringLiteral("docProps/core.xml"));
    EXPECT_EQ(*written, *again);
  }
}

}  // namespace
