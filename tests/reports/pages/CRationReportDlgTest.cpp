/*
 * Exercises the page that fits a line through points, plots it, calculates with it and stores it
 * in an equation file. The fixture gives a temporary data folder and a rig whose prompts take file
 * names from a queue and record what was shown. Points go into the page's list and two parallel
 * vectors; OnFit turns them into m_fit, which feeds the calculator's m_kc and m_bc while the
 * fitted mode is chosen. Handlers are mostly called directly, after the fields they read are set.
 * A document must be active before the page is built, because construction takes over its points.
 */
#include "CRationReportDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "EquationFile.h"
#include "FileBytes.h"
#include "PageRig.h"

namespace {

// Both captions stand while there is no fitted line. A failed fit adds its verdict to the first
// one but leaves the second as it is here.
const QString kInitialFitText = QStringLiteral("拟合方程：y = kx + b");
const QString kInitialCalcText = QStringLiteral("计算方程：y = kx + b");

class FitPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without its
    // folder.
    ASSERT_TRUE(dir.isValid());
    rig.live.m_dataFolder = dir.path();
  }
  // Builds a path inside the temporary folder without creating a file, so a name that was never
  // written stands for a missing file.
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Sets both fields before OnAdd, which takes the point from them. The coordinates are texts, so
  // the page's own parsing is tested too.
  static void Add(CRationReportDlg& page, const char* x, const char* y) {
    page.XEdit()->setText(QString::fromUtf8(x));
    page.YEdit()->setText(QString::fromUtf8(y));
    page.OnAdd();
  }
  static QStringList ListOf(const CRationReportDlg& page) {
    QStringList texts;
    for (int i = 0; i < page.PointList()->count(); ++i) texts << page.PointList()->item(i)->text();
    return texts;
  }
  // QComboBox signals a change only when the index differs, so choosing the mode already shown
  // would not run the page's handler.
  static void SelectMode(CRationReportDlg& page, int mode) {
    page.ModeCombo()->setCurrentIndex(mode);
  }

  // Declared before the rig, so the folder is removed only after the rig is gone.
  QTemporaryDir dir;
  PageRig rig;
};

TEST_F(FitPage, StartsEmptyInTheFittedMode) {
  CRationReportDlg page(rig.context);
  EXPECT_EQ(page.ModeCombo()->count(), 2);
  EXPECT_EQ(page.ModeCombo()->itemText(0), QStringLiteral("拟合方程"));
  EXPECT_EQ(page.ModeCombo()->itemText(1), QStringLiteral("读取方程"));
  EXPECT_EQ(page.ModeCombo()->currentIndex(), CRationReportDlg::kFittedLine);
  EXPECT_EQ(page.PointList()->count(), 0);
  EXPECT_EQ(page.FitTextLabel()->text(), kInitialFitText);
  EXPECT_EQ(page.CalcTextLabel()->text(), kInitialCalcText);
  EXPECT_FALSE(page.OpenButton()->isEnabled());
  EXPECT_EQ(rig.live.m_calLoaded, 0);
  EXPECT_EQ(page.PlotFrame()->geometry(), QRect(11, 11, 324, 362));
  // The bitmap is two pixels smaller than its frame each way: 324 - 2 = 322 and 362 - 2 = 360. The
  // plot test below counts its rows and columns in this bitmap.
  EXPECT_EQ(page.PlotBitmap().size(), QSize(322, 360));
  EXPECT_EQ(page.SaveButton()->pos(), QPoint(589, 790));
}

// List rows and the vectors m_pointX and m_pointY share their indices. Each change must therefore
// reach all three, or a later deletion by row would remove the wrong numbers.
TEST_F(FitPage, PointsAreAddedDeletedAndCleared) {
  CRationReportDlg page(rig.context);
  Add(page, "1", "2");
  Add(page, "2.5", "4");
  Add(page, "3", "6.25");
  EXPECT_EQ(ListOf(page), (QStringList{"x = 1.0000, y = 2.0000", "x = 2.5000, y = 4.0000",
                                       "x = 3.0000, y = 6.2500"}));
  EXPECT_EQ(page.m_pointX, (std::vector<float>{1, 2.5f, 3}));

  // Without a selection nothing is deleted.
  page.PointList()->clearSelection();
  page.OnDelete();
  EXPECT_EQ(page.PointList()->count(), 3);
  // The middle row is chosen because removing the first or the last one by mistake would leave a
  // different pair behind.
  page.PointList()->setCurrentRow(1);
  page.OnDelete();
  EXPECT_EQ(ListOf(page), (QStringList{"x = 1.0000, y = 2.0000", "x = 3.0000, y = 6.2500"}));
  EXPECT_EQ(page.m_pointX, (std::vector<float>{1, 3}));
  EXPECT_EQ(page.m_pointY, (std::vector<float>{2, 6.25f}));

  page.OnClear();
  EXPECT_EQ(page.PointList()->count(), 0);
  EXPECT_TRUE(page.m_pointX.empty());
  EXPECT_TRUE(page.m_pointY.empty());

  // A number beyond the float range makes no point.
  Add(page, "1e39", "1");
  // The largest float is about 3.4e38, so 1e39 parses as a double but does not fit. The whole pair
  // is refused although its y is good.
  EXPECT_EQ(page.PointList()->count(), 0);
}

TEST_F(FitPage, FitShowsItsLineAndAChangeOfPointsUndoesIt) {
  CRationReportDlg page(rig.context);
  Add(page, "1", "2");
  // One point fixes no line: the state becomes failed, not merely unfitted, and the caption keeps
  // the letters k and b.
  page.OnFit();
  EXPECT_EQ(page.m_fit.state, kFitFailed);
  EXPECT_EQ(page.FitTextLabel()->text(), QStringLiteral("拟合方程：y = kx + b 拟合失败！"));

  // Adding a point drops the earlier verdict at once, before another fit is asked for.
  Add(page, "2", "4");
  EXPECT_EQ(page.m_fit.state, kFitNotFitted);
  EXPECT_EQ(page.FitTextLabel()->text(), kInitialFitText);
  Add(page, "3", "6");
  page.OnFit();
  EXPECT_EQ(page.m_fit.state, kFitFitted);
  EXPECT_EQ(page.FitTextLabel()->text(),
            QStringLiteral("拟合方程：y = 2x + 0 拟合成功！R2 = 1.00"));
  EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("计算方程：y = 2x + 0"));
  EXPECT_FLOAT_EQ(page.m_kc, 2.0f);
  // The live document holds no calibration points: its line stays.
  EXPECT_EQ(rig.live.m_fitK, 0.0f);

  Add(page, "4", "8");
  EXPECT_EQ(page.FitTextLabel()->text(), kInitialFitText);
  EXPECT_EQ(page.CalcTextLabel()->text(), kInitialCalcText);
  // The calculator keeps the last fitted line.
  EXPECT_FLOAT_EQ(page.m_kc, 2.0f);
}

// Two equal points have no spread in x or in y, so a slope would come out as 0 / 0. The page has
// to report a failure instead of printing that quotient.
TEST_F(FitPage, EveryPointAlikeIsAFailedFitNotANumberOfNaN) {
  CRationReportDlg page(rig.context);
  Add(page, "3", "4");
  Add(page, "3", "4");
  page.OnFit();
  EXPECT_EQ(page.FitTextLabel()->text(), QStringLiteral("拟合方程：y = kx + b 拟合失败！"));
  EXPECT_EQ(page.CalcTextLabel()->text(), kInitialCalcText);
}

TEST_F(FitPage, PlotShowsThePointsInRedAndTheLine) {
  CRationReportDlg page(rig.context);
  Add(page, "2", "1");
  Add(page, "2", "5");
  page.OnFit();
  // Points above each other do fix a line, but none of the form y = kx + b. It is named as x = 2
  // and counted as failed, yet it is still drawn.
  EXPECT_EQ(page.FitTextLabel()->text(),
            QStringLiteral("拟合方程：x = 2 拟合失败：数据点不能确定一条直线！R2 = 0.00"));
  const QImage& plot = page.PlotBitmap();
  // Bounds x -3..7 and y 0.8..5.2 over 322 x 360 pixels: the vertical line
  // at x 2 is column 161, the lower point's circle around row 343.
  const auto redNear = [&](QPoint at) {
    // Looks through a small window because the computed centre is not a whole pixel: y 1 lies at
    // (5.2 - 1) / 4.4 * 360 = 343.6.
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -3; dy <= 2; ++dy)
        if (plot.pixelColor(at.x() + dx, at.y() + dy) == QColor(Qt::red)) return true;
    return false;
  };
  EXPECT_TRUE(redNear({161, 343}));
  // The upper point, y 5, lies at (5.2 - 5) / 4.4 * 360 = 16.4.
  EXPECT_TRUE(redNear({161, 16}));
  // Halfway between the points there is no red, so the hits above come from the markers and not
  // from the line.
  EXPECT_FALSE(redNear({161, 180}));
  EXPECT_EQ(plot.pixelColor(161, 100), QColor(Qt::black));
  // Row 0 lies above the upper point, so the line runs to the edge of the plot and does not end at
  // its points.
  EXPECT_EQ(plot.pixelColor(161, 0), QColor(Qt::black));
  EXPECT_EQ(plot.pixelColor(100, 100), QColor(Qt::white));

  // Unfitted again: the points stay, the line goes.
  Add(page, "4", "3");
  EXPECT_EQ(page.PlotBitmap().pixelColor(161, 100), QColor(Qt::white));
}

TEST_F(FitPage, CalculatorWorksOnTheFittedLine) {
  CRationReportDlg page(rig.context);
  Add(page, "0", "1");
  Add(page, "1", "3");
  page.OnFit();
  // The points (0, 1) and (1, 3) give k = 2 and b = 1. So x = 2 gives 2 * 2 + 1 = 5, and y = 11
  // gives back (11 - 1) / 2 = 5.
  page.XcEdit()->setText(QStringLiteral("2"));
  page.OnCalcY();
  EXPECT_EQ(page.YcEdit()->text(), QStringLiteral("5"));
  page.YcEdit()->setText(QStringLiteral("11"));
  page.OnCalcX();
  EXPECT_EQ(page.XcEdit()->text(), QStringLiteral("5"));

  // On a line of slope 0 "计算 x" changes nothing.
  page.OnClear();
  Add(page, "0", "4");
  Add(page, "1", "4");
  page.OnFit();
  EXPECT_EQ(page.m_kc, 0.0f);
  page.XcEdit()->setText(QStringLiteral("7"));
  page.YcEdit()->setText(QStringLiteral("9"));
  // Solving for x would divide by the slope 0, so both fields must keep their texts.
  page.OnCalcX();
  EXPECT_EQ(page.XcEdit()->text(), QStringLiteral("7"));
  EXPECT_EQ(page.YcEdit()->text(), QStringLiteral("9"));
  // The other direction still works: 0 * 7 + 4 = 4 replaces the 9.
  page.OnCalcY();
  EXPECT_EQ(page.YcEdit()->text(), QStringLiteral("4"));
}

TEST_F(FitPage, ReadModeEnablesOpenAndUsesTheLineOfTheFile) {
  PutFile(Path("line.eqt"), EncodeEquation({2.5f, -1.0f}));
  CRationReportDlg page(rig.context);
  // Open waits for the read mode.
  rig.prompts.files.push_back(Path("line.eqt"));
  page.OnOpen();
  // The queued name is still there, so OnOpen returned without asking for a file.
  EXPECT_EQ(rig.prompts.files.size(), 1u);
  rig.prompts.files.clear();

  SelectMode(page, CRationReportDlg::kLoadedLine);
  EXPECT_TRUE(page.OpenButton()->isEnabled());
  EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("请打开文件读取！"));
  rig.prompts.files.push_back(Path("line.eqt"));
  page.OnOpen();
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("方程文件(*.eqt)|*.eqt||"));
  // A negative intercept brings its own sign, while zero or a positive one is written after a plus
  // sign.
  EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("计算方程：y = 2.5x -1"));
  page.XcEdit()->setText(QStringLiteral("2"));
  page.OnCalcY();
  EXPECT_EQ(page.YcEdit()->text(), QStringLiteral("4"));
  // Points and fits go on without touching the line read.
  Add(page, "0", "0");
  Add(page, "1", "1");
  // The fit is kept in m_fit even in read mode; only the calculator's line and caption stay with
  // the file.
  page.OnFit();
  EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("计算方程：y = 2.5x -1"));
  EXPECT_FLOAT_EQ(page.m_kc, 2.5f);

  SelectMode(page, CRationReportDlg::kFittedLine);
  EXPECT_FALSE(page.OpenButton()->isEnabled());
  // Going back to the fitted mode takes up the fit made meanwhile: (0, 0) and (1, 1) give k = 1
  // and b = 0.
  EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("计算方程：y = 1x + 0"));
  EXPECT_FLOAT_EQ(page.m_kc, 1.0f);
}

TEST_F(FitPage, BadEquationFileKeepsTheLineHeld) {
  PutFile(Path("line.eqt"), EncodeEquation({2.5f, -1.0f}));
  // Four bytes are too few for the two numbers of a line, and missing.eqt in the loop below is
  // never written. All three bad names must end in the same message.
  PutFile(Path("short.eqt"), Hex("00002040"));
  PutFile(Path("nan.eqt"), Hex("0000c07f000080bf"));
  CRationReportDlg page(rig.context);
  SelectMode(page, CRationReportDlg::kLoadedLine);
  rig.prompts.files.push_back(Path("line.eqt"));
  page.OnOpen();
  for (const char* bad : {"short.eqt", "nan.eqt", "missing.eqt"}) {
    SCOPED_TRACE(bad);
    // Emptied in each round, so that the count of one below speaks for this file alone.
    rig.prompts.shown.clear();
    rig.prompts.files.push_back(Path(bad));
    page.OnOpen();
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("打开失败！"));
    EXPECT_EQ(rig.prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_FLOAT_EQ(page.m_kc, 2.5f);
    EXPECT_FLOAT_EQ(page.m_bc, -1.0f);
    EXPECT_EQ(page.CalcTextLabel()->text(), QStringLiteral("计算方程：y = 2.5x -1"));
  }

  // More than a line: the line is what could be read, and the file is called damaged.
  rig.prompts.shown.clear();
  PutFile(Path("long.eqt"), EncodeEquation({3.0f, 1.0f}) + "more");
  rig.prompts.files.push_back(Path("long.eqt"));
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::TrailingBytes));
  EXPECT_FLOAT_EQ(page.m_kc, 3.0f);
}

TEST_F(FitPage, SaveWritesTheFittedLine) {
  CRationReportDlg page(rig.context);
  Add(page, "1", "3");
  Add(page, "3", "7");
  page.OnFit();
  rig.prompts.files.push_back(Path("equation1.eqt"));
  page.OnSave();
  EXPECT_EQ(rig.prompts.lastProposedName, QStringLiteral("equation1"));
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("方程文件(*.eqt)|*.eqt||"));
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());
  EquationLine saved;
  ASSERT_TRUE(DecodeEquation(FileBytes(Path("equation1.eqt")), saved));
  EXPECT_EQ(FileBytes(Path("equation1.eqt")).size(), kEquationFileSize);
  // The file holds the very floats of the fit, so they compare exactly. The expected 2 and 1 are
  // results of arithmetic and get a tolerance.
  EXPECT_EQ(saved, (EquationLine{page.m_fit.k, page.m_fit.b}));
  EXPECT_FLOAT_EQ(saved.k, 2.0f);
  EXPECT_FLOAT_EQ(saved.b, 1.0f);
  EXPECT_TRUE(rig.prompts.shown.empty());

  // Saving does not create the folders on the way; it reports the failure.
  rig.prompts.files.push_back(Path("no/such/folder/e.eqt"));
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
}

// A cut button marks one field as pending, sets m_cutToFit on the document and calls beginFitCut.
// The value arrives later through TakeCutValue, which fills the pending field once and clears the
// mark.
TEST_F(FitPage, CutOnTheChartFillsThePendingField) {
  int cuts = 0;
  rig.context.beginFitCut = [&] { ++cuts; };
  CRationReportDlg page(rig.context);
  // The text is more than a number, so rewriting the field from a parsed value would show.
  page.YEdit()->setText(QStringLiteral("0.5 typed"));
  page.CutXButton()->click();
  EXPECT_TRUE(page.m_pendingX);
  EXPECT_FALSE(page.m_pendingY);
  EXPECT_EQ(rig.live.m_cutToFit, 1);
  EXPECT_EQ(cuts, 1);

  page.TakeCutValue(1234);
  EXPECT_FALSE(page.m_pendingX);
  EXPECT_EQ(page.m_x, 1234.0f);
  EXPECT_EQ(page.XEdit()->text(), QStringLiteral("1234"));
  // The other field keeps what was typed.
  EXPECT_EQ(page.YEdit()->text(), QStringLiteral("0.5 typed"));
  // A later cut with nothing pending fills nothing.
  page.TakeCutValue(99);
  EXPECT_EQ(page.XEdit()->text(), QStringLiteral("1234"));

  page.OnCutY();
  // Withdraws the request for y, so the 7 that follows finds no field waiting.
  page.CancelCut();
  page.TakeCutValue(7);
  EXPECT_EQ(page.YEdit()->text(), QStringLiteral("0.5 typed"));

  // On the comparison page there is no chart to cut on.
  rig.active = nullptr;
  // Zeroed first, so that a flag left over from the earlier cuts cannot pass for a new one.
  rig.live.m_cutToFit = 0;
  page.OnCutX();
  EXPECT_FALSE(page.m_pendingX);
  EXPECT_EQ(rig.live.m_cutToFit, 0);
  // The clicked x and the cancelled y make two; the refused x added none.
  EXPECT_EQ(cuts, 2);
}

TEST_F(FitPage, TakesTheOpenedDocumentsPointsAndFitsItsLine) {
  CKIVDoc opened;
  opened.m_calX = {1, 2, 3};
  opened.m_calY = {3, 5, 7};
  // A marker that differs from the slope 2 of these points: it survives construction, so taking
  // over the points does not yet fit them.
  opened.m_fitK = 9.0f;
  rig.active = &opened;
  CRationReportDlg page(rig.context);
  EXPECT_EQ(opened.m_calLoaded, 1);
  EXPECT_EQ(ListOf(page), (QStringList{"x = 1.0000, y = 3.0000", "x = 2.0000, y = 5.0000",
                                       "x = 3.0000, y = 7.0000"}));
  EXPECT_EQ(page.m_fit.state, kFitNotFitted);
  EXPECT_EQ(opened.m_fitK, 9.0f);
  page.OnFit();
  EXPECT_FLOAT_EQ(opened.m_fitK, 2.0f);
  EXPECT_FLOAT_EQ(opened.m_fitB, 1.0f);

  // One wild point leaves no line: the page says so and the document keeps
  // the line its concentration curve follows.
  page.OnClear();
  Add(page, "1", "100");
  Add(page, "2", "210");
  Add(page, "3", "290");
  page.OnFit();
  EXPECT_TRUE(page.FitTextLabel()->text().endsWith(QStringLiteral(" 拟合成功！R2 = 0.99")));
  const float k = opened.m_fitK;
  // The products of the deviations sum to 190, the squares to 2 in x and 18200 in y. Minimising
  // vertical distances would give 190 / 2 = 95, so the expected slope is not that of an ordinary
  // regression of y on x. R2 is 190 * 190 / (2 * 18200) = 0.99.
  EXPECT_NEAR(k, 95.789f, 1e-3f);
  Add(page, "4", "5");
  page.OnFit();
  // The fourth point turns the sums into -102.5, 5 and 46718.75, so R2 falls to about 0.045.
  EXPECT_TRUE(page.FitTextLabel()->text().endsWith(
      QStringLiteral(" 拟合失败：数据点不能确定一条直线！R2 = 0.04")));
  EXPECT_EQ(opened.m_fitK, k);

  // A document without points is not held by the page.
  CKIVDoc empty;
  // Set beforehand, so that the 0 below can only come from building the page.
  empty.m_calLoaded = 1;
  rig.active = &empty;
  CRationReportDlg other(rig.context);
  EXPECT_EQ(empty.m_calLoaded, 0);
}

}  // namespace
