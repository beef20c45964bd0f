#include "CConcentrationReportDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "Concentration.h"
#include "FileBytes.h"
#include "PageRig.h"
#include "QStringPrinter.h"
#include "ReportPlotFrame.h"
#include "TimerIds.h"

namespace {
constexpr float kAirLike = 22.4f;  // M / 22.4 = 1

// A line of k = 1, b = 0: concentration = mV. The range holds 2, 5, 3, 4.
void SetRun(CKIVDoc& doc, ConcUnit unit) {
  doc.m_voltage = {9000, 2000, 5000, 3000, 4000, 8000};
  doc.m_temperature.assign(doc.m_voltage.size(), 20.0f);
  doc.m_fitK = 1.0f;
  doc.m_fitB = 0.0f;
  doc.m_concUnit = unit;
  doc.m_cutStart = 1;
  doc.m_cutEnd = 4;
  doc.m_sampleWeight = 0.5f;
}

TEST(CConcentrationReportDlg, DerivesTheCurveAndComputesAreaAndAmount) {
  PageRig rig;
  SetRun(rig.live, kUnitPercent);
  rig.live.m_molarMass = kAirLike;
  CConcentrationReportDlg page(rig.context);

  // The curve is derived once, on the document, with its display scale.
  EXPECT_EQ(rig.live.m_concentration.size(), 6u);
  EXPECT_FLOAT_EQ(rig.live.m_concScale, 10.0f);  // largest value 9
  EXPECT_EQ(page.m_unitLabel, "*10浓度(%)");
  EXPECT_EQ(page.UnitLabel()->text(), "*10浓度(%)");
  EXPECT_EQ(page.m_curve, (std::vector<float>{20.0f, 50.0f, 30.0f, 40.0f}));  // ×10
  EXPECT_EQ(page.m_area, 26666);  // (14 − 3 × 2) / 300 × 10^6
  EXPECT_EQ(page.AreaEdit()->text(), "26666");
  EXPECT_EQ(page.WeightEdit()->text(), "0.500000");
  EXPECT_EQ(page.FlowEdit()->text(), "0");
  EXPECT_FLOAT_EQ(page.m_amount, 0.0f);  // no gas flow yet
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.RefreshTimerActive());

  // Typing the flow computes q: 26666 / 10^6 × 50 / 0.5 / 22.4.
  page.FlowEdit()->setText(QStringLiteral("50"));
  EXPECT_NEAR(page.m_amount, 0.119045f, 1e-6);
  EXPECT_EQ(page.AmountEdit()->text(), "0.119045");
  // A flow of 0 keeps it.
  page.FlowEdit()->setText(QStringLiteral("0"));
  EXPECT_NEAR(page.m_amount, 0.119045f, 1e-6);
}

TEST(CConcentrationReportDlg, MilligramsPerCubicMetreUseTheLiveMolarMass) {
  PageRig rig;
  CKIVDoc opened;
  rig.active = &opened;
  SetRun(opened, kUnitMgPerM3);
  opened.m_voltage = {22400, 22400};
  opened.m_cutStart = 0;
  opened.m_cutEnd = 1;
  opened.m_molarMass = 1000.0f;  // never set by the value dialog: not the one
  rig.live.m_molarMass = 44.0f;
  CConcentrationReportDlg page(rig.context);
  EXPECT_EQ(page.m_unitLabel, "*10^6浓度(mg/m3)");
  ASSERT_EQ(page.m_curve.size(), 2u);
  EXPECT_FLOAT_EQ(page.m_curve[0], 44.0f);  // 22.4 at scale 1.0 is 44 times the scale
}

TEST(CConcentrationReportDlg, RangeRightToLeftHasAreaZero) {
  PageRig rig;
  SetRun(rig.live, kUnitPpm);
  rig.live.m_cutStart = 4;
  rig.live.m_cutEnd = 1;
  rig.live.m_molarMass = kAirLike;
  CConcentrationReportDlg page(rig.context);
  EXPECT_EQ(page.m_area, 0);
  EXPECT_TRUE(page.m_curve.empty());
  EXPECT_EQ(page.m_unitLabel, "*10^5浓度(ppm)");
  page.FlowEdit()->setText(QStringLiteral("50"));
  EXPECT_FLOAT_EQ(page.m_amount, 0.0f);
}

TEST(CConcentrationReportDlg, NoRangeShowsMinusOneAndCannotSave) {
  PageRig rig;
  SetRun(rig.live, kUnitPercent);
  rig.live.m_cutEnd = 0;
  CConcentrationReportDlg page(rig.context);
  EXPECT_EQ(page.m_area, -1);
  EXPECT_EQ(page.AreaEdit()->text(), "-1");
  EXPECT_TRUE(page.m_curve.empty());
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.OpenButton()->isEnabled());
  EXPECT_TRUE(rig.live.m_concentration.empty());  // not needed, not derived

  // On the comparison page there is no document: the values stay.
  PageRig compare;
  compare.active = nullptr;
  CConcentrationReportDlg none(compare.context);
  EXPECT_EQ(none.WeightEdit()->text(), "1");
  EXPECT_EQ(none.AreaEdit()->text(), "0");
  EXPECT_FALSE(none.SaveButton()->isEnabled());
}

TEST(CConcentrationReportDlg, OnlyNamesDateAndFlowAreEditable) {
  PageRig rig;
  CConcentrationReportDlg page(rig.context);
  for (QLineEdit* edit : {page.SampleNameEdit(), page.OperatorEdit(), page.YearEdit(),
                          page.MonthEdit(), page.DayEdit(), page.FlowEdit()})
    EXPECT_FALSE(edit->isReadOnly());
  for (QLineEdit* edit : {page.WeightEdit(), page.AreaEdit(), page.AmountEdit()})
    EXPECT_TRUE(edit->isReadOnly());
}

TEST(CConcentrationReportDlg, DocumentWeightChangeIsTakenUpAtTheNextTick) {
  PageRig rig;
  SetRun(rig.live, kUnitPercent);
  rig.live.m_molarMass = kAirLike;
  CConcentrationReportDlg page(rig.context);
  page.FlowEdit()->setText(QStringLiteral("50"));
  page.SampleNameEdit()->setText(QStringLiteral("沸石"));

  rig.live.m_sampleWeight = 0.25f;
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), "0.250000");
  EXPECT_NEAR(page.m_amount, 0.238089f, 1e-6);
  EXPECT_EQ(page.m_sampleName, QStringLiteral("沸石"));  // the controls were taken first

  // Unchanged weight: a tick leaves the text and cursor of an edit alone.
  page.FlowEdit()->setCursorPosition(1);
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.FlowEdit()->cursorPosition(), 1);
}

// Concentrations span a few units: at one pixel a unit the curve would lie
// on the bottom edge. Its range fills half the plot.
TEST(CConcentrationReportDlg, PlotScalesTheCurveToItsRange) {
  PageRig rig;
  SetRun(rig.live, kUnitPercent);  // shown as 20 .. 50
  CConcentrationReportDlg page(rig.context);
  const QImage& bitmap = page.PlotFrame()->Bitmap();
  ASSERT_FALSE(bitmap.isNull());
  const int h = bitmap.height();
  const QRgb red = qRgb(255, 0, 0);
  int top = h;
  int bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixel(x, y) != red) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_NEAR(top, h / 2, 1);  // the largest value, h / 30 × 0.5 pixels a unit above 20
  EXPECT_EQ(bottom, h - 1);    // the lowest lies on the bottom edge
}

// % and ppm are volume fractions: the area and the amount per gram need no
// molar mass. mg/m3 weighs the area by it, and the amount comes out the same.
TEST(CConcentrationReportDlg, AreaAndAmountInEveryUnitWithoutWaitingForAMolarMass) {
  struct Case {
    ConcUnit unit;
    float molarMass;
    std::int32_t area;
  };
  const Case cases[] = {
      {kUnitPercent, 0.0f, 26666},  // (14 − 3 × 2) / 300 × 10^6
      {kUnitPpm, 0.0f, 26666},
      {kUnitPercent, 44.0f, 26666},  // a molar mass set for mg/m3 is not used
      {kUnitMgPerM3, 44.0f, 52380},  // × 44 / 22.4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " M " + std::to_string(c.molarMass));
    PageRig rig;
    SetRun(rig.live, c.unit);
    rig.live.m_molarMass = c.molarMass;
    CConcentrationReportDlg page(rig.context);
    EXPECT_EQ(page.m_area, c.area);
    page.FlowEdit()->setText(QStringLiteral("50"));
    EXPECT_NEAR(page.m_amount, 0.119045f, 2e-6);  // 8 / 300 × 50 / 0.5 / 22.4
  }
  // mg/m3 without a molar mass has nothing to weigh the curve with.
  PageRig rig;
  SetRun(rig.live, kUnitMgPerM3);
  CConcentrationReportDlg page(rig.context);
  EXPECT_EQ(page.m_area, 0);
  page.FlowEdit()->setText(QStringLiteral("50"));
  EXPECT_FLOAT_EQ(page.m_amount, 0.0f);
}

TEST(CConcentrationReportDlg, WithoutACalibrationSaysOneIsNeeded) {
  for (ConcUnit unit : {kUnitPercent, kUnitPpm, kUnitMgPerM3}) {
    SCOPED_TRACE(unit);
    PageRig rig;
    SetRun(rig.live, unit);
    rig.live.m_fitK = 0.0f;  // nothing loaded or fitted
    rig.live.m_molarMass = 44.0f;
    CConcentrationReportDlg page(rig.context);
    EXPECT_EQ(page.UnitLabel()->text(), CalibrationNeeded());
    EXPECT_TRUE(page.m_curve.empty());
    EXPECT_EQ(page.AreaEdit()->text(), "-1");
    EXPECT_FALSE(page.SaveButton()->isEnabled());
    EXPECT_TRUE(page.PlotFrame()->Bitmap().allGray());  // no curve of zeros
  }
}

TEST(CConcentrationReportDlg, SavedDataFileOpensOnAnotherPage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("浓度.conc"));
  PageRig rig;
  SetRun(rig.live, kUnitPercent);
  rig.live.m_molarMass = kAirLike;
  rig.live.m_dataFolder = dir.path();
  CConcentrationReportDlg page(rig.context);
  page.SampleNameEdit()->setText(QStringLiteral("沸石"));
  page.OperatorEdit()->setText(QStringLiteral("王五"));
  page.YearEdit()->setText(QStringLiteral("2024"));
  page.MonthEdit()->setText(QStringLiteral("5"));
  page.DayEdit()->setText(QStringLiteral("17"));
  page.FlowEdit()->setText(QStringLiteral("50"));
  rig.prompts.files.push_back(path);
  page.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_EQ(rig.prompts.lastProposedName, "report1");
  EXPECT_EQ(rig.prompts.lastFilter, "数据文件(*.conc)|*.conc|PDF文件(*.pdf)|*.pdf||");
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());
  EXPECT_EQ(FileBytes(path), EncodeConcFile(page.ReportFile()));
  EXPECT_EQ(page.ReportFile().year, 2024);

  PageRig other;
  other.live.m_sampleWeight = 0.5f;
  CConcentrationReportDlg reopened(other.context);
  ASSERT_FALSE(reopened.SaveButton()->isEnabled());
  other.prompts.files.push_back(path);
  reopened.OnOpen();
  EXPECT_EQ(other.prompts.lastFilter, "数据文件(*.conc)|*.conc||");
  EXPECT_EQ(reopened.ReportFile(), page.ReportFile());
  EXPECT_EQ(reopened.SampleNameEdit()->text(), QStringLiteral("沸石"));
  EXPECT_EQ(reopened.DayEdit()->text(), "17");
  EXPECT_EQ(reopened.AreaEdit()->text(), "26666");
  EXPECT_EQ(reopened.AmountEdit()->text(), "0.119045");
  EXPECT_EQ(reopened.UnitLabel()->text(), "*10浓度(%)");
  EXPECT_TRUE(reopened.SaveButton()->isEnabled());
  EXPECT_FALSE(reopened.PlotFrame()->Bitmap().allGray());  // the curve is drawn
}

TEST(CConcentrationReportDlg, FileFailuresAreNoticedAndChangeNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageRig rig;
  SetRun(rig.live, kUnitPercent);
  CConcentrationReportDlg page(rig.context);
  const ConcFile before = page.ReportFile();

  rig.prompts.files.push_back(dir.filePath(QStringLiteral("无.conc")));
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, "提示");
  EXPECT_EQ(rig.prompts.shown[0].text, "打开失败！");
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(page.ReportFile(), before);

  rig.prompts.files.push_back(dir.filePath(QStringLiteral("无此目录/a.conc")));
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 2u);
  EXPECT_EQ(rig.prompts.shown[1].text, "保存失败！文件夹不存在");
  EXPECT_EQ(rig.prompts.shown[1].buttons, PromptButtons::OkCancel);

  rig.prompts.files.push_back(dir.filePath(QStringLiteral("无此目录/a.pdf")));
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 3u);
  EXPECT_EQ(rig.prompts.shown[2].text, "保存失败！文件夹不存在");
  EXPECT_EQ(rig.prompts.shown[2].buttons, PromptButtons::Ok);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

  // Any name not ending in c is a PDF.
  const QString pdf = dir.filePath(QStringLiteral("报告.pdf"));
  rig.prompts.files.push_back(pdf);
  page.OnSave();
  EXPECT_EQ(rig.prompts.shown.size(), 3u);
  EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));
}

// A report would print what no chemist meant: it is refused before any file
// is asked for, naming the field.
TEST(CConcentrationReportDlg, SaveRefusesAFlowThatIsNoNumberAndADateThatIsNoDay) {
  struct Case {
    const char* flow;
    const char* year;
    const char* month;
    const char* day;
    const char* notice;
  };
  const Case cases[] = {{"abc", "2026", "3", "7", "气体流量 无效！"},
                        {"-5", "2026", "3", "7", "气体流量 无效！"},
                        {"50", "2026", "13", "45", "检测日期 无效！"},
                        {"50", "2025", "2", "29", "检测日期 无效！"},
                        {"50", "2024", "2", "29", nullptr},
                        {"0", "0", "0", "0", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flow) + " " + c.year + "-" + c.month + "-" + c.day);
    PageRig rig;
    SetRun(rig.live, kUnitPercent);
    CConcentrationReportDlg page(rig.context);
    page.FlowEdit()->setText(QString::fromUtf8(c.flow));
    page.YearEdit()->setText(QString::fromUtf8(c.year));
    page.MonthEdit()->setText(QString::fromUtf8(c.month));
    page.DayEdit()->setText(QString::fromUtf8(c.day));
    page.OnSave();  // no file given: a valid page stops at the cancelled dialog
    if (!c.notice) {
      EXPECT_TRUE(rig.prompts.shown.empty());
      EXPECT_EQ(rig.prompts.lastProposedName, "report1");
      continue;
    }
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].text, QString::fromUtf8(c.notice));
    EXPECT_TRUE(rig.prompts.lastProposedName.isEmpty());
  }
}

TEST(CConcentrationReportDlg, CutShortFileFillsWhatItHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("短.conc"));
  // One value, then a name whose count runs far beyond the file.
  PutFile(path, Hex("01000000 00002041 ffffff7f 4100"));
  PageRig rig;
  CConcentrationReportDlg page(rig.context);
  page.OperatorEdit()->setText(QStringLiteral("王五"));
  page.FlowEdit()->setText(QStringLiteral("30"));
  rig.prompts.files.push_back(path);
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, "提示");
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::CountBeyondEnd));
  EXPECT_EQ(page.m_curve, (std::vector<float>{10.0f}));
  EXPECT_EQ(page.SampleNameEdit()->text(), "A");
  EXPECT_EQ(page.OperatorEdit()->text(), "");  // emptied, then the file ended
  EXPECT_EQ(page.FlowEdit()->text(), "30");    // never reached
  // Held back until the user has looked at what was read and changed it.
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  TypeInto(page.FlowEdit(), QStringLiteral("5"));
  EXPECT_TRUE(page.SaveButton()->isEnabled());
}
}  // namespace
