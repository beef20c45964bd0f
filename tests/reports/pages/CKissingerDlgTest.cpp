/*
 * Checks the dialog in two ways: built directly from a hand-written fit result, so the labels,
 * table and plot can be compared with known numbers, and through the static Open, which is given a
 * document of synthetic temperature ramps and fits them itself. The first way fixes text and pixel
 * positions without depending on the fit. The second covers the choice between a modeless window
 * and a notice when the curves do not qualify.
 */
#include "CKissingerDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <vector>

#include "CCompareDoc.h"
#include "ScriptedPrompts.h"

namespace {

// Three points on ln(β/Tm²) = 8 − 10000 / Tm but the middle one, 0.05 high.
KissingerResult Fitted() {
  KissingerResult r;
  r.ok = true;
  r.slope = -10000;
  r.intercept = 8;
  // Matches the slope: 10000 K × 8.31446 J/(mol·K) is 83.1446 kJ/mol. Nothing is fitted here, so
  // these values have to agree with each other by hand.
  r.activationEnergy = 83.1446;
  r.standardError = 0.4561;
  r.rSquared = 0.998765;
  const char* names[] = {"5℃/min", "10℃/min", "20℃/min"};
  const double xs[] = {0.00180, 0.00174, 0.00168};
  for (int k = 0; k < 3; ++k) {
    KissingerPoint p;
    p.curve = k;
    p.name = QString::fromUtf8(names[k]);
    p.rate = 5.0 * (1 << k);
    p.tmCelsius = 1 / xs[k] - kKelvinOffset;
    p.x = xs[k];
    p.y = 8 - 10000 * xs[k] + (k == 1 ? 0.05 : 0);
    r.points.push_back(p);
  }
  return r;
}

// Ramps at 5, 10 and 20 ℃/min, marked at the given Tm.
CCompareDoc Runs(std::vector<float> tms) {
  CCompareDoc doc;
  for (std::size_t k = 0; k < tms.size(); ++k) {
    const double beta = 5.0 * (1 << k);
    std::vector<float> temp;
    for (int i = 0; 100 + beta / 300 * i < 350; ++i)
      temp.push_back(static_cast<float>(100 + beta / 300 * i));
    doc.m_curveTemp.push_back(temp);
    doc.m_curveVolt.emplace_back(temp.size(), 0);
    doc.m_curveName.push_back(QStringLiteral("%1℃/min").arg(beta));
    doc.m_curveColor.push_back(0);
    // A curve's list starts with its index, and its marked Tm follows.
    doc.m_tmLists.push_back({static_cast<float>(k), tms[k]});
    doc.m_tmPos.push_back({QPoint()});
  }
  return doc;
}

TEST(CKissingerDlgTest, ShowsTheEnergyTheFitAndEachCurve) {
  CKissingerDlg dialog(Fitted());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kissinger 分析"));
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.EnergyLabel()->text(), QStringLiteral("活化能 Ea = 83.14 ± 0.46 kJ/mol"));
  EXPECT_EQ(dialog.FitLabel()->text(), QStringLiteral("R² = 0.9988（3 条曲线）"));
  const QTableWidget& table = *dialog.PointTable();
  ASSERT_EQ(table.rowCount(), 3);
  ASSERT_EQ(table.columnCount(), 5);
  EXPECT_EQ(table.horizontalHeaderItem(1)->text(), QStringLiteral("β(℃/min)"));
  // The middle point traced: 1 / 0.00174 is 574.7 K or 301.6 ℃, x is shown times 1000, and y is 8
  // − 17.4 + 0.05 = −9.35.
  const QStringList row1 = {QStringLiteral("10℃/min"), "10.00", "301.6", "1.7400", "-9.3500"};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(table.item(1, col)->text(), row1[col]) << col;
}

TEST(CKissingerDlgTest, PlotsThePointsAndTheLineInsideThePlot) {
  CKissingerDlg dialog(Fitted());
  const QImage& plot = dialog.PlotImage();
  ASSERT_EQ(plot.size(), CKissingerDlg::kPlotSize);
  // The image less its margins: 60 left, 14 top and right, 40 below, which leaves 286 by 186
  // pixels.
  const QRectF inside(60, 14, 360 - 60 - 14, 240 - 14 - 40);
  for (const KissingerPoint& p : dialog.Result().points) {
    const QPointF at = dialog.PlotPosition(p.x, p.y);
    EXPECT_TRUE(inside.contains(at)) << p.name.toStdString();
    EXPECT_EQ(plot.pixel(at.toPoint()), CKissingerDlg::kPointColor) << p.name.toStdString();
  }
  // Halfway between the outer points the line runs, clear of the middle one.
  const double x = 0.00177;
  const QPoint onLine = dialog.PlotPosition(x, 8 - 10000 * x).toPoint();
  EXPECT_GT(qRed(plot.pixel(onLine)), 180);  // drawn smooth, so near the colour
  EXPECT_LT(qGreen(plot.pixel(onLine)), 120);
  // Lower 1 / Tm lies left, lower ln(β/Tm²) lower down.
  EXPECT_LT(dialog.PlotPosition(0.0017, -9).x(), dialog.PlotPosition(0.0018, -9).x());
  EXPECT_GT(dialog.PlotPosition(0.0017, -10).y(), dialog.PlotPosition(0.0017, -9).y());
}

TEST(CKissingerDlgTest, OpensModelessForQualifyingCurves) {
  ScriptedPrompts prompts;
  const CCompareDoc doc = Runs({283, 303, 324});
  // The dialog deletes itself when closed, hence the QPointer. This test never closes it, so it
  // deletes the dialog at the end.
  QPointer<CKissingerDlg> dialog = CKissingerDlg::Open(doc, prompts, nullptr);
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_NEAR(dialog->Result().activationEnergy, 83, 1);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  delete dialog.data();
}

TEST(CKissingerDlgTest, TellsWhyCurvesDoNotQualifyAndOpensNothing) {
  ScriptedPrompts prompts;
  // Two curves are one short of the minimum, so the caller gets a null pointer and the user one
  // notice.
  const CCompareDoc doc = Runs({283, 303});
  EXPECT_EQ(CKissingerDlg::Open(doc, prompts, nullptr), nullptr);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Kissinger 分析需要至少三条曲线！"));
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
}

}  // namespace
