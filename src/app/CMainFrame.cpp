#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "ApplicationLook.h"
#include "CAboutDlg.h"
#include "CCTDlg.h"
#include "CChildFrame1.h"
#include "CCompareDoc.h"
#include "CCompareView.h"
#include "CControlDlg1.h"
#include "CExperimentInfoDlg.h"
#include "CExportDlg.h"
#include "CGPCDlg.h"
#include "CHeatDlg.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CKIVOpenView.h"
#include "CKIVView.h"
#include "CKissingerDlg.h"
#include "CPasswordDlg.h"
#include "CRationReportDlg.h"
#include "CReportDlg.h"
#include "CSelectDlg.h"
#include "CSetDlg.h"
#include "CShowDlg.h"
#include "CSixWayPulseSetDlg.h"
#include "CStyleDlg.h"
#include "CTemLineHandleDlg.h"
#include "CUAEDlg.h"
#include "CalibrationFit.h"
#include "ChartZoom.h"
#include "CommandIds.h"
#include "CommandJournal.h"
#include "CommandSender.h"
#include "CommandedMirrors.h"
#include "ComparePdf.h"
#include "CompareSpreadsheet.h"
#include "Concentration.h"
#include "CrashSnapshot.h"
#include "DialogPlacement.h"
#include "FlowCheck.h"
#include "HeatingMonitor.h"
#include "Link.h"
#include "LinkControl.h"
#include "Prompts.h"
#include "ReportCurve.h"
#include "ReportSettings.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"
#include "ShownLinkCaption.h"
#include "StopAll.h"
#include "TextExports.h"
#include "TimerIds.h"
#include "ToolbarIcons.h"
#include "UaeRun.h"
#include "UnattendedPrompts.h"
#include "UserGuide.h"

namespace {
QString LiveSaveFilter() {
  return CMainFrame::tr("数据文件(*.dat)|*.dat|定量文件(*.rat)|*.rat||");
}
QString OpenedSaveFilter() {
  return CMainFrame::tr("数据文件(*.dat)|*.dat|浓度文本(*.txt)|*.txt||");
}
QString OpenFilter() {
  return LiveSaveFilter();
}
const QString kProposedName = QStringLiteral("data1");
const QString kDefaultExtension = QStringLiteral("dat");

constexpr int kLivePage = 0;
constexpr int kOpenPage = 1;
constexpr int kComparePage = 2;

struct MenuItem {
  int id;  // cmd::kSeparator for a separator
  const char* text;
};

struct MenuLayout {
  const char* title;
  std::vector<MenuItem> items;
};

const std::vector<MenuLayout>& LivePageMenus() {
  static const std::vector<MenuLayout> menus = {
      {QT_TRANSLATE_NOOP("CMainFrame", "文件(&F)"),
       {{cmd::kOpen, QT_TRANSLATE_NOOP("CMainFrame", "打开(&O)...")},
        {cmd::kSaveData, QT_TRANSLATE_NOOP("CMainFrame", "保存(&S)")},
        {cmd::kSeparator, nullptr},
        {cmd::kExit, QT_TRANSLATE_NOOP("CMainFrame", "退出(&X)")}}},
      {QT_TRANSLATE_NOOP("CMainFrame", "自动化实验"),
       {{cmd::kExpInfo, QT_TRANSLATE_NOOP("CMainFrame", "实验信息")},
        {cmd::kDatabase, QT_TRANSLATE_NOOP("CMainFrame", "数据库")},
        {cmd::kUserProgram, QT_TRANSLATE_NOOP("CMainFrame", "自定义")}}},
      {QT_TRANSLATE_NOOP("CMainFrame", "处理"),
       {{cmd::kTempLine, QT_TRANSLATE_NOOP("CMainFrame", "温度线")},
        {cmd::kVoltage, QT_TRANSLATE_NOOP("CMainFrame", "电压")},
        {cmd::kConcPercent, QT_TRANSLATE_NOOP("CMainFrame", "浓度(%)")},
        {cmd::kConcPpm, QT_TRANSLATE_NOOP("CMainFrame", "浓度(ppm)")},
        {cmd::kConcMgM3, QT_TRANSLATE_NOOP("CMainFrame", "浓度(mg/m3)")}}},
      {QT_TRANSLATE_NOOP("CMainFrame", "系统"),
       {{cmd::kSettings, QT_TRANSLATE_NOOP("CMainFrame", "设置")},
        {cmd::kControl, QT_TRANSLATE_NOOP("CMainFrame", "控制")},
        {cmd::kShow, QT_TRANSLATE_NOOP("CMainFrame", "显示")}}},
      {QT_TRANSLATE_NOOP("CMainFrame", "帮助(&H)"),
       {{cmd::kUserGuide, QT_TRANSLATE_NOOP("CMainFrame", "用户指南(&G)")},
        {cmd::kAbout, QT_TRANSLATE_NOOP("CMainFrame", "关于(&A)...")}}},
  };
  return menus;
}

// Toolbar 185 in button order; 0 is a separator.
constexpr int kToolbarButtons[] = {
    cmd::kOpen,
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
    cmd::kAbout,
};

const char* const kPaneIdle[CMainFrame::kPaneCount] = {
    QT_TRANSLATE_NOOP("CMainFrame", "就绪"),      QT_TRANSLATE_NOOP("CMainFrame", "电压"),
    QT_TRANSLATE_NOOP("CMainFrame", "床层温度"),  QT_TRANSLATE_NOOP("CMainFrame", "MFC-1流量"),
    QT_TRANSLATE_NOOP("CMainFrame", "MFC-2流量"), QT_TRANSLATE_NOOP("CMainFrame", "MFC-3流量"),
};
}  // namespace

CMainFrame::CMainFrame(FrameServices services, FrameDocuments documents, QWidget* parent)
    : QMainWindow(parent),
      m_services(services),
      m_docs(documents),
      m_alarms(services.readings, documents.live, services.commands, services.prompts,
               services.clock,
               [this](const QString& text, std::function<void()> whenClosed) {
                 ShowWarningLater(text, std::move(whenClosed));
               }),
      m_status(services.readings, m_sampled, documents.live),
      m_steps{documents.live,    services.commands, services.pause,   *this,          m_run,
              services.readings, m_sampled,         services.prompts, services.clock, {}} {
  m_pages = new QMdiArea(this);
  m_pages->setViewMode(QMdiArea::TabbedView);
  m_pages->setTabsClosable(false);
  m_pages->setTabsMovable(true);
  m_pages->setTabShape(QTabWidget::Rounded);
  m_pages->setDocumentMode(true);
  setCentralWidget(m_pages);
  connect(m_pages, &QMdiArea::subWindowActivated, this, &CMainFrame::OnPageActivated);
  m_steps.heating = &m_heating;
  m_alarms.SetRunEnder([this](const QString& cause) { EndUaeRunEarly(m_steps, cause); });

  m_look = ReadLook(m_services.settings);
  m_commandWork = CommandWork();
  CreateActions();
  CreateMenus();
  CreateToolbar();
  CreateStatusBar();
  ApplyLook(m_look);

  setWindowTitle(QString::fromUtf8(kModelName));
  setWindowIcon(ProgramIcon());
  setGeometry(FirstGeometry(screen()->availableGeometry(), kFirstSize,
                            style()->pixelMetric(QStyle::PM_TitleBarHeight)));
}

// The first size on a screen that has room for it; on a smaller one the
// window, its title bar included, fills the screen's free area.
QRect CMainFrame::FirstGeometry(const QRect& available, const QSize& wanted, int titleBar) {
  const QSize room(available.width(), std::max(0, available.height() - titleBar));
  const QSize size = wanted.boundedTo(room);
  const QPoint offset((available.width() - size.width()) / 2,
                      titleBar + (room.height() - size.height()) / 2);
  return {available.topLeft() + offset, size};
}

CMainFrame::~CMainFrame() {
  // The page area outlives this part of the window and would report its pages
  // going away to a frame that is half gone.
  disconnect(m_pages, nullptr, this, nullptr);
}

QAction* CMainFrame::AddAction(int id, const QString& text) {
  auto* action = new QAction(text, this);
  action->setStatusTip(CommandPrompt(id));
  action->setToolTip(CommandTooltip(id));
  action->setShortcut(CommandShortcut(id));
  action->setEnabled(m_commandWork.count(id) > 0);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  m_actions[id] = action;
  return action;
}

void CMainFrame::CreateActions() {
  for (const MenuLayout& menu : LivePageMenus())
    for (const MenuItem& item : menu.items)
      if (item.id != cmd::kSeparator && !m_actions.count(item.id))
        AddAction(item.id, tr(item.text));
  AddAction(cmd::kClose, tr("关闭(&C)"));
  for (int id : kToolbarButtons)
    if (id != 0 && !m_actions.count(id)) AddAction(id, CommandTooltip(id));

  m_lookGroup = new QActionGroup(this);
  for (const LookEntry& look : ApplicationLooks()) {
    QAction* action = AddAction(look.id, LookMenuText(look.menuText));
    action->setCheckable(true);
    action->setEnabled(true);
    action->setChecked(look.id == m_look);
    m_lookGroup->addAction(action);
    disconnect(action, &QAction::triggered, this, nullptr);
    connect(action, &QAction::triggered, this, [this, id = look.id] { OnLook(id); });
  }
}

void CMainFrame::CreateMenus() {
  for (size_t i = 0; i < LivePageMenus().size(); ++i) {
    const MenuLayout& layout = LivePageMenus()[i];
    m_liveMenus[i] = new QMenu(tr(layout.title), this);
    for (const MenuItem& item : layout.items) {
      if (item.id == cmd::kSeparator)
        m_liveMenus[i]->addSeparator();
      else
        m_liveMenus[i]->addAction(m_actions[item.id]);
    }
  }

  // The main menu, shown while a page without a menu of its own is active.
  QMenu* file = new QMenu(tr("文件(&F)"), this);
  file->addAction(m_actions[cmd::kOpen]);
  file->addAction(m_actions[cmd::kClose]);
  file->addSeparator();
  file->addAction(m_actions[cmd::kExit]);
  QMenu* view = new QMenu(tr("视图(&V)"), this);
  m_mainMenus[0] = file;
  m_mainMenus[1] = view;
  // An opened data file needs its experiment information (the sample weight
  // that its reports divide by) and the processing commands, so its page
  // shares those menus with the live page.
  m_mainMenus[2] = m_liveMenus[1];
  m_mainMenus[3] = m_liveMenus[2];
  QMenu* help = new QMenu(tr("帮助(&H)"), this);
  help->addAction(m_actions[cmd::kUserGuide]);
  help->addAction(m_actions[cmd::kAbout]);
  m_mainMenus[4] = help;
  ShowMenu(MenuKind::Main);
}

void CMainFrame::CreateToolbar() {
  m_toolbar = new QToolBar(tr("标准"), this);
  m_toolbar->setObjectName(QStringLiteral("toolbar185"));
  m_toolbar->setIconSize(QSize(32, 32));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_toolbar->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : kToolbarButtons) {
    if (id == 0) {
      m_toolbar->addSeparator();
      continue;
    }
    QAction* action = m_actions[id];
    // Menu items carry their own texts; the button shows the short caption.
    action->setIconText(CommandTooltip(id));
    m_toolbar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, m_toolbar);
  PaintToolbarIcons();

  // View menu: the toolbar list, the status bar toggle, the application looks.
  QMenu* view = m_mainMenus[1];
  QMenu* bars = view->addMenu(tr("工具栏和停靠窗口(&T)"));
  QAction* toolbarToggle = m_toolbar->toggleViewAction();
  toolbarToggle->setStatusTip(CommandPrompt(cmd::kToolbar));
  m_actions[cmd::kToolbar] = toolbarToggle;
  bars->addAction(toolbarToggle);
  QMenu* looks = view->addMenu(tr("应用程序外观(&A)"));
  QMenu* office2007 = nullptr;
  for (const LookEntry& look : ApplicationLooks()) {
    if (look.submenu) {
      if (!office2007) office2007 = looks->addMenu(LookMenuText(look.submenu));
      office2007->addAction(m_actions[look.id]);
    } else {
      looks->addAction(m_actions[look.id]);
    }
  }
}

void CMainFrame::PaintToolbarIcons() {
  for (int id : kToolbarButtons)
    if (id != 0) m_actions[id]->setIcon(ToolbarIcon(id, IsDarkLook(m_look)));
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  for (int i = 0; i < kPaneCount; ++i) {
    auto* pane = new QLabel(tr(kPaneIdle[i]));
    pane->setMinimumWidth(kPaneWidths[i]);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    m_panes[i] = pane;
    // At least the given width; a longer reading widens its pane rather than
    // losing its unit.
    if (i == 0)
      bar->addWidget(pane, 1);
    else
      bar->addPermanentWidget(pane);
  }
  QAction* toggle = new QAction(tr("状态栏(&S)"), this);
  toggle->setCheckable(true);
  toggle->setChecked(true);
  toggle->setStatusTip(CommandPrompt(cmd::kStatusBar));
  connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
  m_actions[cmd::kStatusBar] = toggle;
  m_mainMenus[1]->insertAction(m_mainMenus[1]->actions().value(1), toggle);
}

void CMainFrame::ShowMenu(MenuKind kind) {
  m_menuKind = kind;
  QMenuBar* bar = menuBar();
  bar->clear();
  if (kind == MenuKind::LivePage) {
    for (QMenu* menu : m_liveMenus) bar->addMenu(menu);
  } else {
    for (QMenu* menu : m_mainMenus) bar->addMenu(menu);
  }
}

void CMainFrame::OpenLivePage() {
  if (m_livePage) return;
  m_docs.live.OnNewDocument();
  m_livePage = new CChildFrame1(m_docs.live);
  ConnectChart(m_livePage->ChartView());
  m_pages->addSubWindow(m_livePage);
  OpenComparePage();
  m_livePage->showMaximized();
  ShowLivePage();
}

// The page area hands the activation to the page it last saw made when the
// window first shows; the live page is the one the user starts on.
void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shownOnce || !m_livePage) return;
  m_shownOnce = true;
  ShowLivePage();
}

void CMainFrame::ShowLivePage() {
  m_pages->setActiveSubWindow(m_livePage);
  OnPageActivated(m_livePage);
}

// The comparison page lives from start-up to exit, behind the live page.
void CMainFrame::OpenComparePage() {
  m_comparePage = new CChildFrame(kComparePage);
  m_compareView = new CCompareView(m_docs.compare);
  m_compareView->onKissinger = [this] { OpenKissinger(); };
  m_comparePage->setWidget(m_compareView);
  m_comparePage->setWindowTitle(m_docs.compare.Title());
  m_pages->addSubWindow(m_comparePage);
  m_comparePage->showMaximized();
}

void CMainFrame::OnPageActivated(QMdiSubWindow* page) {
  // A deactivation (null) while the window loses focus keeps the menu.
  if (!page) return;
  auto* child = qobject_cast<CChildFrame*>(page);
  m_shownPage = child;
  ShowMenu(child && child->PageIndex() == 0 ? MenuKind::LivePage : MenuKind::Main);
  setWindowTitle(page->windowTitle() + QStringLiteral(" - ") + QString::fromUtf8(kModelName));
}

// The page last activated: while a dialog has the focus the page area has no
// active page of its own, yet the commands still act on the page shown.
int CMainFrame::ActivePageIndex() const {
  auto* child = qobject_cast<CChildFrame*>(m_pages->activeSubWindow());
  if (!child) child = m_shownPage.data();
  return child ? child->PageIndex() : -1;
}

void CMainFrame::SetCaption(const std::string& utf8) {
  setWindowTitle(ShownLinkCaption(utf8));
}

void CMainFrame::StartTimer(int id, int periodMs) {
  QTimer*& timer = m_timers[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
  timer->start(periodMs);
}

void CMainFrame::StopTimer(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool CMainFrame::TimerActive(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

// The work of each timer the main window owns.
const std::map<int, void (CMainFrame::*)()>& CMainFrame::TimerWork() {
  static const std::map<int, void (CMainFrame::*)()> work = {
      {timer_id::kMainTick, &CMainFrame::MainTick},
      {timer_id::kRangeDelete, &CMainFrame::RangeDeletionTick},
      {timer_id::kRangeSmooth, &CMainFrame::RangeSmoothingTick},
      {timer_id::kHeatMonitor, &CMainFrame::HeatMonitorTick},
      {timer_id::kPulseLoop, &CMainFrame::PulseLoopTick},
      {timer_id::kRunner, &CMainFrame::RunnerTick},
  };
  return work;
}

void CMainFrame::OnTimer(int id) {
  auto it = TimerWork().find(id);
  if (it != TimerWork().end()) (this->*it->second)();
}

void CMainFrame::HeatMonitorTick() {
  HeatingMonitorTick(m_docs.live, m_services.readings, m_heating, *this, [] {
    if (CHeatDlg* dialog = CHeatDlg::OpenManualDialog()) dialog->StopProgram();
  });
}

void CMainFrame::RunnerTick() {
  UaeRunnerTick(m_steps);
}

void CMainFrame::PulseLoopTick() {
  SixPortPulseLoopTick(m_steps);
}

namespace {
// How long a safe state waits, once the instrument is back, for the flow
// module before it goes anyway (main ticks).
constexpr std::int32_t kFlowModuleWaitTicks = 50;

QString SafeStateSentText() {
  return CMainFrame::tr("已停止全部：升温已停止，气流、检测器、阀门、恒温区与低温控制已关闭。");
}
}  // namespace

void CMainFrame::MainTick() {
  m_services.link.ConnectionTick(*this);
  FollowInJournal();
  SafeStateTick();
  if (!m_services.link.InstrumentAlive()) return;
  m_services.commands.Poll(Peer::Instrument);
  m_services.commands.Poll(Peer::FlowModule);
  m_alarms.MonitorAlarms(m_alarmTicks);
  if (m_docs.live.m_chartReady == 1 && LiveChart()) LiveChart()->AppendLast();
  m_status.RefreshStatus(m_zeroOffset, m_polarity, *this);
  if (!CountSnapshotTick(m_snapshotTicks, m_docs.live.SampleCount())) return;
  // Encoded here, where the series hold still; the disk is the writer's.
  if (auto job = m_ownSnapshot.Encode(m_docs.live)) m_snapshotWriter.Submit(std::move(*job));
}

// The journal hears every frame by itself; what it cannot hear is a program
// that ended without a stop (the heating monitor's end) and the run's step.
void CMainFrame::FollowInJournal() {
  if (!m_journal) return;
  const CKIVDoc& doc = m_docs.live;
  if (m_programWasRunning && !doc.m_programRunning && m_journal->State().heating) {
    CommandedState over = m_journal->State();
    over.heating = false;
    m_journal->Record(over);
  }
  m_programWasRunning = doc.m_programRunning;
  m_journal->RecordRun(doc.m_uaeRunning != 0, m_run.programPosition, doc.m_autoStep);
}

// The stop-everything the user chose at start-up goes once the instrument
// is connected; the flow module gets a few seconds more to come too, and
// hears its stops when it comes later.
void CMainFrame::SafeStateTick() {
  if (m_flowStopPending && m_services.link.FlowModuleConnected()) {
    m_flowStopPending = false;
    StopFlows(m_docs.live, m_services.commands);
  }
  if (!m_safeStatePending || !m_services.link.InstrumentAlive()) return;
  if (!m_services.link.FlowModuleConnected() && ++m_safeStateWait < kFlowModuleWaitTicks) return;
  m_safeStatePending = false;
  m_flowStopPending = !m_services.link.FlowModuleConnected();
  StopTimer(timer_id::kHeatMonitor);
  StopEverything(m_docs.live, m_services.commands, m_services.pause);
  ShowLater(NoticeTitle(), SafeStateSentText(), PromptIcon::Information, PromptButtons::Ok, {});
}

void CMainFrame::OfferSafeState(const CommandedState& state) {
  CKIVDoc& doc = m_docs.live;
  AdoptCommandedState(doc, state);
  m_programWasRunning = doc.m_programRunning;
  const QString text =
      tr("上次运行未正常结束：%1。\n\n是否停止全部？\n"
         "“是”：停止升温，关闭气流、检测器、阀门、恒温区与低温控制（仪器连接后立即发送）。\n"
         "“否”：继续监视，升温监视从记录恢复。")
          .arg(DescribeCommanded(state));
  if (m_services.prompts.Message(WarningTitle(), text, PromptIcon::Warning, PromptButtons::YesNo) ==
      PromptAnswer::Yes) {
    m_safeStatePending = true;
    m_safeStateWait = 0;
    return;
  }
  if (doc.m_programRunning != 1) return;
  m_heating = WatchProgram(ManualProgram(doc));
  StartTimer(timer_id::kHeatMonitor, kStepTickMs);
}

void CMainFrame::CommandRefused(const std::string& why) {
  if (m_refusalShown) return;
  m_refusalShown = true;
  ShowLater(NoticeTitle(), tr("命令超出允许范围，未发送：%1").arg(QString::fromStdString(why)),
            PromptIcon::Information, PromptButtons::Ok,
            [this](PromptAnswer) { m_refusalShown = false; });
}

void CMainFrame::RangeDeletionTick() {
  if (ActivePageIndex() == kComparePage) return CompareDeletionTick();
  CKIVDoc* doc = ActiveDocument();
  if (!doc) return StopTimer(timer_id::kRangeDelete);
  if (doc->m_cutEnd != 0) {
    StopTimer(timer_id::kRangeDelete);
    doc->DeleteSelection();
    if (CKIVView* chart = ActiveChart()) chart->ClearSelection();
    StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
  }
  if (doc->m_deleteMode == 0) StopTimer(timer_id::kRangeDelete);
}

// The comparison page deletes by temperature, from every curve at once.
void CMainFrame::CompareDeletionTick() {
  CCompareDoc& doc = m_docs.compare;
  if (doc.m_cutEnd != 0) {
    StopTimer(timer_id::kRangeDelete);
    doc.DeleteSelection();
    m_compareView->ClearSelection();
    StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
  }
  if (doc.m_deleteMode == 0) StopTimer(timer_id::kRangeDelete);
}

void CMainFrame::RangeSmoothingTick() {
  CKIVDoc* doc = ActiveDocument();
  if (!doc) return StopTimer(timer_id::kRangeSmooth);
  if (doc->m_cutEnd != 0) {
    StopTimer(timer_id::kRangeSmooth);
    if (ValidateRange(*doc)) {
      StraightenRange(*doc);
      if (CKIVView* chart = ActiveChart()) chart->ClearSelection();
    }
    StartTimer(timer_id::kRangeSmooth, kRangeTimerMs);
  }
  if (doc->m_denoiseMode == 0) StopTimer(timer_id::kRangeSmooth);
}

// Orders the range and keeps its end inside the curve; an empty range or one
// that starts past the curve is refused with a notice.
bool CMainFrame::ValidateRange(CKIVDoc& doc) {
  if (doc.m_cutStart > doc.m_cutEnd) std::swap(doc.m_cutStart, doc.m_cutEnd);
  const std::int32_t samples = doc.SampleCount();
  if (doc.m_cutEnd > samples) doc.m_cutEnd = samples - 1;
  if (doc.m_cutStart != doc.m_cutEnd && doc.m_cutStart < samples && doc.m_cutStart >= 0)
    return true;
  m_services.prompts.Notice(tr("所选区域无效！"));
  return false;
}

// A box runs its own event loop; shown from a timer's slot it would keep that
// timer from firing until it is closed (timer 2002 among them, and the
// instrument would see its link go silent). So it is shown once the tick has
// returned.
void CMainFrame::ShowLater(const QString& title, const QString& text, PromptIcon icon,
                           PromptButtons buttons, std::function<void(PromptAnswer)> whenClosed) {
  QTimer::singleShot(0, this, [=, this, whenClosed = std::move(whenClosed)] {
    const PromptAnswer answer = m_services.prompts.Message(title, text, icon, buttons);
    if (whenClosed) whenClosed(answer);
  });
}

void CMainFrame::ShowWarningLater(const QString& text, std::function<void()> whenClosed) {
  ShowLater(WarningTitle(), text, PromptIcon::Warning, PromptButtons::Ok,
            [whenClosed = std::move(whenClosed)](PromptAnswer) { whenClosed(); });
}

void CMainFrame::Zero() {
  m_zeroOffset = m_sampled.signalMean;
  m_docs.live.m_zeroRequest = 1;
  if (CKIVView* chart = LiveChart()) chart->LayoutChart();
}

bool CMainFrame::PositionFurnace(int target) {
  return m_furnace.PositionFurnace(target, m_docs.live, m_services.commands) ==
         FurnacePositioner::kDone;
}

void CMainFrame::StartHeatingMonitor(const HeatStepRecord& program) {
  m_heating = WatchProgram(SegmentsOf(program));
  StartTimer(timer_id::kHeatMonitor, kStepTickMs);
}

void CMainFrame::ResetRunCounters() {
  ::ResetRunCounters(m_run, m_docs.live);
}

bool CMainFrame::FlowOk(int channel) const {
  return ::FlowOk(m_docs.live, m_sampled, channel);
}

bool CMainFrame::ConfirmStopAll() {
  return ConfirmStopAll(m_services.prompts);
}

bool CMainFrame::ConfirmStopAll(Prompts& prompts) {
  const InstrumentEvidence evidence{m_journal ? &m_journal->State() : nullptr,
                                    &m_services.readings};
  const EarlyEndNotice notice = m_unattended ? EarlyEndNotice::AfterTick : EarlyEndNotice::Now;
  const bool stopped = ::ConfirmStopAll(
      m_docs.live, m_services.commands, m_services.pause, prompts, *this,
      [this, notice] { EndUaeRunEarly(m_steps, {}, notice); }, evidence);
  // A run it stopped must not leave an open editor locked as if running.
  if (m_steps.runChanged) m_steps.runChanged();
  return stopped;
}

CKIVDoc* CMainFrame::ActiveDocument() const {
  switch (ActivePageIndex()) {
    case kLivePage:
      return &m_docs.live;
    case kOpenPage:
      return &m_docs.open;
    default:
      return nullptr;
  }
}

CKIVView* CMainFrame::LiveChart() const {
  return m_livePage ? m_livePage->ChartView() : nullptr;
}

CKIVView* CMainFrame::ActiveChart() const {
  if (ActivePageIndex() == kLivePage) return LiveChart();
  if (ActivePageIndex() == kOpenPage) return m_openView;
  return nullptr;
}

void CMainFrame::RedrawActive() {
  if (CKIVView* chart = ActiveChart()) chart->DrawChart();
}

// What each command does. A command has work here or stays disabled until the
// feature behind it is built.
std::map<int, std::function<void()>> CMainFrame::CommandWork() {
  // Work on the document of the page shown; some commands also act on the
  // comparison page, which has its own document.
  const auto onDoc = [this](void (CMainFrame::*work)(CKIVDoc&),
                            void (CMainFrame::*onCompare)() = nullptr) {
    return [this, work, onCompare] {
      if (CKIVDoc* doc = ActiveDocument())
        (this->*work)(*doc);
      else if (onCompare && ActivePageIndex() == kComparePage)
        (this->*onCompare)();
    };
  };
  const auto zoom = [this](bool in, ZoomAxis axis) { return [this, in, axis] { Zoom(in, axis); }; };
  const auto processing = [this](int id) { return [this, id] { OnProcessing(id); }; };
  return {
      {cmd::kZero, [this] { Zero(); }},
      {cmd::kCutPeak, onDoc(&CMainFrame::StartCut, &CMainFrame::StartCompareCut)},
      {cmd::kDelete, onDoc(&CMainFrame::StartDeletion, &CMainFrame::StartCompareDeletion)},
      {cmd::kRestore, onDoc(&CMainFrame::RestoreDeletion)},
      {cmd::kRuler, onDoc(&CMainFrame::StartReadout, &CMainFrame::StartCompareReadout)},
      {cmd::kFlip, onDoc(&CMainFrame::FlipSignal)},
      {cmd::kDenoise, onDoc(&CMainFrame::StartSmoothing)},
      {cmd::kStop, [this] { ConfirmStopAll(); }},
      {cmd::kOpen, [this] { OpenDataFile(); }},
      {cmd::kSaveData, [this] { SaveData(); }},
      {cmd::kZoomIn, zoom(true, ZoomAxis::Both)},
      {cmd::kZoomOut, zoom(false, ZoomAxis::Both)},
      {cmd::kHZoomIn, zoom(true, ZoomAxis::Time)},
      {cmd::kHZoomOut, zoom(false, ZoomAxis::Time)},
      {cmd::kVZoomIn, zoom(true, ZoomAxis::Signal)},
      {cmd::kVZoomOut, zoom(false, ZoomAxis::Signal)},
      {cmd::kHeating, [this] { OpenHeating(); }},
      {cmd::kGasPath, [this] { OpenGasPath(); }},
      {cmd::kControl,
       [this] { OpenModeless<CControlDlg1>(this, m_docs.live, m_services.commands); }},
      {cmd::kShow, [this] { OpenModeless<CShowDlg>(this, m_services.readings); }},
      {cmd::kSettings, [this] { OpenSettings(); }},
      {cmd::kUserProgram, [this] { OpenUserProgram(); }},
      {cmd::kExpInfo, [this] { OpenExperimentInfo(); }},
      {cmd::kReport, [this] { OnReport(); }},
      {cmd::kTempLine, [this] { OpenTemperatureLine(); }},
      {cmd::kVoltage, processing(cmd::kVoltage)},
      {cmd::kConcPercent, processing(cmd::kConcPercent)},
      {cmd::kConcPpm, processing(cmd::kConcPpm)},
      {cmd::kConcMgM3, processing(cmd::kConcMgM3)},
      {cmd::kAbout, [this] { ShowAbout(); }},
      {cmd::kUserGuide, [this] { ShowUserGuide(); }},
      {cmd::kExit, [this] { close(); }},
      {cmd::kClose, [] {}},     // pages are not closed from the menu
      {cmd::kDatabase, [] {}},  // has no work of its own
  };
}

void CMainFrame::OnCommand(int id) {
  auto work = m_commandWork.find(id);
  if (work == m_commandWork.end() || !m_actions.count(id) || !m_actions[id]->isEnabled()) return;
  work->second();
}

void CMainFrame::StartCut(CKIVDoc& doc) {
  if (doc.m_deleteMode != 0 || doc.m_denoiseMode != 0) return;
  doc.m_peakMode = 1;
  // A marker left from the last cut would make this cut's first click its
  // end, with a start the user no longer sees or means.
  if (CKIVView* chart = ActiveChart()) return chart->ClearSelection();
  RedrawActive();
}

void CMainFrame::StartDeletion(CKIVDoc& doc) {
  if (doc.m_peakMode != 0 || doc.m_denoiseMode != 0) return;
  doc.m_deleteMode = 1;
  StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
}

void CMainFrame::RestoreDeletion(CKIVDoc& doc) {
  if (doc.m_deletedPos == kNothingDeleted) return;
  doc.RestoreDeleted();
  if (CKIVView* chart = ActiveChart()) chart->LayoutChart();
  doc.m_deletedPos = kNothingDeleted;
}

void CMainFrame::StartCompareCut() {
  CCompareDoc& doc = m_docs.compare;
  if (doc.m_deleteMode != 0) return;
  doc.m_peakMode = 1;
  m_compareView->ClearSelection();  // as on the other pages: a new cut, no old marker
}

void CMainFrame::StartCompareDeletion() {
  CCompareDoc& doc = m_docs.compare;
  if (doc.m_peakMode != 0) return;
  doc.m_deleteMode = 1;
  m_compareView->DrawChart();
  StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
}

void CMainFrame::StartCompareReadout() {
  m_docs.compare.m_readoutMode = 1;
}

void CMainFrame::StartReadout(CKIVDoc& doc) {
  doc.m_readoutMode = 1;
}

void CMainFrame::FlipSignal(CKIVDoc& doc) {
  m_polarity = -m_polarity;
  for (std::int32_t& v : doc.m_voltage) v = -v;
  RedrawActive();
}

void CMainFrame::StartSmoothing(CKIVDoc& doc) {
  if (doc.m_peakMode != 0 || doc.m_deleteMode != 0) return;
  doc.m_denoiseMode = 1;
  StartTimer(timer_id::kRangeSmooth, kRangeTimerMs);
}

void CMainFrame::ShowUserGuide() {
  const QString file = UserGuideFileFor(QCoreApplication::applicationDirPath(), CurrentLanguage());
  if (file.isEmpty()) return m_services.prompts.Notice(tr("未找到用户指南。"));
  auto* guide = new CUserGuideDlg(file, this);
  guide->setAttribute(Qt::WA_DeleteOnClose);
  guide->show();
}

void CMainFrame::ShowAbout() {
  auto* about = new CAboutDlg(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->open();
}

void CMainFrame::Zoom(bool in, ZoomAxis axis) {
  ChartBase* chart =
      ActivePageIndex() == kComparePage ? static_cast<ChartBase*>(m_compareView) : ActiveChart();
  if (!chart) return;
  if (in)
    chart->ZoomIn(axis);
  else
    chart->ZoomOut(axis);
}

// The written format follows the chosen name, never the dialog's filter.
void CMainFrame::SaveData() {
  const int page = ActivePageIndex();
  if (page == kComparePage) return SaveComparison();
  if (page != kLivePage && page != kOpenPage) return;
  CKIVDoc& doc = page == kLivePage ? m_docs.live : m_docs.open;
  const QString path =
      m_services.prompts.SaveFileName(m_docs.live.m_dataFolder, kProposedName, kDefaultExtension,
                                      page == kLivePage ? LiveSaveFilter() : OpenedSaveFilter());
  if (path.isEmpty()) return;
  bool written = true;
  SetLastWriteError({});
  switch (FileKindOf(path)) {
    case FileKind::Data:
      written = SaveSeries(doc, path);
      break;
    case FileKind::Calibration:
      if (page == kLivePage) written = SaveCalibration(doc, path);
      break;
    case FileKind::Text:
      written = page == kLivePage ? WriteTwoTemperatureText(doc, path)
                                  : WriteConcentrationText(doc, m_docs.live.m_molarMass, path);
      break;
    default:
      break;
  }
  // A lab user must know when a curve did not reach the disk.
  if (!written) m_services.prompts.Notice(WithWriteReason(tr("数据保存失败！")));
  if (written && page == kOpenPage) OpenedPageSaved(path);
}

// A name ending in ".xls" is given the "x" of the format it gets; the file
// under that name is asked about, since the dialog asked about the other.
void CMainFrame::SaveComparison() {
  const QString chosen =
      m_services.prompts.SaveFileName(m_docs.live.m_dataFolder, kCompareProposedName,
                                      kCompareDefaultExtension, CompareSaveFilter());
  if (chosen.isEmpty()) return;
  const CompareSaveChoice choice = CompareSaveChoiceFor(chosen);
  if (choice.kind == FileKind::Other) return;
  if (choice.path != chosen && QFile::exists(choice.path) &&
      m_services.prompts.Message(NoticeTitle(), tr("%1 已存在。\n要替换它吗？").arg(choice.path),
                                 PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
    return;
  bool written = false;
  SetLastWriteError({});
  if (choice.kind == FileKind::Pdf) {
    written = WriteComparePdf(choice.path, ReportTextsFrom(m_services.settings), m_docs.compare);
  } else {
    AskValue(ValueMode::ExportStep, nullptr);
    written = WriteCompareSpreadsheet(m_docs.compare, choice.path);
  }
  if (!written) m_services.prompts.Notice(WithWriteReason(tr("数据保存失败！")));
}

void CMainFrame::OpenDataFile() {
  const QString path = m_services.prompts.OpenFileName(m_docs.open.m_dataFolder, OpenFilter());
  if (!path.isEmpty()) OpenDataFileAt(path);
}

bool CMainFrame::OpenRecoveredSnapshot(CrashSnapshotClaim claim) {
  if (!OpenDataFileAt(claim.SnapshotPath())) return false;
  m_recoveredSnapshot = std::move(claim);
  return true;
}

// Saved as a data file of its own, the recovered series no longer need their
// snapshot; saved over the snapshot itself, the file is what was saved.
void CMainFrame::OpenedPageSaved(const QString& path) {
  if (!m_recoveredSnapshot.Held() || FileKindOf(path) != FileKind::Data) return;
  if (QFileInfo(path) == QFileInfo(m_recoveredSnapshot.SnapshotPath()))
    m_recoveredSnapshot.Release();
  else
    m_recoveredSnapshot.RemoveSnapshot();
}

bool CMainFrame::OpenDataFileAt(const QString& path) {
  CKIVOpenDoc& doc = m_docs.open;
  doc.m_concentration.clear();
  const FileKind kind = FileKindOf(path);
  if (kind == FileKind::Data || kind == FileKind::Calibration) {
    const LoadResult result =
        kind == FileKind::Data ? LoadSeries(doc, path) : LoadCalibration(doc, path);
    if (!result.opened) {
      m_services.prompts.Notice(tr("无法打开文件！"));
      return false;
    }
    // The page no longer shows the recovered series; the snapshot stays.
    if (kind == FileKind::Data) m_recoveredSnapshot.Release();
    if (const QString notice = LoadNotice(result, kind); !notice.isEmpty())
      m_services.prompts.Notice(notice);
    if (kind == FileKind::Calibration && !FitDocumentCalibration(doc)) {
      m_services.prompts.Notice(tr("无法拟合数据！"));
      return false;
    }
  }
  ShowOpenedPage();
  if (!m_openView) return true;
  m_openView->ClearSelection();  // a range of the previous file means nothing here
  m_openView->LayoutChart();
  return true;
}

void CMainFrame::ShowOpenedPage() {
  if (!m_openPage) {
    m_docs.open.OnNewDocument();
    m_openPage = new CChildFrame(kOpenPage);
    m_openView = new CKIVOpenView(m_docs.open);
    m_openView->SetLiveView(LiveChart());
    m_openView->SetLiveDocument(&m_docs.live);
    ConnectChart(m_openView);
    m_openPage->setWidget(m_openView);
    m_openPage->setWindowTitle(m_docs.open.Title());
    m_pages->addSubWindow(m_openPage);
    m_openPage->showMaximized();
  }
  m_pages->setActiveSubWindow(m_openPage);
  OnPageActivated(m_openPage);
}

// The value dialog, modal; chart is the chart it scales (modes 2 to 5).
void CMainFrame::AskValue(ValueMode mode, CKIVView* chart) {
  CExportDlg dialog(
      mode, 0, {m_docs.live, m_docs.compare, m_services.prompts, chart, LiveChart(), {}}, this);
  dialog.exec();
}

void CMainFrame::ConnectChart(CKIVView* chart) {
  chart->onAxisDialog = [this, chart](ValueMode mode) { AskValue(mode, chart); };
  chart->onCutToFit = [this](int value) { EndFitCut(value); };
  chart->onCutToFitCancelled = [this] { EndFitCut(std::nullopt); };
}

// The fit page asked for a peak: the reports step aside while it is cut.
void CMainFrame::BeginFitCut() {
  if (m_reportDlg) m_reportDlg->hide();
  if (CKIVDoc* doc = ActiveDocument()) StartCut(*doc);
}

// The chart completed the cut (its area / 1000) or left cut mode without one.
void CMainFrame::EndFitCut(std::optional<int> value) {
  if (!m_reportDlg) return;
  if (value)
    m_reportDlg->FitPage()->TakeCutValue(*value);
  else
    m_reportDlg->FitPage()->CancelCut();
  m_reportDlg->show();
}

// A new modeless window each time, over its owner (this window or a panel,
// so that it stays above the panel); it deletes itself when closed.
template <class Dialog, class... Args>
Dialog* CMainFrame::OpenModeless(QWidget* owner, Args&&... args) {
  auto* dialog = new Dialog(std::forward<Args>(args)..., owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  ShowCascaded(dialog, owner);
  return dialog;
}

// The panel's dialogs live on when it closes: they go over to this window.
void CMainFrame::AdoptDialogsOf(QWidget* panel) {
  for (QDialog* dialog : panel->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!dialog->isVisible()) continue;
    const QPoint at = dialog->pos();
    dialog->setParent(this, dialog->windowFlags());
    dialog->move(at);
    dialog->show();
  }
}

// One manual heating dialog at a time: the command brings an open one back.
void CMainFrame::OpenHeating() {
  if (m_docs.live.m_heatDlgOpen == 1) {
    if (CHeatDlg* open = CHeatDlg::OpenManualDialog()) {
      open->showNormal();
      open->raise();
      open->activateWindow();
      return;
    }
  }
  NewHeatingDialog(this);
}

void CMainFrame::NewHeatingDialog(QWidget* owner) {
  OpenModeless<CHeatDlg>(owner, CHeatDlg::kManualMode, m_docs.live, m_services.commands,
                         m_services.pause, m_services.prompts, static_cast<FrameHooks&>(*this));
}

// A new panel each time. Its furnace box opens a heating dialog of its own
// and its zone boxes the zone dialog.
void CMainFrame::OpenGasPath() {
  auto* panel = new CGPCDlg(kPanelManual, m_docs.live, m_services.readings, m_sampled,
                            m_services.commands, m_services.pause, m_services.prompts, this);
  panel->openHeatingDialog = [this, panel] { NewHeatingDialog(panel); };
  panel->openSixPortPulseDialog = [this, panel] {
    OpenModeless<CSixWayPulseSetDlg>(panel, CSixWayPulseSetDlg::kStandaloneMode, -1, m_steps);
  };
  panel->openZoneDialog = [this, panel](int zone, PanelMode panelMode) {
    OpenModeless<CCTDlg>(panel, zone, panelMode, m_docs.live, m_services.commands,
                         m_services.prompts);
  };
  connect(panel, &QDialog::finished, this, [this, panel] { AdoptDialogsOf(panel); });
  ShowCascaded(panel, this);
}

// One editor at a time; while a run is active it opens to watch the run.
// The editor deletes itself when closed, and the run goes on without it.
void CMainFrame::OpenUserProgram() {
  if (m_editor) {
    m_editor->showNormal();
    m_editor->raise();
    m_editor->activateWindow();
    return;
  }
  const bool running = m_docs.live.m_uaeRunning == 1;
  if (!running && (m_docs.live.m_programRunning == 1 || AutomaticRunActive(m_steps))) {
    m_services.prompts.Notice(tr("请先停止正在进行的自动化实验或升温！"));
    return;
  }
  m_editor = new CUAEDlg(m_steps, m_services.prompts, m_docs.compare, this);
  m_steps.runChanged = [editor = m_editor] {
    if (!editor) return;
    editor->RefreshProgramList();
    editor->RefreshButtons();
  };
  ShowCascaded(m_editor, this);
}

void CMainFrame::OpenExperimentInfo() {
  const int page = ActivePageIndex();
  if (page != kLivePage && page != kOpenPage) return;
  OpenModeless<CExperimentInfoDlg>(
      this, page == kLivePage ? CExperimentInfoDlg::kLivePage : CExperimentInfoDlg::kOpenedPage,
      page == kLivePage ? static_cast<CKIVDoc&>(m_docs.live) : m_docs.open, m_docs.live,
      m_services.prompts, m_services.clock);
}

// With a peak being cut, the cut range goes to the selection dialog (on the
// opened page only while it shows the signal); otherwise the reports open
// on what was cut before.
void CMainFrame::OnReport() {
  const int page = ActivePageIndex();
  if (page != kLivePage && page != kOpenPage) return;
  CKIVDoc& doc = page == kLivePage ? m_docs.live : m_docs.open;
  if (doc.m_peakMode == 0) {
    OpenReportContainer();
    return;
  }
  if (!ValidateRange(doc)) return;
  if (page == kOpenPage && doc.m_concUnit != kUnitVoltage) {
    OpenReportContainer();
    return;
  }
  auto* select = new CSelectDlg(
      MakeReportContext(), doc, [this] { ReopenReportContainer(); }, [this] { RedrawActive(); },
      this);
  select->SetCompare([this, &doc] { AddToComparison(doc); });
  ShowCascaded(select, this);
}

void CMainFrame::OpenTemperatureLine() {
  if (ActivePageIndex() != kOpenPage) return;
  OpenModeless<CTemLineHandleDlg>(this, m_docs.open, m_services.prompts,
                                  [this] { m_openView->DrawChart(); });
}

CReportDlg* CMainFrame::ReportDialog() const {
  return m_reportDlg;
}

// The cut range joins the comparison page; its name and colour follow.
void CMainFrame::AddToComparison(const CKIVDoc& doc) {
  ReportCurve cut = CopyReportCurve(doc);
  m_docs.compare.AddCurve(std::move(cut.voltage), std::move(cut.temperature));
  auto* style = new CStyleDlg(m_docs.compare, this);
  style->setAttribute(Qt::WA_DeleteOnClose);
  connect(style, &QDialog::finished, this, [this] { m_compareView->DrawChart(); });
  ShowCascaded(style, this);
}

void CMainFrame::OpenKissinger() {
  CKissingerDlg::Open(m_docs.compare, m_services.prompts, this);
}

// One container: "报告" brings the open one forward, so that a fit page
// waiting for its cut is the one the cut goes to. A new sample peak is cut
// afresh for every page, so it replaces the open container.
void CMainFrame::OpenReportContainer() {
  if (m_reportDlg) {
    m_reportDlg->show();
    m_reportDlg->raise();
    m_reportDlg->activateWindow();
    return;
  }
  m_reportDlg = new CReportDlg(MakeReportContext(), CReportDlg::kSorptionTab, this);
  ShowCascaded(m_reportDlg, this);
}

void CMainFrame::ReopenReportContainer() {
  if (m_reportDlg) {
    // Deleted on close; the pointer must not name it meanwhile.
    CReportDlg* old = m_reportDlg;
    m_reportDlg = nullptr;
    old->close();
  }
  OpenReportContainer();
}

ReportContext CMainFrame::MakeReportContext() {
  ReportContext context;
  context.activeDocument = [this] { return ActiveDocument(); };
  context.live = &m_docs.live;
  context.prompts = &m_services.prompts;
  context.texts = ReportTextsFrom(m_services.settings);
  context.screenClientHeight = screen()->availableGeometry().height();
  context.beginFitCut = [this] { BeginFitCut(); };
  return context;
}

void CMainFrame::OpenSettings() {
  auto* password = new CPasswordDlg(
      m_services.settings, m_services.prompts,
      [this] {
        OpenModeless<CSetDlg>(this, m_docs.live, m_services.commands, m_services.prompts,
                              m_services.settings);
      },
      this);
  password->setAttribute(Qt::WA_DeleteOnClose);
  ShowCascaded(password, this);
}

// The processing commands act on the opened data file only.
void CMainFrame::OnProcessing(int id) {
  if (ActivePageIndex() != kOpenPage) return;
  CKIVDoc& doc = m_docs.open;
  if (id == cmd::kVoltage) {
    doc.m_concUnit = kUnitVoltage;
  } else {
    // Without a line every sample would read as one concentration.
    if (!HasConcentrationCalibration(doc)) return m_services.prompts.Notice(CalibrationNeeded());
    if (id == cmd::kConcMgM3) AskValue(ValueMode::MolarMass, nullptr);
    DeriveConcentration(doc);
    doc.m_concUnit = id == cmd::kConcPercent ? kUnitPercent
                     : id == cmd::kConcPpm   ? kUnitPpm
                                             : kUnitMgPerM3;
  }
  RedrawActive();
}

void CMainFrame::OnLook(int id) {
  if (!IsLook(id)) return;
  m_look = id;
  WriteLook(m_services.settings, id);
  ApplyLook(id);
  PaintToolbarIcons();
  m_actions[id]->setChecked(true);
  update();
}

QString CMainFrame::PaneText(int pane) const {
  return pane >= 0 && pane < kPaneCount ? m_panes[pane]->text() : QString();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane < 0 || pane >= kPaneCount) return;
  m_panes[pane]->setText(text);
  // Should the window be too narrow for every pane, the tip shows it whole.
  m_panes[pane]->setToolTip(text);
}

QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// Some dialogs run their own event loop on a stack frame below this one (a
// warning box, the value dialog, a file dialog): deleting them here would pull
// the object from under that loop. Finishing them ends their loops once this
// handler returns, and those that delete themselves do so later.
void CMainFrame::CloseEveryDialog() {
  QList<QDialog*> dialogs = findChildren<QDialog*>();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && !dialogs.contains(dialog))
      dialogs << dialog;
  // Innermost first: a box a dialog opened ends before the dialog does.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->isVisible()) (*it)->done(QDialog::Rejected);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_linksClosed) return event->accept();
  UnattendedPrompts nobody;
  if (!RunClose(m_unattended ? static_cast<Prompts&>(nobody) : m_services.prompts, true)) {
    m_unattended = false;
    return event->ignore();
  }
  event->accept();
}

void CMainFrame::CloseUnattended() {
  m_unattended = true;
  close();
}

void CMainFrame::CloseWithoutWindows() {
  if (m_linksClosed) return;
  m_unattended = true;
  UnattendedPrompts nobody;
  RunClose(nobody, false);
}

// The close once it may go ahead: settings, what the dialogs drive, timers,
// the goodbye, the journal's closing line, the snapshot being written.
bool CMainFrame::RunClose(Prompts& prompts, bool withWindows) {
  if (!ConfirmStopAll(prompts)) return false;
  if (m_onClosing) m_onClosing();
  // Dialogs that drive something on their own (a purge countdown) stop it when
  // they finish; that must happen while the links are still open.
  if (withWindows) CloseEveryDialog();
  for (auto& [id, timer] : m_timers) timer->stop();
  m_services.link.CloseLinks();
  m_linksClosed = true;
  if (m_journal) m_journal->MarkClosed();
  // A snapshot being written is finished before the program may end. A close
  // the user agreed to has dealt with the data, so this start's snapshot goes
  // with it; one that nobody answered (a signal, the display lost) keeps it
  // for the next start to offer.
  m_snapshotWriter.WaitIdle();
  if (!m_unattended) m_ownSnapshot.Remove();
  return true;
}
