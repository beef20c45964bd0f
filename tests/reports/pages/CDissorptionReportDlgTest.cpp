/*
 * Drives the desorption report page without a screen dialog: a rig supplies the documents and
 * queued answers to file prompts, and the tests read the page's fields, edits and recorded
 * notices. The page takes its values and the cut signal from the active document when it is built,
 * and derives volume and amounts from them. After that only a changed weight reaches it, through
 * the repaint timer or the weight edit. Report files replace its contents field by field, and a
 * damaged file blocks saving.
 */
#include "CDissorptionReportDlg.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "PageRig.h"
#include "QStringPrinter.h"
#include "ReportPlotFrame.h"
#include "TimerIds.h"

namespace {
// Millilitres of gas per millimole, which turns ml/g into mmol/g.
constexpr float kMolarVolume = 22.414f;

// The worked example: four calibration pulses of 0.5 ml desorbed from 0.2 g.
void SetWorkedExample(CKIVDoc& doc) {
  // 4000 / 1000 × 0.5 = 2 ml desorbed, 2 / 0.2 = 10 ml/g, and 10 / 22.414 = 0.44615 mmol/g.
  doc.m_stdPeakArea = 1000;
  doc.m_stdPeakVolume = 0.5f;
  doc.m_peakArea = 4000;
  doc.m_sampleWeight = 0.2f;
}

void SetCurve(CKIVDoc& doc, int samples) {
  for (int i = 0; i < samples; ++i) {
    doc.m_voltage.push_back(i * 100);
    // Temperatures are filled in although the page keeps only the signal, so a test can tell that
    // they were left behind.
    doc.m_temperature.push_back(25.0f + static_cast<float>(i));
  }
  doc.m_cutStart = 0;
  // The end is exclusive, so the whole curve is selected; with samples = 0 there would be no
  // selection.
  doc.m_cutEnd = samples;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure too. The file is closed, and so flushed, on return, before a
  // page opens it.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(CDissorptionReportDlg, WorkedExampleIsComputedAndShownWithoutTouchingTheDocument) {
  PageRig rig;
  SetWorkedExample(rig.live);
  // A value the page would never compute here, so an overwrite of the document's result would
  // show.
  rig.live.m_resultAmount = 7.5f;
  CDissorptionReportDlg page(rig.context);

  EXPECT_FLOAT_EQ(page.m_desorbedVolume, 2.0f);
  EXPECT_FLOAT_EQ(page.m_amountMl, 10.0f);
  EXPECT_NEAR(page.m_amountMmol, 0.44615f, 1e-5);
  EXPECT_EQ(page.WeightEdit()->text(), "0.200000");
  EXPECT_EQ(page.StdPeakAreaEdit()->text(), "1000");
  EXPECT_EQ(page.StdPeakVolumeEdit()->text(), "0.5");
  EXPECT_EQ(page.PeakAreaEdit()->text(), "4000");
  EXPECT_EQ(page.DesorbedVolumeEdit()->text(), "2");
  EXPECT_EQ(page.AmountMlEdit()->text(), "10");
  EXPECT_EQ(page.AmountMmolEdit()->text(), "0.44615");
  EXPECT_EQ(page.TemperatureEdit()->text(), "0");
  EXPECT_TRUE(page.RefreshTimerActive());
  // The results stay on this page.
  EXPECT_FLOAT_EQ(rig.live.m_resultAmount, 7.5f);
  EXPECT_EQ(rig.live.m_peakArea, 4000);
}

TEST(CDissorptionReportDlg, OnlyTheTextFieldsAreEditable) {
  PageRig rig;
  CDissorptionReportDlg page(rig.context);
  EXPECT_FALSE(page.SampleNameEdit()->isReadOnly());
  EXPECT_FALSE(page.OperatorEdit()->isReadOnly());
  EXPECT_FALSE(page.TemperatureEdit()->isReadOnly());
  for (QLineEdit* edit :
       {page.WeightEdit(), page.AmountMmolEdit(), page.AmountMlEdit(), page.StdPeakAreaEdit(),
        page.StdPeakVolumeEdit(), page.PeakAreaEdit(), page.DesorbedVolumeEdit()})
    EXPECT_TRUE(edit->isReadOnly());
}

// The calculation is a chain of volume, ml/g and mmol/g. A missing standard or peak stops it at
// the start, while a missing weight stops it only after the volume, so 2.0 ml still stands in the
// last two cases.
TEST(CDissorptionReportDlg, StepsAreSkippedWithoutCalibrationPeakOrWeight) {
  struct Case {
    const char* name;
    std::int32_t stdArea;
    float stdVolume;
    std::int32_t peakArea;
    float weight;
    float volume, amountMl;  // 0 = not computed
  };
  const Case cases[] = {
      {"no standard peak", -1, 0.5f, 4000, 0.2f, 0, 0},
      {"no pulse volume", 1000, 0.0f, 4000, 0.2f, 0, 0},
      {"no desorption peak", 1000, 0.5f, -1, 0.2f, 0, 0},
      {"zero desorption peak", 1000, 0.5f, 0, 0.2f, 0, 0},
      {"no weight", 1000, 0.5f, 4000, 0.0f, 2.0f, 0},
      {"negative weight", 1000, 0.5f, 4000, -0.2f, 2.0f, 0},
  };
  for (const Case& c : cases) {
    PageRig rig;
    rig.live.m_stdPeakArea = c.stdArea;
    rig.live.m_stdPeakVolume = c.stdVolume;
    rig.live.m_peakArea = c.peakArea;
    rig.live.m_sampleWeight = c.weight;
    CDissorptionReportDlg page(rig.context);
    EXPECT_FLOAT_EQ(page.m_desorbedVolume, c.volume) << c.name;
    EXPECT_FLOAT_EQ(page.m_amountMl, c.amountMl) << c.name;
    // Where the ml/g step was skipped this expects 0 as well, so no stale or infinite amount
    // appears.
    EXPECT_FLOAT_EQ(page.m_amountMmol, c.amountMl / kMolarVolume) << c.name;
  }
}

TEST(CDissorptionReportDlg, DocumentWeightChangeIsTakenUpAtTheNextTick) {
  PageRig rig;
  SetWorkedExample(rig.live);
  CDissorptionReportDlg page(rig.context);
  // Typed into the edit only, so the member does not hold it until the page collects its controls.
  page.SampleNameEdit()->setText(QStringLiteral("铂"));

  rig.live.m_sampleWeight = 0.4f;
  // Called by hand, so the test need not wait for the running timer.
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), "0.400000");
  // The volume stays 2 ml, and 2 / 0.4 = 5.
  EXPECT_FLOAT_EQ(page.m_amountMl, 5.0f);
  EXPECT_EQ(page.AmountMlEdit()->text(), "5");
  EXPECT_EQ(page.m_sampleName, QStringLiteral("铂"));  // the controls were taken first

  // Weight 0: the volume is recomputed, the amounts per gram stay.
  rig.live.m_stdPeakArea = 0;  // the page keeps its own calibration
  rig.live.m_sampleWeight = 0.0f;
  // Makes the recomputation visible: 2000 / 1000 × 0.5 = 1 ml. Had the page taken the document's
  // standard area of 0, the volume would have stayed at 2 ml.
  page.m_peakArea = 2000;
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), "0.000000");
  EXPECT_FLOAT_EQ(page.m_desorbedVolume, 1.0f);
  // Kept from the earlier weight of 0.4, since nothing can be divided by the new one.
  EXPECT_FLOAT_EQ(page.m_amountMl, 5.0f);

  // Other timers and an unchanged weight leave the page alone.
  page.m_peakArea = 8000;
  // The weight is still 0, so this tick must do nothing; a recomputation would give 8000 / 1000 ×
  // 0.5 = 4 ml.
  page.OnTimer(timer_id::kDialogRepaint);
  rig.live.m_sampleWeight = 0.1f;
  // The weight has changed now, but this is not the repaint timer, so the page must not look at
  // it.
  page.OnTimer(timer_id::kPurge);
  EXPECT_FLOAT_EQ(page.m_desorbedVolume, 1.0f);
}

TEST(CDissorptionReportDlg, WeightWithMoreDigitsThanShownIsNotRewrittenEveryTick) {
  PageRig rig;
  SetWorkedExample(rig.live);
  // The edit shows six decimals, so reading its text back gives 0.123457 and not this value.
  // Comparing the document with the text would see a change at each tick.
  rig.live.m_sampleWeight = 0.1234567f;
  CDissorptionReportDlg page(rig.context);
  EXPECT_EQ(page.WeightEdit()->text(), "0.123457");
  // The temperature is a whole number, so a rewrite from the member would lose the x and disturb
  // the typing.
  page.TemperatureEdit()->setText(QStringLiteral("45x"));  // being typed
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.TemperatureEdit()->text(), "45x");
}

TEST(CDissorptionReportDlg, WeightTextChangeRecomputes) {
  PageRig rig;
  SetWorkedExample(rig.live);
  CDissorptionReportDlg page(rig.context);
  // The leading number is used and the unit ignored: 2 / 0.5 = 4 ml/g. The edit keeps the text as
  // typed, so the recomputation does not overwrite its own source.
  page.WeightEdit()->setText(QStringLiteral("0.5 g"));
  EXPECT_FLOAT_EQ(page.m_amountMl, 4.0f);
  EXPECT_EQ(page.AmountMlEdit()->text(), "4");
  EXPECT_EQ(page.WeightEdit()->text(), "0.5 g");
}

TEST(CDissorptionReportDlg, WithoutActiveDocumentTheValuesStay) {
  PageRig rig;
  SetWorkedExample(rig.live);
  SetCurve(rig.live, 10);
  // The live document still holds a full example and a curve; none of it may show, because the
  // page reads the active document only.
  rig.active = nullptr;
  CDissorptionReportDlg page(rig.context);
  EXPECT_EQ(page.WeightEdit()->text(), "1");
  EXPECT_EQ(page.StdPeakAreaEdit()->text(), "0");
  EXPECT_FLOAT_EQ(page.m_desorbedVolume, 0.0f);
  EXPECT_TRUE(page.m_curve.Empty());
  EXPECT_FALSE(page.SaveButton()->isEnabled());
  // A tick must cope with the missing document as well, not just the constructor.
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.WeightEdit()->text(), "1");
}

TEST(CDissorptionReportDlg, CopiesTheSignalOfTheSelectedRangeAndPlacesItsControls) {
  PageRig rig;
  SetCurve(rig.live, 20);
  rig.live.m_cutStart = 5;
  rig.live.m_cutEnd = 15;
  CDissorptionReportDlg page(rig.context);
  ASSERT_EQ(page.m_curve.Size(), 10);
  // Sample 5 of the ramp is 5 × 100, so the copy starts at the cut and not at the beginning of the
  // run.
  EXPECT_EQ(page.m_curve.voltage.front(), 500);
  EXPECT_TRUE(page.m_curve.temperature.empty());
  EXPECT_TRUE(page.SaveButton()->isEnabled());
  EXPECT_EQ(page.PlotFrame()->geometry(), QRect(11, 11, 645, 362));
  EXPECT_EQ(page.OpenButton()->pos(), QPoint(509, 790));
  EXPECT_EQ(page.SaveButton()->pos(), QPoint(589, 790));
  // The buttons lie below the page's dialog size; the body still holds them.
  EXPECT_TRUE(page.Body()->rect().contains(page.SaveButton()->geometry()));
  // Later cuts do not change the page's copy.
  rig.live.m_cutEnd = 6;
  // The weight did not change, and the range is taken only when the page is built: 5..6 would have
  // left one sample.
  page.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(page.m_curve.Size(), 10);

  // A document without a cut gives an empty page that cannot be saved.
  PageRig uncut;
  CDissorptionReportDlg empty(uncut.context);
  EXPECT_FALSE(empty.SaveButton()->isEnabled());
}

TEST(CDissorptionReportDlg, ReportFileRoundTripsThroughThePage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("脱附.rept"));
  PageRig writer;
  SetWorkedExample(writer.live);
  SetCurve(writer.live, 8);
  writer.live.m_dataFolder = dir.path();
  CDissorptionReportDlg saved(writer.context);
  saved.SampleNameEdit()->setText(QStringLiteral("铂催化剂"));
  saved.OperatorEdit()->setText(QStringLiteral("李四"));
  saved.TemperatureEdit()->setText(QStringLiteral("450"));
  // Queued as the answer to the next file prompt, which OnSave takes.
  writer.prompts.files.push_back(path);
  saved.OnSave();
  EXPECT_EQ(writer.prompts.lastProposedName, "dReport1");
  EXPECT_EQ(writer.prompts.lastFilter,
            QStringLiteral("报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||"));
  EXPECT_EQ(writer.prompts.lastFolder, dir.path());
  EXPECT_TRUE(writer.prompts.shown.empty());

  PageRig reader;  // no range, no calibration
  // Equals the weight in the file. With a different one, the tick at the end would take up the
  // document's weight and change what was read.
  reader.live.m_sampleWeight = 0.2f;
  CDissorptionReportDlg opened(reader.context);
  ASSERT_FALSE(opened.SaveButton()->isEnabled());
  reader.prompts.files.push_back(path);
  opened.OnOpen();
  EXPECT_EQ(reader.prompts.lastFilter, QStringLiteral("报告文件(*.rept)|*.rept||"));
  // The round trip is compared as a whole, so a field that is not written or not read back shows
  // up here.
  EXPECT_EQ(opened.ReportFile(), saved.ReportFile());
  EXPECT_EQ(opened.m_curve.Size(), 8);
  EXPECT_EQ(opened.OperatorEdit()->text(), QStringLiteral("李四"));
  EXPECT_EQ(opened.TemperatureEdit()->text(), "450");
  EXPECT_EQ(opened.AmountMmolEdit()->text(), "0.44615");
  // The opened curve is enough to allow saving, though this document has no cut range.
  EXPECT_TRUE(opened.SaveButton()->isEnabled());
  // Same weight in the document: the results stay as read.
  opened.OnTimer(timer_id::kDialogRepaint);
  EXPECT_EQ(opened.ReportFile(), saved.ReportFile());
}

TEST(CDissorptionReportDlg, ReportFileEndingEarlyKeepsTheLaterFields) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DesorptionReportFile file;
  file.voltages = {1, 2, 3};
  file.sampleName = QStringLiteral("新样品");
  file.operatorName = QStringLiteral("王五");
  // 36 bytes are kept: a count of 4 and three samples of 4 each, a length of 4 and three
  // characters of 2 each, a length of 4 and two characters of 2 each, then half of the 4-byte
  // temperature.
  QByteArray bytes = EncodeDesorptionReport(file);
  // Cut inside the temperature that follows the operator.
  bytes.chop(bytes.size() - (4 + 12 + 4 + 6 + 4 + 4 + 2));
  const QString path = dir.filePath(QStringLiteral("short.rept"));
  ASSERT_TRUE(WriteBytes(path, bytes));

  PageRig rig;
  SetWorkedExample(rig.live);
  SetCurve(rig.live, 5);
  CDissorptionReportDlg page(rig.context);
  // A value the file does not have in full, so it shows whether half a number gets through.
  page.TemperatureEdit()->setText(QStringLiteral("300"));
  rig.prompts.files.push_back(path);
  page.OnOpen();
  EXPECT_EQ(page.m_curve.voltage, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(page.SampleNameEdit()->text(), QStringLiteral("新样品"));
  EXPECT_EQ(page.OperatorEdit()->text(), QStringLiteral("王五"));
  // The two bytes present are not used; a field is taken whole or stays as it was.
  EXPECT_EQ(page.m_temperature, 300);
  EXPECT_EQ(page.WeightEdit()->text(), "0.200000");
  EXPECT_FLOAT_EQ(page.m_desorbedVolume, 2.0f);
  // Fields after the cut keep the values from the document, so the page now mixes old and new.
  EXPECT_EQ(page.StdPeakAreaEdit()->text(), "1000");
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::CutShort));
  // Saving was possible before, as the document has a cut. It is held back now, so that such a
  // mixture is not saved unnoticed.
  EXPECT_FALSE(page.SaveButton()->isEnabled());
}

TEST(CDissorptionReportDlg, PulseReportFileOpensWithoutHarm) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PulseReportFile pulse;
  // A constant signal of 50 samples; only the count has to survive being opened as the other kind
  // of report.
  pulse.voltages.assign(50, 7);
  pulse.sampleName = QStringLiteral("脉冲样品");
  pulse.temperature = 50;
  pulse.weight = QStringLiteral("0.100000");
  pulse.pulseCount = QStringLiteral("5");
  pulse.atomicMass = QStringLiteral("195.08");
  const QString path = dir.filePath(QStringLiteral("pulse.rept"));
  ASSERT_TRUE(SavePulseReport(path, pulse));

  PageRig rig;
  CDissorptionReportDlg page(rig.context);
  rig.prompts.files.push_back(path);
  page.OnOpen();
  EXPECT_EQ(page.m_curve.Size(), 50);
  EXPECT_EQ(page.SampleNameEdit()->text(), QStringLiteral("脉冲样品"));
  EXPECT_EQ(page.m_temperature, 50);
  // Both layouts agree up to the weight, so these fields arrive intact; the bytes left over at the
  // end are what tells the files apart.
  EXPECT_EQ(page.m_weight, "0.100000");
  // Read as a desorption report its fields run on past the last one.
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, DamagedNotice(FileDamage::TrailingBytes));
  EXPECT_FALSE(page.SaveButton()->isEnabled());
}

TEST(CDissorptionReportDlg, OpenFailureLeavesThePageAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageRig rig;
  SetWorkedExample(rig.live);
  SetCurve(rig.live, 5);
  CDissorptionReportDlg page(rig.context);
  // A snapshot of everything the page would save, to compare once the opening has failed.
  const DesorptionReportFile before = page.ReportFile();
  rig.prompts.files.push_back(dir.filePath(QStringLiteral("missing.rept")));
  page.OnOpen();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("打开失败！"));
  EXPECT_EQ(rig.prompts.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(page.ReportFile(), before);

  // The queue of answers is empty now, which the rig treats as a cancelled prompt: no second
  // notice may follow.
  page.OnOpen();  // cancelled
  EXPECT_EQ(rig.prompts.shown.size(), 1u);
}

TEST(CDissorptionReportDlg, SaveFailuresAreReported) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageRig rig;
  SetWorkedExample(rig.live);
  SetCurve(rig.live, 5);
  CDissorptionReportDlg page(rig.context);
  rig.prompts.files.push_back(dir.filePath(QStringLiteral("无此目录/a.rept")));
  rig.prompts.files.push_back(dir.filePath(QStringLiteral("无此目录/a.pdf")));
  // The two saves take the queued paths in order, first the data file and then the PDF. Both give
  // the same text, but the data file's notice offers OK and Cancel and the PDF's only OK.
  page.OnSave();
  page.OnSave();
  ASSERT_EQ(rig.prompts.shown.size(), 2u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(rig.prompts.shown[1].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(rig.prompts.shown[1].buttons, PromptButtons::Ok);
  // A failed save creates neither the missing folder nor a partial file.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(CDissorptionReportDlg, SavesAPdfForAnyOtherName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageRig rig;
  SetWorkedExample(rig.live);
  SetCurve(rig.live, 100);
  CDissorptionReportDlg page(rig.context);
  const QString path = dir.filePath(QStringLiteral("dReport1.pdf"));
  rig.prompts.files.push_back(path);
  page.OnSave();
  EXPECT_TRUE(rig.prompts.shown.empty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // PDF files start with this signature, so the name led to the PDF writer and not to the report
  // encoder.
  EXPECT_TRUE(file.read(5) == "%PDF-");
}
}  // namespace
