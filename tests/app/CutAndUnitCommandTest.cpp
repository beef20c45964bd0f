// "切峰" starts from no markers; the concentration units need a calibration.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "CExportDlg.h"
#include "CKIVOpenView.h"
#include "CKIVView.h"
#include "CommandIds.h"
#include "Concentration.h"
#include "FrameFixture.h"
#include "QStringPrinter.h"

namespace {
class CutAndUnitCommands : public FrameFixture {
 protected:
  void Fill(CKIVDoc& doc, int samples) {
    doc.m_voltage.assign(static_cast<std::size_t>(samples), 1000);
    doc.m_temperature.assign(static_cast<std::size_t>(samples), 25.0f);
  }
  // A click on the live chart at the x of a sample.
  void ClickAt(std::int64_t sample) {
    CKIVView& chart = *frame->LiveChart();
    QTest::mouseClick(&chart, Qt::LeftButton, {}, {chart.Geometry().XOfSample(sample), 300});
  }
};

TEST_F(CutAndUnitCommands, ANewCutStartsFromNoMarkers) {
  Fill(liveDoc, 3000);
  CKIVView& chart = *frame->LiveChart();
  chart.resize(1600, 900);
  chart.LayoutChart();
  struct Case {
    const char* name;
    int clicksBefore;  // of the last cut
  };
  // A complete cut, and one the user left after its first click: either
  // marker would take this cut's first click as its end.
  for (const Case& c : {Case{"complete", 2}, Case{"half", 1}}) {
    SCOPED_TRACE(c.name);
    frame->OnCommand(cmd::kCutPeak);
    if (c.clicksBefore >= 1) ClickAt(300);
    if (c.clicksBefore >= 2) ClickAt(2700);
    frame->OnCommand(cmd::kCutPeak);
    EXPECT_FALSE(chart.SelectionStart());
    EXPECT_FALSE(chart.SelectionEnd());
    EXPECT_EQ(liveDoc.m_cutEnd, 0);
    ClickAt(1200);
    EXPECT_EQ(liveDoc.m_cutEnd, 0);  // only the start is set
    ClickAt(1800);
    EXPECT_EQ(liveDoc.m_peakMode, 1);
    EXPECT_NEAR(liveDoc.m_cutStart, 1200, 15);  // 15 samples a pixel
    EXPECT_NEAR(liveDoc.m_cutEnd, 1800, 15);
  }
}

TEST_F(CutAndUnitCommands, ConcentrationUnitsWithoutACalibrationSaySoAndKeepTheSignal) {
  Fill(openDoc, 20);
  frame->ShowOpenedPage();
  auto* chart = frame->findChild<CKIVOpenView*>();
  ASSERT_NE(chart, nullptr);
  for (int command : {cmd::kConcPercent, cmd::kConcPpm, cmd::kConcMgM3}) {
    SCOPED_TRACE(command);
    prompts.shown.clear();
    frame->OnCommand(command);
    ASSERT_EQ(prompts.shown.size(), 1u);  // mg/m3 asks for no molar mass either
    EXPECT_EQ(prompts.shown[0].text, CalibrationNeeded());
    EXPECT_EQ(prompts.shown[0].title, "提示");
    EXPECT_EQ(openDoc.m_concUnit, kUnitVoltage);
    EXPECT_TRUE(openDoc.m_concentration.empty());
    EXPECT_TRUE(chart->SignalAxisCaption().endsWith(QStringLiteral("电压(mv)")));
  }
  // With a line the unit is shown.
  openDoc.m_fitK = 2.0f;
  prompts.shown.clear();
  frame->OnCommand(cmd::kConcPercent);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(openDoc.m_concUnit, kUnitPercent);
  EXPECT_FLOAT_EQ(openDoc.m_concentration.front(), 2.0f);
}

// mg/m3 needs the gas's molar mass: the value dialog asks for it before the
// curve turns to mg/m3, and the live document keeps it for every chart.
TEST_F(CutAndUnitCommands, MgPerM3AsksTheMolarMassFirst) {
  Fill(openDoc, 20);
  openDoc.m_fitK = 2.0f;
  frame->ShowOpenedPage();
  struct Asked {
    bool shown = false;
    ValueMode mode = ValueMode::ExportStep;
    ConcUnit unitMeanwhile = kUnitMgPerM3;
  } asked;
  QTimer::singleShot(0, frame.get(), [&] {
    auto* dialog = qobject_cast<CExportDlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    asked = {true, dialog->m_mode, openDoc.m_concUnit};
    dialog->ValueEdit()->setText(QStringLiteral("44"));
    dialog->OnOK();
  });
  frame->OnCommand(cmd::kConcMgM3);
  ASSERT_TRUE(asked.shown);
  EXPECT_EQ(asked.mode, ValueMode::MolarMass);
  EXPECT_EQ(asked.unitMeanwhile, kUnitVoltage);
  EXPECT_FLOAT_EQ(liveDoc.m_molarMass, 44.0f);
  EXPECT_EQ(openDoc.m_concUnit, kUnitMgPerM3);
  EXPECT_TRUE(prompts.shown.empty());
}
}  // namespace
