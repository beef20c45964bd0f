#include "CHeatReportDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "CSorptionReportDlg.h"
#include "FileBytes.h"
#include "PageRig.h"
#include "ReportPlotFrame.h"
#include "TimerIds.h"

namespace {
constexpr double kXs = 645.0 / 50;  // the plot's pixels per sample of the cut range

// A run of 100 samples, 100 ℃ + 2 ℃ a sample, with samples 10 to 59 cut.
class HeatPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    rig.live.m_dataFolder = dir.path();
    for (int i = 0; i < 100; ++i) {
      rig.live.m_voltage.push_back(i < 50 ? 10 * i : 1000 - 10 * i);
      rig.live.m_temperature.push_back(100.0f + 2.0f * static_cast<float>(i));
    }
    rig.live.m_cutStart = 10;
    rig.live.m_cutEnd = 60;
    rig.live.m_expType = 4;
    rig.live.m_stdPeakArea = 1000;
    rig.live.m_stdPeakVolume = 0.5f;
    rig.live.m_sampleWeight = 0.2f;
    rig.live.m_peakArea = 500;
    // The pulse page's amount: never the temperature-programmed page's.
    rig.live.m_resultAmount = -0.00990246f;
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // A click at the plot x of sample index of the cut range.
  static QPoint AtSample(int index) { return {static_cast<int>(index * kXs) + 1, 100}; }
  static QStringList ListOf(const CHeatReportDlg& page) {
    QStringList texts;
    for (int i = 0; i < page.TmList()->count(); ++i) texts << page.TmList()->item(i)->text();
    return texts;
  }
  // Bytes of a report file: n, samples, the three values, m, marks.
  static QByteArray FileOf(const HeatReportFile& report) { return EncodeHeatReport(report); }

  QTemporaryDir dir;
  PageRig rig;
};

TEST_F(HeatPage, StartsFromTheActiveDocumentsRange) {
  CHeatReportDlg page(rig.context);
  EXPECT_EQ(page.m_curve.Size(), 50);
  EXPECT_EQ(page.m_curve.voltage.front(), 100);
  EXPECT_FLOAT_EQ(page.m_curve.temperature.front(), 120.0f);
  EXPECT_EQ(page.AmountCaption()->text(), QStringLiteral("酸量[mmol/g]："));
  EXPECT_EQ(page.AmountMlCaption()->text(), QStringLiteral("酸量[ml/g]："));
  EXPECT_EQ(page.StdPeakAreaEdit()->text(), QStringLiteral("1000"));
  EXPECT_EQ(page.PeakAreaEdit()->text(), QStringLiteral("500"));
  EXPECT_EQ(page.StdPeakVolumeEdit()->text(), QStringLiteral("0.5"));
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.200000"));
  // 500 / 1000 × 0.5 ml over 0.2 g: 1.25 ml/g, 1.25 / 22.414 mmol/g.
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("1.25"));
  EXPECT_EQ(page.AmountEdit()->text(), QStringLiteral("0.0557687"));
  EXPECT_TRUE(page.AmountEdit()->isReadOnly());
  EXPECT_TRUE(page.AmountMlEdit()->isReadOnly());
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.RefreshTimerActive());
  EXPECT_DOUBLE_EQ(page.m_xScale, kXs);
  EXPECT_EQ(page.PlotFrame()->geometry(), QRect(11, 11, 645, 362));
  EXPECT_EQ(page.OpenButton()->pos(), QPoint(509, 790));
  EXPECT_EQ(page.SaveButton()->pos(), QPoint(589, 790));
  // Later cuts on the chart leave the page's copy alone.
  rig.live.m_cutEnd = 20;
  page.Redraw();
  EXPECT_EQ(page.m_curve.Size(), 50);
}

TEST_F(HeatPage, AmountLabelNamesWhatTheRunMeasures) {
  const std::pair<int, const char*> cases[] = {{0, "耗氢量"}, {1, "耗气量"}, {3, "碱量"},
                                               {4, "酸量"},   {2, "脱附量"}, {-1, "脱附量"}};
  for (const auto& [type, name] : cases) {
    rig.live.m_expType = type;
    CHeatReportDlg page(rig.context);
    const QString caption = QString::fromUtf8(name);
    EXPECT_EQ(page.AmountCaption()->text(), caption + QStringLiteral("[mmol/g]：")) << type;
    EXPECT_EQ(page.AmountMlCaption()->text(), caption + QStringLiteral("[ml/g]：")) << type;
    // Whatever the caption, the amount is the peak's.
    EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("1.25")) << type;
  }
}

// A TPR cut on the pulse page, with one pulse and the reduction peak as its
// residual, gives a negative adsorbed amount; the temperature-programmed
// page shows the hydrogen the sample took up.
TEST_F(HeatPage, ATprShowsTheHydrogenConsumedNotThePulsePagesAmount) {
  rig.live.m_expType = 0;
  rig.live.m_stdPeakArea = 10;
  CSorptionReportDlg pulse(rig.context);
  const std::int32_t area = rig.live.m_peakArea;
  ASSERT_GT(area, 10);
  ASSERT_LT(rig.live.m_resultAmount, 0.0f);
  CHeatReportDlg page(rig.context);
  EXPECT_EQ(page.AmountCaption()->text(), QStringLiteral("耗氢量[mmol/g]："));
  EXPECT_EQ(page.m_peakArea, area);
  const double ml = area / 10.0 * 0.5 / 0.2;
  EXPECT_NEAR(page.m_amount, ml / 22.414, 1e-6 * ml);
  EXPECT_NE(page.m_amount, rig.live.m_resultAmount);
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_NEAR(page.m_amount, ml / 22.414, 1e-6 * ml);
}

TEST_F(HeatPage, WithoutARangeThePlotIsEmptyAndOnlyOpenWorks) {
  rig.live.m_cutEnd = 0;
  CHeatReportDlg page(rig.context);
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.OpenButton()->isEnabled());
  const QImage& bitmap = page.PlotFrame()->Bitmap();
  EXPECT_EQ(bitmap.size(), QSize(645, 362));
  for (int y = 0; y < bitmap.height(); y += 7)
    for (int x = 0; x < bitmap.width(); x += 5) ASSERT_EQ(bitmap.pixel(x, y), qRgb(255, 255, 255));
  page.OnPlotClicked({100, 100});
  EXPECT_TRUE(page.m_marks.Marks().empty());

  // A file with no samples and no marks is a valid report.
  HeatReportFile report;
  report.stdPeakArea = 11;
  report.peakArea = 22;
  report.amount = 0.5f;
  PutFile(Path("empty.rept"), FileOf(report));
  rig.prompts.files = {Path("empty.rept")};
  page.OnOpen();
  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_EQ(page.StdPeakAreaEdit()->text(), QStringLiteral("11"));
  EXPECT_EQ(page.PeakAreaEdit()->text(), QStringLiteral("22"));
  EXPECT_EQ(page.AmountEdit()->text(), QStringLiteral("0.5"));
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("11.207"));
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("报告文件(*.rept)|*.rept||"));
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());
}

// The comparison page shown: nothing to copy and nothing to refresh from.
TEST_F(HeatPage, WithoutAnActiveDocumentValuesStayAsTheyAre) {
  rig.active = nullptr;
  CHeatReportDlg page(rig.context);
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  EXPECT_EQ(page.AmountCaption()->text(), QStringLiteral("脱附量[mmol/g]："));
  EXPECT_EQ(page.AmountEdit()->text(), QStringLiteral("0"));
  page.m_amount = 3.5f;
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_FLOAT_EQ(page.m_amount, 3.5f);
}

// Typed areas and a new sample weight recompute the amount; without a
// calibration or a weight it keeps what it shows.
TEST_F(HeatPage, TheAmountFollowsTheAreasAndTheSampleWeight) {
  CHeatReportDlg page(rig.context);
  TypeInto(page.PeakAreaEdit(), QStringLiteral("0"));  // 5000
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("12.5"));
  page.StdPeakAreaEdit()->setText(QStringLiteral("2000"));
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("6.25"));
  page.StdPeakAreaEdit()->setText(QStringLiteral("0"));
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("6.25"));
  page.StdPeakAreaEdit()->setText(QStringLiteral("1000"));

  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("12.5"));
  rig.live.m_sampleWeight = 0.5f;
  page.OnTimer(timer_id::kMainTick);  // not this page's timer
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.200000"));
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.500000"));
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("5"));
  EXPECT_FLOAT_EQ(page.m_amount, static_cast<float>(5.0 / 22.414));
  rig.live.m_sampleWeight = 0.0f;
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("5"));
}

TEST_F(HeatPage, ClicksInsideThePlotMarkTm) {
  CHeatReportDlg page(rig.context);
  page.OnPlotClicked(AtSample(10));  // 120 ℃ + 2 ℃ × 10
  // Through the frame itself: a left click strictly inside.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(AtSample(25)), QPointF(AtSample(25)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page.PlotFrame(), &press);
  // Of the frame's edges only x = 644 lies strictly inside.
  for (const QPoint edge :
       {QPoint(0, 100), QPoint(644, 100), QPoint(645, 100), QPoint(50, 0), QPoint(50, 362)})
    page.OnPlotClicked(edge);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(page.PlotFrame(), &right);

  ASSERT_EQ(page.m_marks.Marks().size(), 3u);  // x = 644 is still inside
  EXPECT_EQ(page.m_marks.Marks()[0], (TmMark{AtSample(10).x(), 100}));
  EXPECT_EQ(ListOf(page).mid(0, 2),
            QStringList({QStringLiteral("Tm = 140.0℃"), QStringLiteral("Tm = 170.0℃")}));
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 80), QPointF(200, 80), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(page.PlotFrame(), &move);
  EXPECT_EQ(page.PlotFrame()->CursorX(), 200);
  // The line of the mark is in the bitmap.
  EXPECT_EQ(page.PlotFrame()->Bitmap().pixel(AtSample(10).x(), 300), qRgb(0, 0, 0));
}

TEST_F(HeatPage, DeleteRemovesTheSelectedMarkAndClearRemovesAll) {
  CHeatReportDlg page(rig.context);
  for (int i : {5, 10, 15}) page.OnPlotClicked(AtSample(i));
  page.TmList()->clearSelection();
  page.OnDelete();
  EXPECT_EQ(page.m_marks.Marks().size(), 3u);

  page.TmList()->item(1)->setSelected(true);
  page.OnDelete();
  ASSERT_EQ(page.m_marks.Marks().size(), 2u);
  EXPECT_EQ(page.m_marks.Marks()[1].x, AtSample(15).x());
  EXPECT_EQ(ListOf(page),
            QStringList({QStringLiteral("Tm = 130.0℃"), QStringLiteral("Tm = 150.0℃")}));

  page.OnClear();
  EXPECT_TRUE(page.m_marks.Marks().empty());
  EXPECT_EQ(page.TmList()->count(), 0);
}

TEST_F(HeatPage, ReportFileRoundTripsThroughThePage) {
  CHeatReportDlg first(rig.context);
  first.OnPlotClicked(AtSample(10));
  first.OnPlotClicked(AtSample(40));
  first.PeakAreaEdit()->setText(QStringLiteral("4321 µV·s"));  // leading number only
  rig.prompts.files = {Path("报告.rept")};
  first.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_EQ(rig.prompts.lastProposedName, QStringLiteral("hReport1"));
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||"));
  EXPECT_EQ(first.m_peakArea, 4321);
  EXPECT_FLOAT_EQ(first.m_amount, static_cast<float>(4.321 * 0.5 / 0.2 / 22.414));
  const QByteArray bytes = FileBytes(Path("报告.rept"));
  EXPECT_EQ(bytes, FileOf(first.ToReportFile()));
  EXPECT_EQ(bytes.size(), 4 + 50 * 8 + 12 + 4 + 2 * 8);
  // The file ends with the mark count and the marks, x then y: (130, 100), (517, 100).
  EXPECT_EQ(bytes.right(20), Hex("02000000"
                                 "82000000"
                                 "64000000"
                                 "05020000"
                                 "64000000"));

  // A second page with marks of its own: the file's replace them.
  rig.live.m_cutStart = 0;
  rig.live.m_cutEnd = 30;
  rig.live.m_peakArea = 800;
  CHeatReportDlg second(rig.context);
  second.OnPlotClicked(AtSample(3));
  second.OnPlotClicked(AtSample(4));
  second.OnPlotClicked(AtSample(5));
  rig.prompts.files = {Path("报告.rept")};
  second.OnOpen();
  EXPECT_EQ(second.m_curve.voltage, first.m_curve.voltage);
  EXPECT_EQ(second.m_curve.temperature, first.m_curve.temperature);
  EXPECT_EQ(second.m_marks.Marks(), first.m_marks.Marks());
  EXPECT_EQ(ListOf(second), ListOf(first));
  EXPECT_EQ(second.PeakAreaEdit()->text(), QStringLiteral("4321"));
  EXPECT_EQ(second.m_amount, first.m_amount);
  EXPECT_EQ(second.AmountMlEdit()->text(), QStringLiteral("10.8025"));
  EXPECT_DOUBLE_EQ(second.m_xScale, kXs);
  // The amount stays as the file holds it until the weight changes.
  second.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(second.m_amount, first.m_amount);
}

TEST_F(HeatPage, FailedOpenLeavesThePageAsItWas) {
  CHeatReportDlg page(rig.context);
  page.OnPlotClicked(AtSample(10));
  rig.prompts.files = {Path("无此文件.rept")};
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("打开失败！"));
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(page.m_curve.Size(), 50);
  EXPECT_EQ(page.m_marks.Marks().size(), 1u);
  EXPECT_EQ(page.TmList()->count(), 1);
  // Cancelling the dialog does nothing at all.
  page.OnOpen();
  EXPECT_EQ(rig.prompts.shown.size(), 1u);
}

// Files carry no magic number: whatever is opened must load without a
// crash, keeping the whole samples read and the values the file lacks.
TEST_F(HeatPage, ShortOrForeignFilesLoadWhatTheyHold) {
  CHeatReportDlg page(rig.context);
  page.OnPlotClicked(AtSample(10));
  // n = 3 announced, one whole sample and half of the next.
  PutFile(Path("short.rept"), Hex("03000000"
                                  "e8030000"
                                  "0000c842"
                                  "d007"));
  rig.prompts.files = {Path("short.rept")};
  page.OnOpen();
  EXPECT_EQ(page.m_curve.voltage, std::vector<std::int32_t>{1000});
  EXPECT_EQ(page.m_curve.temperature, std::vector<float>{100.0f});
  EXPECT_TRUE(page.m_marks.Marks().empty());
  EXPECT_EQ(page.PeakAreaEdit()->text(), QStringLiteral("500"));
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::CountBeyondEnd));

  // A huge sample count over a few bytes of noise, two bytes, and marks far
  // off the plot.
  QByteArray garbage = Hex("ffffff7f");
  garbage += QByteArray(37, '\xa5');
  PutFile(Path("garbage.rept"), garbage);
  HeatReportFile offPlot;
  offPlot.voltages = {1, 2, 3};
  offPlot.temperatures = {30.0f, 31.0f, 32.0f};
  offPlot.marks = {{2'000'000'000, 5}, {-7, -7}};
  PutFile(Path("offplot.rept"), FileOf(offPlot));
  PutFile(Path("tiny.rept"), Hex("0100"));
  for (const char* name : {"garbage.rept", "tiny.rept", "offplot.rept"}) {
    rig.prompts.files = {Path(name)};
    page.OnOpen();
    page.Redraw();
  }
  EXPECT_EQ(ListOf(page),
            QStringList({QStringLiteral("Tm = 32.0℃"), QStringLiteral("Tm = 30.0℃")}));
  // Only the whole file with its marks off the plot says nothing.
  EXPECT_EQ(rig.prompts.shown.size(), 3u);
  rig.prompts.files = {Path("offplot.pdf")};
  page.OnSave();
  EXPECT_EQ(rig.prompts.shown.size(), 3u);
  EXPECT_TRUE(FileBytes(Path("offplot.pdf")).startsWith("%PDF"));
}

// What the user typed stays where a short file has nothing to put.
TEST_F(HeatPage, AShortFileKeepsTheFieldsAsTyped) {
  CHeatReportDlg page(rig.context);
  page.OnPlotClicked(AtSample(10));
  page.PeakAreaEdit()->setText(QStringLiteral("600"));
  PutFile(Path("short.rept"), Hex("01000000"
                                  "e8030000"
                                  "0000c842"));
  rig.prompts.files = {Path("short.rept")};
  page.OnOpen();
  EXPECT_EQ(page.m_curve.voltage, std::vector<std::int32_t>{1000});
  EXPECT_EQ(page.PeakAreaEdit()->text(), QStringLiteral("600"));
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::CutShort));
}

// A pulse report chosen by mistake once showed the characters of its weight
// as the standard peak area, ready to be saved as a heat report.
TEST_F(HeatPage, AReportOfAnotherPageSaysDamagedAndHoldsSaveUntilAChange) {
  CHeatReportDlg page(rig.context);
  PulseReportFile pulse;
  pulse.voltages.assign(30, 500);
  pulse.sampleName = QStringLiteral("铂/氧化铝");
  pulse.weight = QStringLiteral("0.200000");
  PutFile(Path("pulse.rept"), EncodePulseReport(pulse));
  rig.prompts.files = {Path("pulse.rept")};
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_TRUE(rig.prompts.shown[0].text.startsWith(QStringLiteral("文件已损坏")));
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  page.OnTimer(timer_id::kDialogRepaint);  // the page's own refresh is no change
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  page.OnPlotClicked(AtSample(0));
  EXPECT_TRUE(page.SaveButton()->isEnabled());

  // Held again by the next damaged file, let go by typing or by a whole one.
  rig.prompts.files = {Path("pulse.rept")};
  page.OnOpen();
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  TypeInto(page.PeakAreaEdit(), QStringLiteral("0"));
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  rig.prompts.files = {Path("pulse.rept")};
  page.OnOpen();
  PutFile(Path("whole.rept"), FileOf(HeatReportFile{}));
  rig.prompts.files = {Path("whole.rept")};
  page.OnOpen();
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_EQ(rig.prompts.shown.size(), 3u);
}

TEST_F(HeatPage, SavesAPdfForAnyNameNotEndingInT) {
  CHeatReportDlg page(rig.context);
  page.OnPlotClicked(AtSample(10));
  rig.prompts.files = {Path("程序升温.pdf")};
  page.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_TRUE(FileBytes(Path("程序升温.pdf")).startsWith("%PDF"));

  rig.prompts.files = {Path("无此目录/a.pdf")};
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::Ok);
}

TEST_F(HeatPage, ReportFileThatCannotBeCreatedSaysSoAndWritesNothing) {
  QStringList targets = {Path("无此目录/a.rept")};
  ASSERT_TRUE(QDir().mkpath(Path("只读")));
  QFile::setPermissions(Path("只读"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // A superuser writes into read-only folders anyway; there only the other
  // targets fail.
  QFile probe(Path("只读/probe"));
  if (!probe.open(QIODevice::WriteOnly)) targets << Path("只读/a.rept");
  probe.remove();
  CHeatReportDlg page(rig.context);
  for (const QString& target : targets) {
    rig.prompts.shown.clear();
    rig.prompts.files = {target};
    page.OnSave();
    ASSERT_EQ(rig.prompts.shown.size(), 1u) << target.toStdString();
    // The reason follows: the folder is missing, or may not be written.
    EXPECT_EQ(rig.prompts.shown[0].text, target.contains(QStringLiteral("只读"))
                                             ? QStringLiteral("保存失败！没有写入权限")
                                             : QStringLiteral("保存失败！文件夹不存在"));
    EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_FALSE(QFile::exists(target));
  }
  QFile::setPermissions(Path("只读"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace
