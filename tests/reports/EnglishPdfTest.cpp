// Every report's PDF in English: its text layer holds no Chinese but what
// the user typed, its captions are the chemist's English, its texts keep the
// rows of the Chinese report and no two of them overlap on the page.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "ComparePdf.h"
#include "ConcentrationReportPdf.h"
#include "DesorptionReportPdf.h"
#include "EnglishLanguage.h"
#include "HeatReportPdf.h"
#include "HpdfCanvas.h"
#include "PdfText.h"
#include "PulseReportPdf.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"

namespace {
// What the user typed: it stays as typed in either language.
const QString kSample = QStringLiteral("铂催化剂A-1");
const QString kOperator = QStringLiteral("李四");
const QString kUnit = QStringLiteral("化学所");
const QString kCurveName = QStringLiteral("新鲜样品");
// These strings are cut out of a PDF's text before it is searched for Chinese. A Chinese value
// added to the fixtures as typed text has to join the list, or it would count as an untranslated
// caption.
const QStringList kTyped = {kSample, kOperator, kUnit, kCurveName};

// A triangle of 600 samples: it climbs by 10 from 0 to 3000 at sample 300, then falls to 10 at
// sample 599.
std::vector<std::int32_t> Signal() {
  std::vector<std::int32_t> v;
  for (int i = 0; i < 600; ++i) v.push_back(i < 300 ? 10 * i : 10 * (600 - i));
  return v;
}

// A run of every kind of step; the gas step stores the gas list's names.
std::shared_ptr<const CKIVDoc> LiveDoc() {
  auto live = std::make_shared<CKIVDoc>();
  CKIVDoc& doc = *live;
  doc.m_infoModel = QStringLiteral("KIV-7000(V2)");
  doc.m_infoTypeText = QStringLiteral("Pulse chemisorption");
  doc.m_infoSample = kSample;
  doc.m_sampleWeight = 0.1f;
  doc.m_infoRunMode = QStringLiteral("Custom program");
  doc.m_infoMs = QStringLiteral("None");
  doc.m_infoUnit = kUnit;
  doc.m_infoSubmitter = kOperator;
  doc.m_infoOperator = kOperator;
  doc.m_infoReviewer = kOperator;
  doc.m_infoTime = QStringLiteral("2026-12-18 10:30");
  RunProgram& run = doc.m_runProgram.emplace();
  GasPathStep gas;
  gas.outputs = {1, 0, 1, 0, 0, 0, 0, 1};
  gas.sixPort = {0, 1};
  gas.zoneOn = {1, 0, 1, 0};
  gas.zoneTemp = {100, 0, 120, 0};
  gas.detector = 1;
  // These names are Chinese but come from the gas list, not from the user, so kTyped leaves them
  // out: the pulse page must show them as Hydrogen and Argon, with the ratios below as 10% and
  // 90%.
  gas.gas[0].gasAText = QStringLiteral("氢气");
  gas.gas[0].gasBText = QStringLiteral("氩气");
  gas.gas[0].ratioA = 10;
  gas.gas[0].ratioB = 90;
  gas.gas[0].flow = 30;
  run.gasSteps = {gas};
  HeatStepRecord heat;
  heat.segmentCount = 2;
  heat.temperature = {300, 1000};
  heat.rate = {10, 20};
  heat.hold = {30, 120};
  heat.nextStep = kNextAfterPeakTemp;
  run.heatSteps = {heat};
  run.waitSteps = {15};
  // One record for each criterion the captions look for: the band record's 5 must read as ±5uv,
  // the count record's 3 as zeroing count 3.
  run.zeroSteps = {ZeroStepRecord{kZeroByBand, 5, 0}, ZeroStepRecord{kZeroByCount, 0, 3}};
  run.pulseSteps = {PulseStepRecord{3, 5}};
  run.loopSteps = {2};
  run.codes = {1, 101, 201, 301, 302, 401, 501};
  return live;
}

PulseReportFile Pulse() {
  PulseReportFile r;
  r.voltages = Signal();
  r.sampleName = kSample;
  r.operatorName = kOperator;
  r.temperature = -196;
  r.weight = QStringLiteral("0.100000");
  r.amountMl = 10.0f;
  r.amountMmol = 0.25f;
  r.stdPeakArea = 123456;
  r.stdPeakVolume = 0.5f;
  r.pulseCount = QStringLiteral("5");
  r.residualArea = 345678;
  r.residualVolume = 1.5f;
  r.adsorbedVolume = 1.0f;
  r.atomicMass = QStringLiteral("195.080");
  r.crossSection = QStringLiteral("0.089");
  r.massFraction = QStringLiteral("1");
  r.stoichiometry = QStringLiteral("0.6667");
  // 0.0625 here and 1159.9375 below are exact in binary floating point, so the six decimals
  // expected on the page, 0.062500 and 1159.937500, carry no rounding error.
  r.dispersion = 0.0625f;
  r.surfaceArea = 1159.9375f;  // a wide value, as a loaded catalyst gives
  return r;
}

HeatReportFile Heat() {
  HeatReportFile r;
  r.voltages = Signal();
  for (std::size_t i = 0; i < r.voltages.size(); ++i)
    r.temperatures.push_back(50.0f + static_cast<float>(i));
  r.stdPeakArea = 123456;
  r.peakArea = 654321;
  r.amount = 1.25f;
  // Kinds passes 10 pixels a sample, so x = 1505 falls on sample 150, whose temperature is 50 +
  // 150 and gives the caption "Tm = 200.0℃"; x = 3005 falls on sample 300, at 350 ℃.
  r.marks = {{1505, 40}, {3005, 40}};
  return r;
}

DesorptionReportFile Desorption() {
  return {.voltages = Signal(),
          .sampleName = kSample,
          .operatorName = kOperator,
          .temperature = 450,
          .weight = QStringLiteral("0.200000"),
          .amountMl = 12.3456f,
          .amountMmol = 0.5512f,
          .stdPeakArea = 123456,
          .stdPeakVolume = 0.5f,
          .peakArea = 654321,
          .desorbedVolume = 2.469f};
}

ConcFile Concentration() {
  ConcFile r;
  for (int i = 0; i < 300; ++i) r.curve.push_back(static_cast<float>(i % 50));
  r.sampleName = kSample;
  r.operatorName = kOperator;
  r.area = 26666;
  r.amount = 0.119045f;
  r.weight = QStringLiteral("0.500000");
  r.year = 2024;
  r.month = 5;
  r.day = 17;
  r.flow = QStringLiteral("50");
  // The label is stored in Chinese, yet must come out as "*100Conc. (ppm)" in English: the factor
  // in front stays and the wording after it is translated.
  r.unitLabel = QStringLiteral("*100浓度(ppm)");
  return r;
}

CCompareDoc Compare() {
  CCompareDoc doc;
  // The lists of voltages, temperatures, names and colours are parallel: entry i of each belongs
  // to the same curve, so a third curve needs an entry in all four.
  doc.m_curveVolt = {{0, 1000, 2000}, {500, 1500, 600}};
  doc.m_curveTemp = {{100.0f, 200.0f, 300.0f}, {150.0f, 250.0f, 500.0f}};
  doc.m_curveName = {kCurveName, QStringLiteral("aged")};
  doc.m_curveColor = {0xFF0000, 0x0080FF};
  // The caption expected is "Tm: 250.0 312.4": the 0.0 does not appear in it, and the others are
  // rounded to one decimal, 250.04 down and 312.36 up.
  doc.m_tmLists = {{0.0f, 250.04f, 312.36f}};
  return doc;
}

ReportTexts Texts() {
  ReportTexts texts;  // read here, in the language installed now
  texts.hotline += QStringLiteral("400-000-7000");
  texts.email += QStringLiteral("support@ostrel.example");
  return texts;
}

using Draw = std::function<bool(PdfCanvas&, const ReportTexts&)>;
using Write = std::function<bool(const QString&, const ReportTexts&)>;

// One kind of report and two ways to make it from the same data: draw puts it on a given PdfCanvas
// for the layout checks, write saves a file whose text and title are read back.
struct Kind {
  const char* name;
  Draw draw;
  Write write;
  QStringList captions;  // English the page must show
  const char* title;     // of the document's information
};

std::vector<Kind> Kinds() {
  // The lambdas outlive this function, and std::function needs callables that can be copied; a
  // shared pointer captured by value keeps one document alive for them without copying it.
  const std::shared_ptr<const CKIVDoc> live = LiveDoc();
  return {
      {"pulse",
       [live](PdfCanvas& c, const ReportTexts& t) {
         // The report and its additions are built anew at each call, since the layout test draws
         // the same entry first in Chinese and then in English. Built once outside the lambda, any
         // wording they take up would stay in one language.
         return DrawPdfReport(c, t, *live, Pulse().voltages,
                              PulseReportAdditions(Pulse(), QStringLiteral("21.45"), 146.25f));
       },
       [live](const QString& path, const ReportTexts& t) {
         return WritePulseReportPdf(path, t, *live, Pulse(), QStringLiteral("21.45"), 146.25f);
       },
       {"KIV-7000 experiment report", "Basic information", "Sample name: 铂催化剂A-1",
        "Experiment program", "Gas-path control 1", "gas A Hydrogen 10%, gas B Argon 90%",
        "Heating segment 2: 1000℃, heating rate 20℃/min, hold time 120min",
        "Next step: at the top temperature", "Stability criterion: voltage band ±5uv",
        "Stability criterion: zeroing count 3", "Voltage [mv]", "Time [min]",
        "Metal dispersion: 0.062500", "Active surface area [m2/g]: 1159.937500",
        "Mean particle size [Å]: 146.250000", "Uptake [mmol/g]: 0.2500"},
       "KIV-7000 experiment report"},
      {"heat",
       [live](PdfCanvas& c, const ReportTexts& t) {
         return DrawPdfReport(c, t, *live, Heat().voltages, HeatReportAdditions(Heat(), 0, 10.0));
       },
       [live](const QString& path, const ReportTexts& t) {
         return WriteHeatReportPdf(path, t, *live, Heat(), 0, 10.0);
       },
       {"Temp. [℃]", "Std. peak area: 123456", "Peak area: 654321", "Tm values", "Tm = 200.0℃"},
       "KIV-7000 experiment report"},
      {"desorption, curve from a file",
       [live](PdfCanvas& c, const ReportTexts& t) {
         // The live document does hold a program, but with a curve loaded from a file the page
         // must say that the data file holds none, as the first caption below requires.
         return DrawPdfReport(c, t, *live, Desorption().voltages,
                              DesorptionCurvePageAdditions(Desorption()), CurveOrigin::LoadedFile);
       },
       [live](const QString& path, const ReportTexts& t) {
         return WriteDesorptionReportPdf(path, t, *live, Desorption(), CurveOrigin::LoadedFile);
       },
       {"The data file holds no experiment program", "Desorbed amount [mmol/g]: 0.5512",
        "Desorption temp. [℃]: 450", "Total desorbed [ml]: 2.469000", "Analyst: 李四"},
       "KIV-7000 experiment report"},
      {"concentration",
       [](PdfCanvas& c, const ReportTexts& t) {
         return DrawConcentrationReportPdf(c, t, Concentration());
       },
       [](const QString& path, const ReportTexts& t) {
         return WriteConcentrationReportPdf(path, t, Concentration());
       },
       {"*100Conc. (ppm)", "Analysis date: 2024-5-17", "Integrated area: 26666",
        "Gas flow [ml/min]: 50", "Gas amount [mmol/g]: 0.1190"},
       "KIV-7000 experiment report"},
      {"comparison",
       [](PdfCanvas& c, const ReportTexts& t) { return DrawComparePdf(c, t, Compare()); },
       [](const QString& path, const ReportTexts& t) {
         return WriteComparePdf(path, t, Compare());
       },
       {"KIV-7000 chemisorption analyzer", "Temp. [℃]", "Tm: 250.0 312.4", "新鲜样品"},
       "KIV-7000 chemisorption analyzer"},
  };
}

QString WithoutTyped(QString text) {
  for (const QString& typed : kTyped) text.remove(typed);
  return text;
}

// pdfinfo prints one field a line, and the multiline option lets ^ and $ match at the title's own
// line. Without a title the result is a null string, which differs from the titles the tests
// expect.
QString PdfTitle(const QString& path) {
  const QString info = RunPoppler(QStringLiteral("pdfinfo"), {path}).out;
  const auto match =
      QRegularExpression(QStringLiteral("^Title: +(.*)$"), QRegularExpression::MultilineOption)
          .match(info);
  return match.hasMatch() ? match.captured(1) : QString();
}

// The texts of a page as the real font lays them out.
struct PlacedText {
  int page;
  double x, y, width, size;
  QString text;
};

// Lets a report lay itself out by the real font's measurements, but collects the texts in a list
// instead of drawing them. Page size and text widths come from the HpdfCanvas inside, so a
// position the report derives from TextWidth is the one it would have in a file.
class MeasuringCanvas final : public PdfCanvas {
 public:
  bool AddPage() override {
    ++m_page;
    return m_pdf.AddPage();
  }
  int Width() const override { return m_pdf.Width(); }
  int Height() const override { return m_pdf.Height(); }
  void SetFontSize(double size) override {
    // Both sizes have to change together: m_pdf measures widths with its own, while m_size goes
    // into the record, from which Overlap takes the text's height.
    m_size = size;
    m_pdf.SetFontSize(size);
  }
  void SetLineWidth(double width) override { m_pdf.SetLineWidth(width); }
  void SetStrokeRgb(double r, double g, double b) override { m_pdf.SetStrokeRgb(r, g, b); }
  void SetFillRgb(double r, double g, double b) override { m_pdf.SetFillRgb(r, g, b); }
  void Text(double x, double y, const QString& text) override {
    texts.push_back({m_page, x, y, m_pdf.TextWidth(text), m_size, text});
  }
  double TextWidth(const QString& text) override { return m_pdf.TextWidth(text); }
  void Line(double, double, double, double) override {}
  void Rectangle(double, double, double, double) override {}
  void Polyline(const std::vector<std::pair<int, int>>&) override {}

  std::vector<PlacedText> texts;

 private:
  HpdfCanvas m_pdf;
  int m_page = 0;
  double m_size = 12;
};

bool Overlap(const PlacedText& a, const PlacedText& b) {
  // A glyph box from a fifth of the size below the baseline to its top.
  const auto bottom = [](const PlacedText& t) { return t.y - 0.2 * t.size; };
  const auto top = [](const PlacedText& t) { return t.y + 0.8 * t.size; };
  // The comparisons are strict, so boxes that only touch do not overlap. At size 12 a text on
  // baseline 100 reaches from 97.6 to 109.6: one on baseline 80 ends at 89.6 and is clear, one on
  // baseline 90 ends at 99.6 and collides if their widths meet too.
  return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && bottom(a) < top(b) &&
         bottom(b) < top(a);
}

// Texts that run off the page or into one another.
QStringList LayoutFaults(const std::vector<PlacedText>& texts, int width) {
  QStringList faults;
  // j starts after i, so a pair is tested and reported once. Blank texts are passed over on both
  // sides, as they show nothing that could collide.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const PlacedText& a = texts[i];
    if (a.text.trimmed().isEmpty()) continue;
    if (a.x < 0 || a.x + a.width > width) faults << QStringLiteral("off the page: ") + a.text;
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (!texts[j].text.trimmed().isEmpty() && Overlap(a, texts[j]))
        faults << a.text + QStringLiteral(" | ") + texts[j].text;
  }
  return faults;
}

TEST(EnglishPdf, EachReportReadsInEnglishButForWhatWasTyped) {
  // Has to stand before the calls of Texts() in the loop, because a ReportTexts takes its wording
  // when it is built.
  ScopedEnglish english;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(kind.write(path, Texts()));
    const QString text = PdfText(path);
    // An empty text would pass the search for Chinese below, so a file that yields none has to
    // stop the test here.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(HasChinese(WithoutTyped(text))) << text.toStdString();
    for (const QString& caption : kind.captions)
      EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Technical hotline: 400-000-7000")))
        << text.toStdString();
    EXPECT_EQ(PdfTitle(path), QString::fromUtf8(kind.title));
  }
}

TEST(EnglishPdf, TheTitleOfAChineseReportIsItsChineseTitle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("报告.pdf"));
  ASSERT_TRUE(WriteComparePdf(path, ReportTexts(), Compare()));
  EXPECT_EQ(PdfTitle(path), QStringLiteral("KIV-7000化学吸附分析仪"));
}

// The English texts stand on the rows of the Chinese ones, in the same
// order and size, and in either language none runs off the page or into
// another.
TEST(EnglishPdf, SameRowsAsTheChineseReportAndNoTextOverlaps) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // Chinese is drawn twice: RecordingCanvas gives the page, row and size to compare with,
    // MeasuringCanvas the real widths for the overlap check.
    RecordingCanvas chinese;
    ASSERT_TRUE(kind.draw(chinese, ReportTexts()));
    MeasuringCanvas chineseLaid;
    ASSERT_TRUE(kind.draw(chineseLaid, ReportTexts()));
    EXPECT_EQ(LayoutFaults(chineseLaid.texts, chineseLaid.Width()), QStringList());

    // Lasts until the end of this pass of the loop. The Chinese drawings have to come before it,
    // and the next kind relies on its end bringing Chinese back.
    ScopedEnglish english;
    RecordingCanvas inEnglish;
    ASSERT_TRUE(kind.draw(inEnglish, ReportTexts()));
    // A different count stops the test, since the loop below reads both lists by one index and
    // could run past the shorter one.
    ASSERT_EQ(inEnglish.texts.size(), chinese.texts.size());
    for (std::size_t i = 0; i < chinese.texts.size(); ++i) {
      EXPECT_EQ(inEnglish.texts[i].page, chinese.texts[i].page)
          << inEnglish.texts[i].text.toStdString();
      EXPECT_EQ(inEnglish.texts[i].y, chinese.texts[i].y) << inEnglish.texts[i].text.toStdString();
      EXPECT_EQ(inEnglish.texts[i].fontSize, chinese.texts[i].fontSize)
          << inEnglish.texts[i].text.toStdString();
    }
    MeasuringCanvas laid;
    ASSERT_TRUE(kind.draw(laid, ReportTexts()));
    EXPECT_EQ(LayoutFaults(laid.texts, laid.Width()), QStringList());
  }
}

TEST(EnglishPdf, AMissingFontIsNamedInTheReadersLanguage) {
  const QString font = QStringLiteral("/nonexistent/wqy-microhei.ttc");
  // The canvas is built afresh on each side of ScopedEnglish, so each message is made in the
  // language then installed; the path follows it unchanged.
  EXPECT_EQ(HpdfCanvas(font).Problem(), QStringLiteral("未找到字体文件 ") + font);
  ScopedEnglish english;
  EXPECT_EQ(HpdfCanvas(font).Problem(), QStringLiteral("Font file not found: ") + font);
  EXPECT_EQ(HpdfCanvas().Problem(), QString());
}

}  // namespace
