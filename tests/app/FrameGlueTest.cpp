// The main window's glue: which timer does what, which command opens what,
// and the checks it makes before handing a range to the documents.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include "CCTDlg.h"
#include "CChildFrame1.h"
#include "CExperimentInfoDlg.h"
#include "CGPCDlg.h"
#include "CHeatDlg.h"
#include "CKIVOpenView.h"
#include "CMainFrame.h"
#include "CSixWayPulseSetDlg.h"
#include "CUAEDlg.h"
#include "CommandIds.h"
#include "DialogPlacement.h"
#include "FrameFixture.h"
#include "TimerIds.h"
#include "UaeRun.h"

namespace {
class FrameGlue : public FrameFixture {
 protected:
  void Fill(CKIVDoc& doc, int samples) {
    doc.m_voltage.assign(samples, 0);
    doc.m_temperature.assign(samples, 25.0f);
  }
  template <class Dialog>
  std::vector<Dialog*> Open() const {
    std::vector<Dialog*> out;
    for (Dialog* d : frame->findChildren<Dialog*>())
      if (d->isVisible()) out.push_back(d);
    return out;
  }
};
}  // namespace

// Every timer the main window starts has its work; an id without work would
// run silently forever.
TEST_F(FrameGlue, EveryTimerTheWindowStartsIsDispatched) {
  for (int id : {timer_id::kMainTick, timer_id::kRangeDelete, timer_id::kRangeSmooth,
                 timer_id::kHeatMonitor, timer_id::kPulseLoop, timer_id::kRunner})
    EXPECT_TRUE(CMainFrame::TimerWork().count(id)) << id;

  link.alive = true;
  frame->OnTimer(timer_id::kMainTick);
  EXPECT_EQ(liveDoc.m_voltage.size(), 1u);

  // The heating monitor ends a program whose bed has cooled 10 ℃ below the
  // reached target.
  liveDoc.m_programRunning = 1;
  frame->StartTimer(timer_id::kHeatMonitor, 1000);
  liveDoc.m_heatSegCount = 1;
  liveDoc.m_heatTemp[0] = 100;
  readings.bedTemp = 100.0f;
  frame->OnTimer(timer_id::kHeatMonitor);
  readings.bedTemp = 80.0f;
  frame->OnTimer(timer_id::kHeatMonitor);
  EXPECT_EQ(liveDoc.m_programRunning, 0);
  EXPECT_FALSE(frame->TimerActive(timer_id::kHeatMonitor));
}

TEST_F(FrameGlue, UnitCommandsShowTheirUnitOnTheOpenedPage) {
  Fill(openDoc, 20);
  openDoc.m_fitK = 1.0f;  // a calibration line
  frame->ShowOpenedPage();
  auto* chart = frame->findChild<CKIVOpenView*>();
  ASSERT_NE(chart, nullptr);
  const std::pair<int, const char*> cases[] = {
      {cmd::kConcPercent, "浓度(%)"},
      {cmd::kConcPpm, "浓度(ppm)"},
      {cmd::kVoltage, "电压(mv)"},
  };
  for (const auto& [command, caption] : cases) {
    frame->OnCommand(command);
    EXPECT_TRUE(chart->SignalAxisCaption().endsWith(QString::fromUtf8(caption))) << caption;
  }
  // The live page keeps volts whatever is asked.
  frame->OpenLivePage();
  frame->PageArea()->setActiveSubWindow(frame->LivePage());
  frame->OnCommand(cmd::kConcPpm);
  EXPECT_EQ(liveDoc.m_concUnit, kUnitVoltage);
}

TEST_F(FrameGlue, TheHeatingCommandBringsBackTheOpenDialogInsteadOfASecond) {
  frame->OnCommand(cmd::kHeating);
  ASSERT_EQ(Open<CHeatDlg>().size(), 1u);
  frame->OnCommand(cmd::kHeating);
  EXPECT_EQ(Open<CHeatDlg>().size(), 1u);
  Open<CHeatDlg>().front()->close();
  QApplication::processEvents();
  frame->OnCommand(cmd::kHeating);
  EXPECT_EQ(Open<CHeatDlg>().size(), 1u);
}

// A tall dialog (the report container) is raised until it ends at the
// screen's free bottom edge, so that its buttons can be reached.
TEST(DialogPlacement, DialogsAreKeptOnTheScreensFreeArea) {
  const QRect screen(0, 0, 1600, 1000);
  EXPECT_EQ(KeptOnScreen({190, 190}, {710, 895}, screen), QPoint(190, 105));
  EXPECT_EQ(KeptOnScreen({1200, 50}, {710, 300}, screen), QPoint(890, 50));
  EXPECT_EQ(KeptOnScreen({190, 190}, {710, 1200}, screen), QPoint(190, 0));
  EXPECT_EQ(KeptOnScreen({190, 190}, {300, 300}, screen), QPoint(190, 190));
}

// Dialogs open one step apart, and those of the gas path panel over the
// panel, which hands them to the window when it closes.
TEST_F(FrameGlue, ModelessDialogsCascadeAndThePanelKeepsItsOwnAboveIt) {
  EXPECT_EQ(CascadePosition({100, 100}, {}), QPoint(130, 130));
  EXPECT_EQ(CascadePosition({100, 100}, {{130, 130}, {160, 160}}), QPoint(190, 190));

  frame->show();
  frame->OnCommand(cmd::kGasPath);
  ASSERT_EQ(Open<CGPCDlg>().size(), 1u);
  CGPCDlg* panel = Open<CGPCDlg>().front();
  panel->openZoneDialog(0, kPanelManual);
  panel->openZoneDialog(1, kPanelManual);
  const auto zones = Open<CCTDlg>();
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0]->parentWidget(), panel);
  EXPECT_EQ(zones[1]->parentWidget(), panel);
  EXPECT_NE(zones[0]->pos(), zones[1]->pos());

  panel->close();
  QApplication::processEvents();
  for (CCTDlg* zone : Open<CCTDlg>()) EXPECT_EQ(zone->parentWidget(), frame.get());
  EXPECT_EQ(Open<CCTDlg>().size(), 2u);
}

// The range goes to the documents ordered and inside the curve. On v = i²
// a straightened sample lies on the chord between the range's ends.
TEST_F(FrameGlue, SmoothingOrdersAndClampsTheRangeOrRefusesIt) {
  struct Case {
    std::int32_t start, end;
    bool valid;
    int probe;
    std::int32_t onChord;
  };
  const Case cases[] = {
      {5, 100, true, 28, 807},  // past the end: up to the last sample
      {20, 30, true, 28, 792},  // one past the last sample stays, and is safe
      {25, 5, true, 24, 595},   // reversed: swapped
      {40, 50, false, 0, 0},    // starts past the curve
      {7, 7, false, 0, 0},      // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    Fill(liveDoc, 30);
    for (int i = 0; i < 30; ++i) liveDoc.m_voltage[i] = i * i;
    const auto before = liveDoc.m_voltage;
    prompts.shown.clear();
    frame->OnCommand(cmd::kDenoise);
    liveDoc.m_cutStart = c.start;
    liveDoc.m_cutEnd = c.end;
    frame->OnTimer(timer_id::kRangeSmooth);
    if (c.valid) {
      EXPECT_TRUE(prompts.shown.empty());
      EXPECT_EQ(liveDoc.m_voltage[c.probe], c.onChord);
    } else {
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].text, "所选区域无效！");
      EXPECT_EQ(liveDoc.m_voltage, before);
    }
    liveDoc.m_denoiseMode = 0;
    frame->OnTimer(timer_id::kRangeSmooth);
  }
}

// The warning is shown after the tick returns; what the alarm monitor wants
// done when it closes happens then, not before.
TEST_F(FrameGlue, TheAlarmBoxsCloseCallbackRunsWhenTheBoxCloses) {
  link.alive = true;
  readings.alarm[16] = 1;
  for (int i = 0; i < 16; ++i) frame->OnTimer(timer_id::kMainTick);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing);
  QApplication::processEvents();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing + 1);
}

// The editor opens once; it is refused while a heating program runs, and
// opens to watch a run that is going on.
TEST_F(FrameGlue, TheUserProgramCommandOpensOneEditorOrSaysWhatToStopFirst) {
  liveDoc.m_programRunning = 1;
  frame->OnCommand(cmd::kUserProgram);
  EXPECT_TRUE(Open<CUAEDlg>().empty());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "请先停止正在进行的自动化实验或升温！");

  liveDoc.m_uaeRunning = 1;  // a run is going on: the editor watches it
  frame->OnCommand(cmd::kUserProgram);
  ASSERT_EQ(Open<CUAEDlg>().size(), 1u);
  frame->OnCommand(cmd::kUserProgram);
  EXPECT_EQ(Open<CUAEDlg>().size(), 1u);
  EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(FrameGlue, ExperimentInformationIsForThePageShown) {
  frame->OnCommand(cmd::kExpInfo);
  ASSERT_EQ(Open<CExperimentInfoDlg>().size(), 1u);
  EXPECT_EQ(Open<CExperimentInfoDlg>()[0]->windowTitle(), "实验信息 - 主页面");
  frame->ShowOpenedPage();
  frame->OnCommand(cmd::kExpInfo);
  QStringList titles;
  for (auto* d : Open<CExperimentInfoDlg>()) titles << d->windowTitle();
  EXPECT_TRUE(titles.contains("实验信息 - 打开页面"));
}

TEST_F(FrameGlue, ARightClickOnSixPortValveZeroOpensThePulseDialogOverThePanel) {
  frame->OnCommand(cmd::kGasPath);
  ASSERT_EQ(Open<CGPCDlg>().size(), 1u);
  CGPCDlg* panel = Open<CGPCDlg>().front();
  ASSERT_TRUE(panel->openSixPortPulseDialog);
  panel->openSixPortPulseDialog();
  ASSERT_EQ(Open<CSixWayPulseSetDlg>().size(), 1u);
  EXPECT_EQ(Open<CSixWayPulseSetDlg>()[0]->parentWidget(), panel);
}

TEST_F(FrameGlue, TheStopCommandUnlocksAnOpenEditor) {
  frame->OnCommand(cmd::kUserProgram);
  ASSERT_EQ(Open<CUAEDlg>().size(), 1u);
  CUAEDlg* editor = Open<CUAEDlg>().front();
  ASSERT_TRUE(StartUaeRun(frame->Steps()));
  editor->RefreshButtons();
  ASSERT_EQ(editor->StartButton()->text(), "停止实验");
  frame->OnCommand(cmd::kStop);  // the scripted answer agrees
  EXPECT_EQ(liveDoc.m_uaeRunning, 0);
  EXPECT_EQ(editor->StartButton()->text(), "开始实验");
}
