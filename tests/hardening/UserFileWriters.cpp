/*
 * Builds, once, a table of file writers, each entry holding a name, the file it makes, whether it
 * replaces an older one, a number of kills, and a function that saves into a given folder. The
 * functions save from one shared set of documents, filled with values computed by formula and not
 * at random, so that repeated saves can be compared. A caller passes a fresh folder to an entry's
 * function and looks for the target there. An entry whose bytes change from save to save also
 * carries a function that reduces the file to its lasting content.
 */
#include "UserFileWriters.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdint>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CompareSpreadsheet.h"
#include "ConcFile.h"
#include "CrashSnapshot.h"
#include "EquationFile.h"
#include "FixedClock.h"
#include "InstrumentFigures.h"
#include "PdfReportCommon.h"
#include "ReportFiles.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "TextExports.h"
#include "UaeTemplate.h"
#include "ZipParts.h"

namespace {

constexpr int kTenHours = 10 * kSamplesPerHour;
// One full cycle of Signal: 7 and 20,000 share no factor, so each curve takes every value from
// -10,000 to 9,999 once.
constexpr int kCompareSamples = 20'000;
constexpr int kCompareCurves = 3;
constexpr int kTemplateSteps = 99;

// With i and seed not negative the result stays within -10,000 to 9,999. With seed 2, sample 0
// gives -9,998 and sample 1 gives -9,991.
std::int32_t Signal(int i, int seed) {
  return (i * 7 + seed) % 20'000 - 10'000;
}

// A sawtooth: it climbs by 0.1 a sample from 25.0 to about 924.9 at sample 8,999, then drops back
// to 25.0 at sample 9,000.
float Temperature(int i) {
  return 25.0f + static_cast<float>(i % 9000) * 0.1f;
}

std::vector<std::int32_t> Signals(int count, int seed) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = Signal(i, seed);
  return v;
}

std::vector<float> Temperatures(int count) {
  std::vector<float> t(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) t[static_cast<std::size_t>(i)] = Temperature(i);
  return t;
}

// A long name, so that the small files take more than a moment to write.
QString LongText(const char* what) {
  return QString::fromUtf8(what).repeated(2000);
}

// Appends to both lists in step, so that program entry i has its gas step at the same index.
// Calling it twice on one document would double the program.
void FillProgram(CKIVDoc& doc) {
  GasPathStep gas;
  gas.outputs = {1, 0, 1, 0, 0, 0, 0, 1};
  gas.gas[0].gasName = LongText("[Ar]");
  gas.gas[0].gasAText = QStringLiteral("Ar");
  gas.gas[0].flow = 30;
  for (int i = 1; i <= kTemplateSteps; ++i) {
    doc.m_uaeProgram.push_back(i);
    doc.m_uaeGasSteps.push_back(gas);
  }
}

void FillLiveDoc(CKIVDoc& doc) {
  doc.m_voltage = Signals(kTenHours, 2);
  doc.m_temperature = Temperatures(kTenHours);
  doc.m_calX = {1.0f, 2.0f, 3.0f};
  doc.m_calY = {2.0f, 4.0f, 6.0f};
  // Growing by resize keeps the three points set above and fills only the rest, so the points
  // reach the same length as the curves.
  doc.m_calX.resize(kTenHours, 4.0f);
  doc.m_calY.resize(kTenHours, 8.0f);
  doc.m_concentration.assign(kTenHours, 1.25f);
  doc.m_concUnit = kUnitPpm;
  doc.m_cutStart = 0;
  doc.m_cutEnd = kTenHours - 1;
  doc.m_fileName = LongText("实验");
  FillProgram(doc);
}

struct Documents {
  CKIVDoc live;
  CCompareDoc compare;
  HeatReportFile heat;
  PulseReportFile pulse;
  DesorptionReportFile desorption;
  ConcFile conc;
  EquationLine line{2.5f, -1.0f};

  Documents() {
    // Must come first: the reports and the concentration file below take their curves from the
    // live document.
    FillLiveDoc(live);
    for (int c = 0; c < kCompareCurves; ++c)
      compare.AddCurve(Signals(kCompareSamples, c), Temperatures(kCompareSamples));
    heat.voltages = live.m_voltage;
    heat.temperatures = live.m_temperature;
    heat.marks = {{10, 20}, {30, 40}};
    pulse.voltages = live.m_voltage;
    pulse.sampleName = LongText("Pt/Al2O3");
    pulse.dispersion = 0.35f;
    desorption.voltages = live.m_voltage;
    desorption.sampleName = LongText("CuO");
    conc.curve = live.m_concentration;
    conc.sampleName = LongText("NH3");
  }
};

Documents& TheDocuments() {
  static Documents* documents = new Documents;  // lives to the end of the program
  return *documents;
}

QString At(const QString& folder, const char* name) {
  return QDir(folder).filePath(QString::fromUtf8(name));
}

// The live document's data folder becomes folder, for the writers that write
// into it.
CKIVDoc& LiveIn(const QString& folder) {
  // The folder stays set in the shared document after the call, so a writer that depends on it
  // goes through here on each save.
  CKIVDoc& doc = TheDocuments().live;
  doc.m_dataFolder = folder;
  return doc;
}

// The workbook's parts, each whole and checked, with the time it was written
// left out; empty when the file is not a whole workbook.
QByteArray WorkbookWithoutItsTime(const QByteArray& file) {
  const std::optional<ZipParts> parts = ReadZipParts(file);
  if (!parts) return {};
  static const QRegularExpression time(QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"));
  QByteArray content;
  for (auto part = parts->begin(); part != parts->end(); ++part) {
    QByteArray bytes = part.value();
    // Only this part has its times replaced; a time that changed in another part would still show
    // as a difference.
    if (part.key() == QLatin1String("docProps/core.xml"))
      bytes = QString::fromUtf8(bytes).replace(time, QStringLiteral("<time>")).toUtf8();
    // Name and size go before the bytes, so that content moved from one part to the next cannot
    // give the same result. A part "a" holding "xy" adds "a", "2" and "xy" on separate lines.
    content += part.key().toUtf8() + '\n' + QByteArray::number(bytes.size()) + '\n' + bytes;
  }
  return content;
}

std::vector<UserFileWriter> MakeWriters() {
  Documents& d = TheDocuments();
  // The target must match the name used inside the function, as the test looks only there. Names
  // become test names, so they must be unique and made of letters and digits. An entry without a
  // last function is compared byte for byte.
  std::vector<UserFileWriter> writers = {
      {"DataFile", "data.dat", true, 100,
       [&](const QString& f) { return SaveSeries(d.live, At(f, "data.dat")); }},
      {"Calibration", "cal.rat", true, 30,
       [&](const QString& f) { return SaveCalibration(d.live, At(f, "cal.rat")); }},
      {"TwoTemperatureText", "two.txt", true, 30,
       [&](const QString& f) { return WriteTwoTemperatureText(d.live, At(f, "two.txt")); }},
      {"ConcentrationText", "conc.txt", true, 30,
       [&](const QString& f) { return WriteConcentrationText(d.live, 44.0f, At(f, "conc.txt")); }},
      {"MeasurementText", "meas.txt", true, 30,
       [&](const QString& f) { return WriteMeasurementText(d.live, At(f, "meas.txt")); }},
      {"CrashSnapshot", kCrashSnapshotName, true, 30,
       [](const QString& f) { return WriteCrashSnapshot(LiveIn(f)); }},
      {"SettingsFile", kSettingsFileName, true, 30,
       [](const QString& f) { return WriteSettingsFile(LiveIn(f), ChartRanges{}); }},
      {"UaeTemplate", "set1.uae", true, 30,
       [&](const QString& f) { return SaveUaeTemplate(d.live, At(f, "set1.uae")); }},
      {"HeatReport", "heat.rept", true, 30,
       [&](const QString& f) { return SaveHeatReport(At(f, "heat.rept"), d.heat); }},
      {"PulseReport", "pulse.rept", true, 30,
       [&](const QString& f) { return SavePulseReport(At(f, "pulse.rept"), d.pulse); }},
      {"DesorptionReport", "desorption.rept", true, 30,
       [&](const QString& f) {
         return SaveDesorptionReport(At(f, "desorption.rept"), d.desorption);
       }},
      {"ConcFile", "nh3.conc", true, 30,
       [&](const QString& f) { return SaveConcFile(At(f, "nh3.conc"), d.conc); }},
      {"EquationFile", "line.eqt", true, 30,
       [&](const QString& f) { return SaveEquation(At(f, "line.eqt"), d.line); }},
      {"PdfReport", "report.pdf", true, 30,
       [&](const QString& f) {
         return WritePdfReport(At(f, "report.pdf"), ReportTexts{}, d.live, d.live.m_voltage,
                               CurvePageAdditions{});
       }},
      {"CompareSpreadsheet", "compare.xlsx", true, 30,
       [&](const QString& f) { return WriteCompareSpreadsheet(d.compare, At(f, "compare.xlsx")); },
       WorkbookWithoutItsTime},
      // The automatic save at the end of a run, under the fixed clock's time.
      {"RunData", "UAE/20261218093005.dat", false, 30,
       [](const QString& f) { return !SaveRunData(LiveIn(f), FixedClock()).isEmpty(); }},
  };
  return writers;
}

}  // namespace

const std::vector<UserFileWriter>& UserFileWriters() {
  static const std::vector<UserFileWriter> writers = MakeWriters();
  return writers;
}
