#include "CMainFrame.h"

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>

#include "CChildFrame1.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "SignalCloser.h"

namespace {
QStringList MenuTitles(QMainWindow& w) {
  QStringList titles;
  for (QAction* a : w.menuBar()->actions()) titles << a->text();
  return titles;
}
}  // namespace

using MainFrame = FrameFixture;

TEST_F(MainFrame, StatusBarHasSixPanesWithTheirWidthsAndIdleTexts) {
  const QStringList idle = {"就绪", "电压", "床层温度", "MFC-1流量", "MFC-2流量", "MFC-3流量"};
  const int widths[] = {300, 100, 120, 150, 150, 150};
  ASSERT_EQ(CMainFrame::kPaneCount, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(frame->PaneText(i), idle[i]) << "pane " << i;
    EXPECT_GE(frame->Pane(i)->minimumWidth(), widths[i]) << "pane " << i;
  }
  EXPECT_EQ(frame->Pane(3)->width(), 150);
  frame->SetPaneText(3, "MFC-1[N2]流量：30.0ml");
  EXPECT_EQ(frame->Pane(3)->text(), "MFC-1[N2]流量：30.0ml");
}

TEST_F(MainFrame, ToolbarHasTheButtonsInOrderWithCaptionsAndTooltips) {
  const std::vector<int> expected = {cmd::kOpen,
                                     0,
                                     cmd::kSaveData,
                                     0,
                                     cmd::kZoomIn,
                                     cmd::kZoomOut,
                                     0,
                                     cmd::kHZoomOut,
                                     cmd::kHZoomIn,
                                     cmd::kVZoomOut,
                                     cmd::kVZoomIn,
                                     0,
                                     cmd::kZero,
                                     cmd::kCutPeak,
                                     cmd::kDelete,
                                     cmd::kRestore,
                                     cmd::kRuler,
                                     cmd::kFlip,
                                     cmd::kDenoise,
                                     0,
                                     cmd::kGasPath,
                                     cmd::kHeating,
                                     cmd::kStop,
                                     0,
                                     cmd::kReport,
                                     0,
                                     cmd::kAbout};
  const QList<QAction*> actions = frame->ToolBar()->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == 0)
      EXPECT_TRUE(actions[i]->isSeparator()) << i;
    else
      EXPECT_EQ(actions[i], frame->Action(expected[i])) << i;
  }
  EXPECT_EQ(frame->ToolBar()->windowTitle(), "标准");
  EXPECT_EQ(frame->Action(cmd::kStop)->toolTip(), "停止");
  EXPECT_EQ(frame->Action(cmd::kStop)->statusTip(), "停止自动化、升温");
  EXPECT_EQ(frame->Action(cmd::kHZoomOut)->iconText(), "横向缩小");
  EXPECT_EQ(frame->Action(cmd::kOpen)->iconText(), "打开");
  EXPECT_EQ(frame->Action(cmd::kGasPath)->text(), "气路控制");
}

TEST_F(MainFrame, LivePageShowsItsOwnMenuAndOtherPagesTheMainMenu) {
  EXPECT_EQ(frame->ActivePageIndex(), 0);
  EXPECT_EQ(frame->CurrentMenu(), CMainFrame::MenuKind::LivePage);
  EXPECT_EQ(MenuTitles(*frame),
            QStringList({"文件(&F)", "自动化实验", "处理", "系统", "帮助(&H)"}));

  auto* other = new CChildFrame(1);
  frame->PageArea()->addSubWindow(other);
  other->show();
  frame->PageArea()->setActiveSubWindow(other);
  EXPECT_EQ(frame->ActivePageIndex(), 1);
  EXPECT_EQ(MenuTitles(*frame), QStringList({"文件(&F)", "视图(&V)", "处理", "帮助(&H)"}));

  frame->PageArea()->setActiveSubWindow(frame->LivePage());
  EXPECT_EQ(frame->CurrentMenu(), CMainFrame::MenuKind::LivePage);
}

TEST_F(MainFrame, LivePageSplitsChartAndRunLogThreeToOne) {
  frame->resize(1600, 900);
  frame->show();
  QApplication::processEvents();
  const QList<int> sizes = frame->LivePage()->Splitter()->sizes();
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_NEAR(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]), 0.75, 0.01);
  EXPECT_EQ(frame->LivePage()->windowTitle(), "主页面");
}

TEST_F(MainFrame, CloseCommandAndTabCloseLeaveEveryPageOpen) {
  frame->OnCommand(cmd::kClose);
  frame->LivePage()->close();
  QApplication::processEvents();
  EXPECT_EQ(frame->PageArea()->subWindowList().size(), 1);
  EXPECT_TRUE(frame->LivePage()->isVisible() || !frame->isVisible());
}

TEST_F(MainFrame, CommandsWithoutTheirFeatureStayDisabled) {
  for (int id : {cmd::kReport, cmd::kUserProgram, cmd::kExpInfo, cmd::kTempLine})
    EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
  for (int id : {cmd::kAbout, cmd::kExit, cmd::kClose, 210, 216, cmd::kStop, cmd::kHeating,
                 cmd::kSettings, cmd::kZero, cmd::kFlip})
    EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
}

TEST_F(MainFrame, MainTickPollsInstrumentAndFlowModuleOnlyWhileTheLinkIsAlive) {
  frame->OnTimer(CMainFrame::kMainTimer);
  EXPECT_EQ(link.ticks, 1);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) 设备连接失败！5013");

  link.alive = true;
  frame->OnTimer(CMainFrame::kMainTimer);
  EXPECT_EQ(link.ticks, 2);
  EXPECT_EQ(wire.events, (std::vector<WireEvent>{FrameEvent(Peer::Instrument, {0x44}),
                                                 FrameEvent(Peer::FlowModule, {0x44})}));
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) 设备连接成功！5013");
}

TEST_F(MainFrame, ApplicationLookIsKeptAcrossARestart) {
  EXPECT_EQ(frame->CurrentLook(), 210);
  EXPECT_TRUE(frame->Action(210)->isChecked());
  frame->Action(216)->trigger();
  EXPECT_EQ(settings->value("ApplicationLook").toInt(), 216);

  auto again = MakeFrame();
  EXPECT_EQ(again->CurrentLook(), 216);
  EXPECT_TRUE(again->Action(216)->isChecked());

  settings->setValue("ApplicationLook", 4711);
  EXPECT_EQ(MakeFrame()->CurrentLook(), 210);
}

TEST_F(MainFrame, ClosingTheWindowSaysGoodbyeToThePeersOnce) {
  frame->show();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(link.closed, 1);
  frame->OnCommand(cmd::kExit);
  EXPECT_EQ(link.closed, 1);
}

TEST_F(MainFrame, SigtermClosesTheWindowLikeItsCloseBox) {
  frame->show();
  SignalCloser closer(frame.get());
  ::raise(SIGTERM);
  for (int i = 0; i < 200 && frame->isVisible(); ++i) QApplication::processEvents();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(link.closed, 1);
}

TEST_F(MainFrame, AboutBoxIsCaptionedWithTheModelFamily) {
  frame->OnCommand(cmd::kAbout);
  QDialog* about = frame->findChild<QDialog*>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "关于 KIV-7000");
  about->close();
}
