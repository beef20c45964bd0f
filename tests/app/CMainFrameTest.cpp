/*
 * Exercises the main window through its public calls, real key presses and real signals, with the
 * link, the wire and the prompts replaced by recorders from the shared fixture. The first tests
 * cover how the window looks: panes, geometry, icons, toolbar, menus and pages. The later ones
 * cover what it does over time: polling on the main tick, keeping the chosen look, and closing.
 * Closing has a fixed order, with settings saved first, running work ended next and the links
 * closed last and only once, whether a user or a signal asks for it.
 */
#include "CMainFrame.h"

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <optional>

#include "ApplicationLook.h"
#include "CChildFrame1.h"
#include "CSetDlg.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "MessageBoxPrompts.h"
#include "SignalCloser.h"
#include "TimerIds.h"
#include "ToolbarIcons.h"

namespace {
// The titles keep their & mnemonic marks, so expected lists must contain them too.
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
    // The window is not laid out yet, so only the minimum width means anything here. The real
    // width is checked after showing it and letting the events run.
    EXPECT_GE(frame->Pane(i)->minimumWidth(), widths[i]) << "pane " << i;
  }
  frame->show();
  QApplication::processEvents();
  EXPECT_EQ(frame->Pane(3)->width(), 150);
}

// A flow reading with a gas label is longer than the pane's 150 px: the pane
// grows instead of cutting off the unit.
TEST_F(MainFrame, StatusPanesGrowToShowTheirWholeText) {
  // Wide enough that the pane has room to grow; in a narrow window the layout could hold it back.
  frame->resize(1600, 800);
  frame->show();
  const QString text = "MFC-1[10%H2/Ar]流量：30.0ml";
  frame->SetPaneText(3, text);
  QApplication::processEvents();
  QLabel* pane = frame->Pane(3);
  const int needed = pane->fontMetrics().horizontalAdvance(text);
  // Makes sure the text really is too long for a 150 px pane in the font in use. Otherwise the
  // next check would pass without any growth.
  EXPECT_GT(needed, 150 - 2 * pane->frameWidth());
  EXPECT_GE(pane->contentsRect().width(), needed);
}

// The arguments are the free screen area, the wanted size and the title bar height. On the large
// screen x is (1920 - 1280) / 2 = 320, and y is the title bar's 30 plus half of what is left,
// (1040 - 30 - 800) / 2 = 105.
TEST_F(MainFrame, FirstGeometryFitsTheScreenItOpensOn) {
  // Room enough: the wanted size, centred below the title bar.
  EXPECT_EQ(CMainFrame::FirstGeometry({0, 0, 1920, 1040}, {1280, 800}, 30),
            QRect(320, 30 + 105, 1280, 800));
  // A 1280 x 720 screen with a 32 px panel at its top: title bar included,
  // the window fills what is free.
  const QRect small = CMainFrame::FirstGeometry({0, 32, 1280, 688}, {1280, 800}, 30);
  // The top edge is the panel's 32 plus 30 for the title bar, and the height is 688 - 30 = 658.
  // The width is cut from 1280 wanted to 1280 free, so x stays 0.
  EXPECT_EQ(small, QRect(0, 62, 1280, 658));
  // And the window can really be that small.
  EXPECT_LE(frame->minimumSizeHint().height(), small.height());
  EXPECT_LE(frame->minimumSizeHint().width(), small.width());
}

TEST_F(MainFrame, CtrlOAndCtrlSOpenAndSave) {
  frame->show();
  // Shortcuts are delivered only to the active window, so the frame is activated before the keys
  // are sent.
  QApplication::setActiveWindow(frame.get());
  QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(prompts.lastFilter, "数据文件(*.dat)|*.dat|定量文件(*.rat)|*.rat||");
  // Emptied first, so the name found afterwards can only come from Ctrl+S.
  prompts.lastProposedName.clear();
  QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(prompts.lastProposedName, "data1");
}

// In every look a disabled command must look disabled, and the pictures must
// stand out from the toolbar.
TEST_F(MainFrame, EveryLookGreysDisabledTextsAndKeepsItsIconsReadable) {
  const auto lightness = [](const QColor& c) { return c.lightnessF(); };
  for (const LookEntry& look : ApplicationLooks()) {
    SCOPED_TRACE(look.id);
    const QPalette p = LookPalette(look.id, QApplication::style()->standardPalette());
    // Contrast is measured as the distance in lightness from the button surface, which works for
    // light and dark looks alike.
    const double surface = lightness(p.color(QPalette::Active, QPalette::Button));
    const double active =
        std::abs(lightness(p.color(QPalette::Active, QPalette::ButtonText)) - surface);
    const double disabled =
        std::abs(lightness(p.color(QPalette::Disabled, QPalette::ButtonText)) - surface);
    // A disabled text may have at most 70 % of the active text's contrast, but must keep more than
    // 0.05 so that it can still be made out. If the active distance is 0.8, the disabled one has
    // to lie between 0.05 and 0.56.
    EXPECT_LT(disabled, active * 0.7);
    EXPECT_GT(disabled, 0.05);

    const QImage icon = ToolbarIcon(cmd::kZoomIn, IsDarkLook(look.id)).pixmap(32).toImage();
    // Averages the icon's lightness weighted by opacity, so transparent pixels count for nothing
    // and a half-transparent one counts half.
    double ink = 0, weight = 0;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) {
        const QColor c = icon.pixelColor(x, y);
        ink += c.alphaF() * lightness(c);
        weight += c.alphaF();
      }
    // A fully transparent picture would make the division below one by zero, so the test ends
    // here.
    ASSERT_GT(weight, 0);
    EXPECT_GT(std::abs(ink / weight - surface), 0.3);
  }
}

TEST_F(MainFrame, ChangingToTheDarkLookRepaintsTheToolbarIcons) {
  // Taken before the look changes; the images are compared by their pixels, so a new icon object
  // with the same picture would not pass.
  const QImage light = frame->Action(cmd::kZoomIn)->icon().pixmap(32).toImage();
  frame->Action(216)->trigger();
  EXPECT_NE(frame->Action(cmd::kZoomIn)->icon().pixmap(32).toImage(), light);
}

TEST_F(MainFrame, ToolbarHasTheButtonsInOrderWithCaptionsAndTooltips) {
  // A 0 stands for a separator.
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
  // Has to hold before the loop, which indexes both lists with the same counter. Buttons are then
  // compared by pointer: the toolbar must use the very action objects that Action returns, so
  // enabling or checking one shows everywhere.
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

  // The page area takes ownership of the new page. Its index of 1 is what ActivePageIndex reports
  // once it is active.
  auto* other = new CChildFrame(1);
  frame->PageArea()->addSubWindow(other);
  other->show();
  frame->PageArea()->setActiveSubWindow(other);
  EXPECT_EQ(frame->ActivePageIndex(), 1);
  EXPECT_EQ(MenuTitles(*frame),
            QStringList({"文件(&F)", "视图(&V)", "自动化实验", "处理", "帮助(&H)"}));

  // Goes back as well, since the menu has to follow the active page in both directions.
  frame->PageArea()->setActiveSubWindow(frame->LivePage());
  EXPECT_EQ(frame->CurrentMenu(), CMainFrame::MenuKind::LivePage);
}

TEST_F(MainFrame, LivePageSplitsChartAndRunLogThreeToOne) {
  frame->resize(1600, 900);
  frame->show();
  // The splitter has its real sizes only after the window is shown and laid out. The ratio is
  // taken over the sum of both parts, leaving out the handle, with 0.01 allowed for rounding to
  // whole pixels.
  QApplication::processEvents();
  const QList<int> sizes = frame->LivePage()->Splitter()->sizes();
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_NEAR(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]), 0.75, 0.01);
  EXPECT_EQ(frame->LivePage()->windowTitle(), "主页面");
}

TEST_F(MainFrame, CloseCommandAndTabCloseLeaveEveryPageOpen) {
  frame->show();
  frame->ShowOpenedPage();
  frame->OnCommand(cmd::kClose);
  for (QMdiSubWindow* page : frame->PageArea()->subWindowList()) {
    // A false result means the page refused the close event, which is how the tab's close button
    // is kept from removing it.
    EXPECT_FALSE(page->close()) << page->windowTitle().toStdString();
    EXPECT_TRUE(page->isVisible());
  }
  QApplication::processEvents();
  EXPECT_EQ(frame->PageArea()->subWindowList().size(), 3);  // live, comparison, opened
}

TEST_F(MainFrame, EveryCommandWithItsFeatureIsEnabled) {
  for (int id :
       {cmd::kReport, cmd::kTempLine, cmd::kAbout, cmd::kExit, cmd::kClose, 210, 216, cmd::kStop,
        cmd::kHeating, cmd::kSettings, cmd::kZero, cmd::kFlip, cmd::kUserProgram, cmd::kExpInfo})
    EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
}

TEST_F(MainFrame, MainTickPollsInstrumentAndFlowModuleOnlyWhileTheLinkIsAlive) {
  // The handler is called directly, so no test has to wait for a real timer. The link gets its
  // tick even when dead, which is why its count rises while the wire stays empty.
  frame->OnTimer(timer_id::kMainTick);
  EXPECT_EQ(link.ticks, 1);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) 设备连接失败！5013");

  link.alive = true;
  frame->OnTimer(timer_id::kMainTick);
  EXPECT_EQ(link.ticks, 2);
  // The order is part of the check: the instrument is asked before the flow module.
  EXPECT_EQ(wire.events, (std::vector<WireEvent>{FrameEvent(Peer::Instrument, {0x44}),
                                                 FrameEvent(Peer::FlowModule, {0x44})}));
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) 设备连接成功！5013");
}

TEST_F(MainFrame, ApplicationLookIsKeptAcrossARestart) {
  EXPECT_EQ(frame->CurrentLook(), 210);
  EXPECT_TRUE(frame->Action(210)->isChecked());
  frame->Action(216)->trigger();
  EXPECT_EQ(settings->value("ApplicationLook").toInt(), 216);

  // A second frame built on the same settings store plays the part of the restarted program.
  auto again = MakeFrame();
  EXPECT_EQ(again->CurrentLook(), 216);
  EXPECT_TRUE(again->Action(216)->isChecked());

  // A stored number that matches no look must fall back to 210 instead of being used.
  settings->setValue("ApplicationLook", 4711);
  EXPECT_EQ(MakeFrame()->CurrentLook(), 210);
}

TEST_F(MainFrame, ClosingTheWindowSaysGoodbyeToThePeersOnce) {
  frame->show();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(link.closed, 1);
  // The frame object outlives its window, so a late exit command can still reach it and must not
  // close the link a second time.
  frame->OnCommand(cmd::kExit);
  EXPECT_EQ(link.closed, 1);
}

// A signal to end (SIGHUP when the terminal closes or the user logs out) has
// nobody to answer: what runs is stopped without a question, then the
// goodbye; a second signal during the close changes nothing.
TEST_F(MainFrame, EverySignalToEndStopsWhatRunsAndSaysGoodbyeOnce) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    frame = MakeFrame();
    frame->show();
    link.closed = 0;
    wire.Clear();
    prompts.shown.clear();
    // Gives the close something to stop, and something a normal close could ask about.
    liveDoc.m_zoneOn[0] = 1;
    liveDoc.m_zoneTemp[0] = 120;
    SignalCloser closer([&] { frame->CloseUnattended(); });
    // Raises the second signal from inside the close itself, the moment at which a repeated
    // goodbye would be likeliest.
    link.whenClosed = [] { ::raise(SIGTERM); };
    ::raise(signal);
    // The close is carried out from the event loop and not inside the signal handler, so events
    // must run until the window is gone. The limit of 200 rounds lets a broken close fail the
    // checks instead of hanging the suite.
    for (int i = 0; i < 200 && frame->isVisible(); ++i) QApplication::processEvents();
    link.whenClosed = nullptr;
    // Lets whatever the second signal queued run before the goodbyes are counted.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(link.closed, 1);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(liveDoc.m_zoneOn[0], 0);
    EXPECT_EQ(wire.FramesTo(Peer::Instrument),
              (std::vector<std::vector<std::uint8_t>>{{0x41, 0x00, 0x00, 0x31, 0xFF, 0xFC}}));
  }
}

// A warning box runs its own event loop over the main window; a SIGTERM that
// arrives meanwhile must finish the box, not delete it from under its loop.
TEST_F(MainFrame, ClosingWhileAWarningBoxIsOpenFinishesTheBoxAndSaysGoodbye) {
  MessageBoxPrompts boxes;
  boxes.SetParent(frame.get());
  frame->show();
  SignalCloser closer([&] { frame->CloseUnattended(); });
  std::optional<PromptAnswer> answer;
  // The outer timer opens the box, which blocks in its own loop. The inner timer is set just
  // before, so it can fire only inside that loop and the signal arrives while the box is open.
  QTimer::singleShot(0, frame.get(), [&] {
    QTimer::singleShot(0, frame.get(), [] { ::raise(SIGTERM); });
    answer = boxes.Message("警告", "热电偶故障！", PromptIcon::Warning, PromptButtons::Ok);
  });
  for (int i = 0; i < 500 && !answer; ++i) QApplication::processEvents();
  ASSERT_TRUE(answer.has_value());
  // The box offers only Ok, so Cancel shows that it was dismissed and not answered.
  EXPECT_EQ(*answer, PromptAnswer::Cancel);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(link.closed, 1);
}

// Settings first, then the dialogs end what they drive, then the links go.
TEST_F(MainFrame, ClosingEndsAPurgeAndSavesSettingsBeforeTheLinksClose) {
  std::vector<std::string> order;
  frame->SetOnClosing([&] { order.push_back("settings"); });
  auto* dialog = new CSetDlg(liveDoc, commands, prompts, *settings, frame.get());
  dialog->show();
  dialog->PurgeChannelList()->setCurrentIndex(0);
  dialog->PurgeButton()->click();
  ASSERT_TRUE(dialog->PurgeRunning());
  // Runs at the moment the links close, so the checks inside see the state at that point: the
  // purge must already be over and the main tick stopped.
  link.whenClosed = [&] {
    order.push_back("links");
    EXPECT_FALSE(dialog->PurgeRunning());
    EXPECT_FALSE(frame->TimerActive(timer_id::kMainTick));
  };
  // Started here so that finding it inactive later proves that closing stopped it.
  frame->StartTimer(timer_id::kMainTick, kMainTickMs);
  // Drops the frames sent when the purge began, so the single flow module frame counted at the end
  // is the one that closing sends.
  wire.Clear();
  const size_t asked = prompts.shown.size();  // the purge's own start question
  frame->show();
  ASSERT_TRUE(frame->close());
  EXPECT_EQ(order, (std::vector<std::string>{"settings", "links"}));
  EXPECT_EQ(prompts.shown.size(), asked);  // closing ends the purge without asking again
  EXPECT_EQ(wire.FramesTo(Peer::FlowModule).size(), 1u);
}

TEST_F(MainFrame, AboutBoxIsCaptionedWithTheModelFamily) {
  frame->OnCommand(cmd::kAbout);
  // The command returns with the box still open, so it can be found as a child of the frame and
  // must be closed by the test.
  QDialog* about = frame->findChild<QDialog*>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "关于 KIV-7000");
  about->close();
}
