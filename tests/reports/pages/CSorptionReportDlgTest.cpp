/*
 * Checks the page that turns pulse calibration, residual peak and metal figures into adsorbed
 * volume, amount, dispersion, surface area and particle size, and saves the result as a report
 * file or PDF. Building the page copies the cut curve and computes once from the active document;
 * edits of the input fields, a new metal and a changed sample weight on the timer compute again.
 * Amount and dispersion are also written back to the document. Opening a report instead shows the
 * stored results without recomputing them, so several tests guard the line between values read and
 * values computed. The document must be prepared before the page is built.
 */
#include "CSorptionReportDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>

#include "PageRig.h"
#include "ReportPlotFrame.h"
#include "TimerIds.h"

namespace {
// Both ends count for the area, so the peak has 30 samples. The page's curve leaves out the end
// and has 29.
constexpr int kCutStart = 10;
constexpr int kCutEnd = 39;

// A calibrated document with a residual peak cut on it, weighing 0.1 g.
void Calibrate(CKIVDoc& doc) {
  doc.m_stdPeakArea = 1000;
  doc.m_stdPeakVolume = 0.5f;
  doc.m_sampleWeight = 0.1f;
  doc.m_voltage.assign(60, 0);
  // 50 and 150 mV in turn: an area of 3000, and a curve that shows.
  for (int i = kCutStart; i <= kCutEnd; ++i) doc.m_voltage[i] = i % 2 ? 150000 : 50000;
  doc.m_temperature.assign(60, 25.0f);
  doc.m_cutStart = kCutStart;
  doc.m_cutEnd = kCutEnd;
}

// Returns an empty path when the file cannot be written completely. The file closes on return, so
// its bytes are on disk before a page opens it.
QString Fixture(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QString::fromUtf8(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// Compares with the corner pixel, so the background may have any colour. An image without pixels
// counts as background as well.
bool AllBackground(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != image.pixel(0, 0)) return false;
  return true;
}

class CSorptionReportDlgTest : public ::testing::Test {
 protected:
  // The document is filled before a test body builds its page, since the page computes from it
  // during construction.
  CSorptionReportDlgTest() {
    Calibrate(rig.live);
    rig.live.m_dataFolder = dir.path();
  }
  QTemporaryDir dir;
  PageRig rig;
};
}  // namespace

TEST_F(CSorptionReportDlgTest, WorkedPlatinumExampleThroughThePage) {
  CSorptionReportDlg page(rig.context);
  // Building the page stores the area: 15 samples of 50 mV and 15 of 150 mV make 750 + 2250 =
  // 3000.
  EXPECT_EQ(rig.live.m_peakArea, 3000);
  EXPECT_EQ(page.ResidualAreaEdit()->text(), QStringLiteral("3000"));
  // One pulse leaves less than the residual peak: a negative adsorbed volume.
  EXPECT_FLOAT_EQ(page.m_adsorbedVolume, -1.0f);

  // Five pulses of 0.5 ml are 2.5 ml. The residual peak stands for 3000 / 1000 * 0.5 = 1.5 ml, so
  // 1 ml was adsorbed, and 1 / 0.1 g = 10 ml/g.
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  EXPECT_FLOAT_EQ(page.m_residualVolume, 1.5f);
  EXPECT_FLOAT_EQ(page.m_adsorbedVolume, 1.0f);
  EXPECT_FLOAT_EQ(page.m_amountMl, 10.0f);
  // 10 ml/g divided by the molar volume 22.414 ml/mmol.
  EXPECT_NEAR(page.m_amountMmol, 0.44615f, 1e-5);
  // 0.44615 mmol/g * 195.08 g/mol / 1000 = 0.0870, times the stoichiometry 0.6667 = 0.058, with a
  // mass fraction of 1.
  EXPECT_NEAR(page.m_dispersion, 0.058f, 5e-4);
  // 0.44615e-3 mol/g * 6.02e23 * 0.089e-18 m2 = 23.9 m2/g, times 0.6667 = 15.94.
  EXPECT_NEAR(page.m_surfaceArea, 15.94f, 0.005);
  // 50000 / (21.45 * 15.94) = 146.3 Å; the factor 50000 is a shape factor of 5 together with the
  // change of units.
  EXPECT_NEAR(page.m_particleSize, 146.3f, 0.05);
  // Exact equality is right here: the document gets the same floats the page holds.
  EXPECT_EQ(rig.live.m_resultAmount, page.m_amountMmol);
  EXPECT_EQ(rig.live.m_dispersion, page.m_dispersion);
  EXPECT_EQ(page.AdsorbedVolumeEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(page.AmountMmolEdit()->text(), QString::number(page.m_amountMmol, 'g', 6));
  EXPECT_EQ(page.DispersionEdit()->text(), QString::number(page.m_dispersion, 'g', 6));
  // The curve is the page's own copy of the cut, signal only.
  EXPECT_EQ(page.m_curve.Size(), kCutEnd - kCutStart);
  // Without temperatures the plot has the signal alone, although the document does hold a
  // temperature for each sample.
  EXPECT_TRUE(page.m_curve.temperature.empty());
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_FALSE(AllBackground(page.PlotFrame()->Bitmap()));
  EXPECT_TRUE(page.RefreshTimerActive());
}

// Ties each caption to its edit by the shared top coordinate, so a caption placed in another row
// fails even if its wording is right. The inputs can be typed into; what comes from the document
// or is computed is read-only.
TEST_F(CSorptionReportDlgTest, FieldsCaptionsEditabilityAndInitialValues) {
  CSorptionReportDlg page(rig.context);
  struct Field {
    const char* caption;
    QLineEdit* edit;
    bool editable;
    const char* initial;
  };
  const Field fields[] = {
      {"样品名称：", page.SampleNameEdit(), true, ""},
      {"检测员：", page.OperatorEdit(), true, ""},
      {"滴定温度[℃]：", page.TemperatureEdit(), true, "0"},
      {"样品重量[ g ]：", page.WeightEdit(), false, "0.100000"},
      {"金属密度[g/ml]：", page.DensityEdit(), true, "21.45"},
      {"平均粒径[Å]：", page.ParticleSizeEdit(), false, "0"},
      {"吸附量[ml/g]：", page.AmountMlEdit(), false, "-10"},
      {"脉冲峰面积：", page.StdPeakAreaEdit(), false, "1000"},
      {"脉冲峰体积[ml]：", page.StdPeakVolumeEdit(), false, "0.5"},
      {"脉冲峰数量：", page.PulseCountEdit(), true, "1"},
      {"剩余峰面积：", page.ResidualAreaEdit(), false, "3000"},
      {"剩余体积[ml]：", page.ResidualVolumeEdit(), false, "1.5"},
      {"吸附体积[ml]：", page.AdsorbedVolumeEdit(), false, "-1"},
      {"原子质量[g/mol]：", page.AtomicMassEdit(), true, "195.080"},
      {"原子截面积[nm2]：", page.CrossSectionEdit(), true, "0.089"},
      {"质量分数：", page.MassFractionEdit(), true, "1"},
      {"化学计量系数：", page.StoichiometryEdit(), true, "0.6667"},
  };
  const auto labels = page.Body()->findChildren<QLabel*>();
  for (const Field& f : fields) {
    const QString caption = QString::fromUtf8(f.caption);
    const auto label =
        std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == caption; });
    // Stops the test here, because the next line would dereference the end iterator.
    ASSERT_NE(label, labels.end()) << f.caption;
    EXPECT_EQ((*label)->y(), f.edit->y()) << f.caption;
    EXPECT_EQ(f.edit->isReadOnly(), !f.editable) << f.caption;
    EXPECT_EQ(f.edit->text(), QString::fromUtf8(f.initial)) << f.caption;
  }
  // A negative adsorbed volume gives negative D and S, hence no particle size.
  EXPECT_LT(page.m_dispersion, 0.0f);
  EXPECT_TRUE(page.DispersionEdit()->isReadOnly());
  EXPECT_TRUE(page.SurfaceAreaEdit()->isReadOnly());
  EXPECT_TRUE(page.AmountMmolEdit()->isReadOnly());

  ASSERT_EQ(page.MetalCombo()->count(), 4);
  EXPECT_EQ(page.MetalCombo()->currentIndex(), 0);
  EXPECT_EQ(page.MetalCombo()->itemText(0), QStringLiteral("铂"));
  EXPECT_EQ(page.MetalCombo()->itemText(3), QStringLiteral("镍"));
  EXPECT_EQ(page.PlotFrame()->pos(), QPoint(11, 11));
  EXPECT_EQ(page.PlotFrame()->size(), QSize(645, 362));
  EXPECT_EQ(page.OpenButton()->pos(), QPoint(509, 790));
  EXPECT_EQ(page.SaveButton()->pos(), QPoint(589, 790));
}

// The results are computed in steps, and a step whose input is missing or not positive leaves its
// fields and the document's copy as they were. Later steps may still run on what is shown. Each
// case removes one input, and its flags say which results have to change.
TEST_F(CSorptionReportDlgTest, SkippedStepsLeaveTheirFields) {
  struct Case {
    const char* name;
    std::function<void(CSorptionReportDlg&)> change;
    // In the order of computation: both volumes, both amounts, dispersion, surface area, particle
    // size.
    bool volumes, amounts, dispersion, surface, size;
  };
  const Case cases[] = {
      {"no calibration area", [](auto& p) { p.m_stdPeakArea = 0; }, false, false, false, false,
       false},
      {"no calibration volume", [](auto& p) { p.m_stdPeakVolume = 0; }, false, false, false, false,
       false},
      {"no pulses", [](auto& p) { p.m_pulseCount = "0x"; }, false, false, false, false, false},
      {"no residual peak", [](auto& p) { p.m_residualArea = -1; }, false, false, false, false,
       false},
      {"no weight", [](auto& p) { p.m_weight = "0"; }, true, false, false, false, false},
      {"no mass fraction", [](auto& p) { p.m_massFraction = "abc"; }, true, true, false, false,
       false},
      // The size then comes from the surface area shown.
      {"no stoichiometry", [](auto& p) { p.m_stoichiometry = "0"; }, true, true, false, false,
       true},
      {"no atomic mass", [](auto& p) { p.m_atomicMass = ""; }, true, true, false, true, true},
      // The particle size then comes from the surface area shown.
      {"no cross-section", [](auto& p) { p.m_crossSection = "-1"; }, true, true, true, false, true},
      {"no density", [](auto& p) { p.m_density = "0"; }, true, true, true, true, false},
  };
  // A marker none of the results equals. With all inputs they are 1.5, 1, 10, 0.446, 0.058, 15.94
  // and 146.3, and a size taken from the old surface area is 50000 / (21.45 * 7) = 333.
  constexpr float kOld = 7.0f;
  for (const Case& c : cases) {
    rig.live.m_resultAmount = kOld;
    rig.live.m_dispersion = kOld;
    CSorptionReportDlg page(rig.context);
    // Sets the member and not the edit field, so no recomputation runs before the markers are in
    // place.
    page.m_pulseCount = QStringLiteral("5");
    c.change(page);
    for (float* result :
         {&page.m_residualVolume, &page.m_adsorbedVolume, &page.m_amountMl, &page.m_amountMmol,
          &page.m_dispersion, &page.m_surfaceArea, &page.m_particleSize})
      *result = kOld;
    // Set again because building the page already computed once and wrote to the document.
    rig.live.m_resultAmount = kOld;
    rig.live.m_dispersion = kOld;
    page.ComputeResults();
    EXPECT_EQ(page.m_adsorbedVolume != kOld, c.volumes) << c.name;
    // Both volumes belong to one step, so they change together or not at all.
    EXPECT_EQ(page.m_residualVolume != kOld, c.volumes) << c.name;
    EXPECT_EQ(page.m_amountMmol != kOld, c.amounts) << c.name;
    EXPECT_EQ(rig.live.m_resultAmount != kOld, c.amounts) << c.name;
    EXPECT_EQ(page.m_dispersion != kOld, c.dispersion) << c.name;
    EXPECT_EQ(rig.live.m_dispersion != kOld, c.dispersion) << c.name;
    EXPECT_EQ(page.m_surfaceArea != kOld, c.surface) << c.name;
    EXPECT_EQ(page.m_particleSize != kOld, c.size) << c.name;
  }
}

TEST_F(CSorptionReportDlgTest, ChoosingAMetalOverwritesTypedFigures) {
  CSorptionReportDlg page(rig.context);
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  page.AtomicMassEdit()->setText(QStringLiteral("100"));
  page.CrossSectionEdit()->setText(QStringLiteral("0.5"));
  page.DensityEdit()->setText(QStringLiteral("3"));
  // Kept so the test can see that choosing the metal also recomputes and does not just replace
  // texts.
  const float typedDispersion = page.m_dispersion;

  // A metal brings three figures: atomic mass, cross-section and density. They replace whatever
  // was typed into those fields.
  page.MetalCombo()->setCurrentIndex(1);
  EXPECT_EQ(page.AtomicMassEdit()->text(), QStringLiteral("106.420"));
  EXPECT_EQ(page.CrossSectionEdit()->text(), QStringLiteral("0.084"));
  EXPECT_EQ(page.DensityEdit()->text(), QStringLiteral("12.02"));
  EXPECT_NE(page.m_dispersion, typedDispersion);
  EXPECT_EQ(rig.live.m_dispersion, page.m_dispersion);
  // Typed fields other than the metal's stay as typed.
  EXPECT_EQ(page.PulseCountEdit()->text(), QStringLiteral("5"));

  page.MetalCombo()->setCurrentIndex(3);
  EXPECT_EQ(page.AtomicMassEdit()->text(), QStringLiteral("58.690"));
  EXPECT_EQ(page.DensityEdit()->text(), QStringLiteral("8.9"));
}

TEST_F(CSorptionReportDlgTest, EditingAFieldRecomputesWithoutTouchingItsText) {
  CSorptionReportDlg page(rig.context);
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  // The number at the start of the text counts and the rest is ignored. Writing the parsed value
  // back would lose the note and move the cursor while someone types.
  page.MassFractionEdit()->setText(QStringLiteral("0.5 (ICP)"));
  EXPECT_EQ(page.MassFractionEdit()->text(), QStringLiteral("0.5 (ICP)"));
  // Half the metal doubles the dispersion: 0.058 / 0.5 = 0.116.
  EXPECT_NEAR(page.m_dispersion, 0.116f, 1e-3);
  page.StoichiometryEdit()->setText(QStringLiteral("1"));
  // Without the factor 0.6667 it is 0.0870 / 0.5 = 0.174.
  EXPECT_NEAR(page.m_dispersion, 0.174f, 1e-3);
}

TEST_F(CSorptionReportDlgTest, TimerBringsANewSampleWeight) {
  CSorptionReportDlg page(rig.context);
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  page.SampleNameEdit()->setText(QStringLiteral("typed"));
  rig.live.m_sampleWeight = 0.2f;
  // Called directly, so the test needs no event loop and no waiting. The new weight gives 1 ml /
  // 0.2 g = 5 ml/g.
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.200000"));
  EXPECT_FLOAT_EQ(page.m_amountMl, 5.0f);
  EXPECT_EQ(page.AmountMlEdit()->text(), QStringLiteral("5"));
  // The tick refreshes the weight and the results but must not bring back old input texts.
  EXPECT_EQ(page.m_sampleName, QStringLiteral("typed"));

  // On the comparison page nothing changes.
  rig.live.m_sampleWeight = 0.4f;
  // The page looks up the active document at each tick, so the 0.4 waiting in the live one is not
  // seen.
  rig.active = nullptr;
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.200000"));
}

// The field shows six decimals, here 0.123457, which as a number is not 0.1234567. A plain
// comparison of the two would find a new weight on each tick and recompute without end.
TEST_F(CSorptionReportDlgTest, WeightWithMoreDecimalsThanShownIsWrittenOnce) {
  rig.live.m_sampleWeight = 0.1234567f;
  CSorptionReportDlg page(rig.context);
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  page.m_amountMl = 1.0f;  // a recompute would overwrite it
  page.OnTimer(timer_id::kDialogRepaint);
  // The planted value survived, so the tick computed nothing.
  EXPECT_EQ(page.m_amountMl, 1.0f);
}

TEST_F(CSorptionReportDlgTest, NoRangeMeansEmptyPlotAndNoSave) {
  // The end now lies before the start at 10, so there is no range to cut out.
  rig.live.m_cutEnd = 0;
  CSorptionReportDlg page(rig.context);
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  EXPECT_TRUE(page.OpenButton()->isEnabled());
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_TRUE(AllBackground(page.PlotFrame()->Bitmap()));
  // An area of -1 stands for no peak. The volume steps are skipped for it, so the adsorbed volume
  // keeps its initial 0.
  EXPECT_EQ(rig.live.m_peakArea, -1);
  EXPECT_EQ(page.ResidualAreaEdit()->text(), QStringLiteral("-1"));
  EXPECT_EQ(page.AdsorbedVolumeEdit()->text(), QStringLiteral("0"));
}

TEST_F(CSorptionReportDlgTest, OpensAReportFileAndEnablesSave) {
  // Without a cut the page starts with saving disabled and no curve, so what appears afterwards
  // comes from the file.
  rig.live.m_cutEnd = 0;
  CSorptionReportDlg page(rig.context);
  PulseReportFile report;
  report.voltages = {0, 1500, 3000, 1500, 0};
  report.sampleName = QStringLiteral("铂/氧化铝");
  report.weight = QStringLiteral("0.1");
  report.pulseCount = QStringLiteral("8");
  report.atomicMass = QStringLiteral("195.08");
  // Not what these inputs would give, so a recomputation after opening would replace it and be
  // noticed.
  report.dispersion = 0.25f;
  report.surfaceArea = 61.0f;
  rig.prompts.files = {Fixture(dir, "a.rept", EncodePulseReport(report))};
  page.OnOpen();

  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("报告文件(*.rept)|*.rept||"));
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  // The curve in the file replaces the page's own and is enough to enable saving.
  EXPECT_EQ(page.m_curve.voltage, report.voltages);
  EXPECT_FALSE(AllBackground(page.PlotFrame()->Bitmap()));
  EXPECT_EQ(page.SampleNameEdit()->text(), report.sampleName);
  EXPECT_EQ(page.PulseCountEdit()->text(), QStringLiteral("8"));
  EXPECT_EQ(page.DispersionEdit()->text(), QStringLiteral("0.25"));
  EXPECT_EQ(page.SurfaceAreaEdit()->text(), QStringLiteral("61"));
  // The density is not in the file; the results stay as read, and the
  // file's weight equals the document's, so the timer leaves them.
  EXPECT_EQ(page.DensityEdit()->text(), QStringLiteral("21.45"));
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.m_dispersion, 0.25f);
  // The text stays 0.1 and is not rewritten as 0.100000. The weights therefore cannot be compared
  // as bare texts, just as the test above rules out bare numbers.
  EXPECT_EQ(page.WeightEdit()->text(), QStringLiteral("0.1"));
}

TEST_F(CSorptionReportDlgTest, ShortOrGarbageFilesOpenWithoutHarm) {
  CSorptionReportDlg page(rig.context);
  // Typed texts show which fields a damaged file reaches: the sample name comes directly after the
  // curve, the operator later.
  page.SampleNameEdit()->setText(QStringLiteral("typed"));
  page.OperatorEdit()->setText(QStringLiteral("kept"));
  // A count far beyond the file, then two samples: the curve is cut to them,
  // the string where reading stopped is emptied, and every later field keeps
  // what the page showed.
  const QByteArray huge = QByteArray::fromHex(
      "ffffff7f"
      "10270000"
      "204e0000");
  rig.prompts.files = {Fixture(dir, "huge.rept", huge)};
  page.OnOpen();
  EXPECT_EQ(page.m_curve.voltage, (std::vector<std::int32_t>{10000, 20000}));
  EXPECT_EQ(page.SampleNameEdit()->text(), QString());
  EXPECT_EQ(page.OperatorEdit()->text(), QStringLiteral("kept"));
  EXPECT_EQ(page.ResidualAreaEdit()->text(), QStringLiteral("3000"));
  // Two samples were read, yet a damaged report does not enable saving.
  EXPECT_FALSE(page.SaveButton()->isEnabled());

  // Two bytes are too few even for the count at the start, so the curve ends up empty.
  rig.prompts.files = {Fixture(dir, "short.rept", QByteArray::fromHex("0200"))};
  page.OnOpen();
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_EQ(page.OperatorEdit()->text(), QStringLiteral("kept"));

  rig.prompts.files = {Fixture(dir, "negative.rept",
                               QByteArray::fromHex("f6ffffff"
                                                   "01000000"))};
  page.OnOpen();
  EXPECT_TRUE(page.m_curve.Empty());
  // The record was not emptied between the files, so the three notices stand in the order of
  // opening.
  ASSERT_EQ(rig.prompts.shown.size(), 3u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::CountBeyondEnd));
  EXPECT_EQ(rig.prompts.shown[1].text, DamagedNotice(FileDamage::CutShort));
  EXPECT_EQ(rig.prompts.shown[2].text, DamagedNotice(FileDamage::NegativeCount));
  // Choosing a metal is a change of the user's: the report may be saved.
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  // The key goes through the combo box as a user's would. Saving is allowed again although the
  // curve is still empty.
  PressKey(page.MetalCombo(), Qt::Key_Down);
  EXPECT_TRUE(page.SaveButton()->isEnabled());
}

TEST_F(CSorptionReportDlgTest, MissingFileSaysOpenFailedAndLeavesThePage) {
  CSorptionReportDlg page(rig.context);
  // A copy taken before the attempt: a file that cannot be opened must leave the page as it was,
  // unlike a damaged one, which replaces the curve.
  const std::vector<std::int32_t> curve = page.m_curve.voltage;
  rig.prompts.files = {dir.filePath(QStringLiteral("none.rept"))};
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("打开失败！"));
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(page.m_curve.voltage, curve);
  EXPECT_EQ(page.ResidualAreaEdit()->text(), QStringLiteral("3000"));
}

TEST_F(CSorptionReportDlgTest, SavedReportFileReopensWithAllStoredFields) {
  CSorptionReportDlg page(rig.context);
  page.SampleNameEdit()->setText(QStringLiteral("铂/氧化铝"));
  page.OperatorEdit()->setText(QStringLiteral("李四"));
  page.TemperatureEdit()->setText(QStringLiteral("35"));
  page.PulseCountEdit()->setText(QStringLiteral("5"));
  const QString path = dir.filePath(QStringLiteral("saved.rept"));
  rig.prompts.files = {path};
  page.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  EXPECT_EQ(rig.prompts.lastProposedName, QStringLiteral("sReport1"));
  // The save prompt offers PDF as a second type, while the open prompt accepts report files alone.
  EXPECT_EQ(rig.prompts.lastFilter,
            QStringLiteral("报告文件(*.rept)|*.rept|PDF文件(*.pdf)|*.pdf||"));
  EXPECT_EQ(rig.prompts.lastFolder, dir.path());

  // The other document has no calibration and no cut, so equal contents below can only come from
  // the file. It is made active before the page is built, because construction reads it.
  CKIVDoc other;  // a fresh page on another document reads it back
  rig.active = &other;
  CSorptionReportDlg reopened(rig.context);
  rig.prompts.files = {path};
  reopened.OnOpen();
  // Compares the complete stored form, so a field that is written but not read back is found too.
  EXPECT_EQ(reopened.ToReportFile(), page.ToReportFile());
  EXPECT_EQ(reopened.TemperatureEdit()->text(), QStringLiteral("35"));
  EXPECT_EQ(reopened.DispersionEdit()->text(), page.DispersionEdit()->text());
  EXPECT_EQ(reopened.m_particleSize, 0.0f);  // not stored
}

// A report saved when the surface area took 2 for F holds S = 47.81 for the
// worked example; it opens with that figure, not the 15.94 computed now.
TEST_F(CSorptionReportDlgTest, AnEarlierReportKeepsItsStoredSurfaceArea) {
  CSorptionReportDlg page(rig.context);
  PulseReportFile earlier = page.ToReportFile();
  // The page itself still has one pulse; only the file is changed to the worked example with five.
  earlier.pulseCount = QStringLiteral("5");
  // The ratio to today's figure is that of the two factors: 15.94 * 2 / 0.6667 = 47.8.
  earlier.surfaceArea = 47.80762f;
  rig.prompts.files = {Fixture(dir, "earlier.rept", EncodePulseReport(earlier))};
  page.OnOpen();
  EXPECT_EQ(page.m_surfaceArea, 47.80762f);
  EXPECT_EQ(page.SurfaceAreaEdit()->text(), QStringLiteral("47.8076"));
  page.OnTimer(timer_id::kDialogRepaint);  // the same weight: nothing recomputed
  EXPECT_EQ(page.m_surfaceArea, 47.80762f);
  // A change of a figure computes afresh.
  page.StoichiometryEdit()->setText(QStringLiteral("0.6667 "));
  EXPECT_NEAR(page.m_surfaceArea, 15.94f, 0.005);
}

TEST_F(CSorptionReportDlgTest, ReportFileThatCannotBeWrittenSaysSaveFailed) {
  CSorptionReportDlg page(rig.context);
  // A plain file where the folder should be: no one, root included, can
  // create a file inside it.
  const QString notAFolder = Fixture(dir, "plain", "x");
  rig.prompts.files = {notAFolder + QStringLiteral("/a.rept")};
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  // The message speaks of a missing folder although a file of that name exists.
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(rig.prompts.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
}

TEST_F(CSorptionReportDlgTest, PdfPathWritesAPdf) {
  CSorptionReportDlg page(rig.context);
  const QString path = dir.filePath(QStringLiteral("报告.pdf"));
  rig.prompts.files = {path};
  // The extension of the chosen path decides: the same handler writes a PDF here and a report file
  // for .rept.
  page.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with these five characters, which tells it from a report file saved under a
  // PDF name.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  rig.prompts.files = {dir.filePath(QStringLiteral("无此目录/b.pdf"))};
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  // A failed PDF offers OK alone, while a failed report file in the test above offers OK and
  // Cancel.
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::Ok);
}
