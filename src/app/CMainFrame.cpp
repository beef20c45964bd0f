#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "ApplicationLook.h"
#include "CAboutDlg.h"
#include "CChildFrame1.h"
#include "CKIVDoc.h"
#include "CommandIds.h"
#include "CommandSender.h"
#include "Link.h"
#include "LinkControl.h"
#include "ToolbarIcons.h"

namespace {
// Commands whose work exists. The others stay visible but disabled until the
// dialogs and features behind them are built.
const std::set<int> kReadyCommands = {
    cmd::kAbout, cmd::kExit, cmd::kClose, cmd::kDatabase, cmd::kStatusBar, cmd::kToolbar,
};

struct MenuItem {
  int id;  // cmd::kSeparator for a separator
  const char* text;
};

struct MenuSpec {
  const char* title;
  std::vector<MenuItem> items;
};

const std::vector<MenuSpec>& LivePageMenus() {
  static const std::vector<MenuSpec> menus = {
      {"文件(&F)",
       {{cmd::kOpen, "打开(&O)..."},
        {cmd::kSaveData, "保存(&S)"},
        {cmd::kSeparator, nullptr},
        {cmd::kExit, "退出(&X)"}}},
      {"自动化实验",
       {{cmd::kExpInfo, "实验信息"}, {cmd::kDatabase, "数据库"}, {cmd::kUserProgram, "自定义"}}},
      {"处理",
       {{cmd::kTempLine, "温度线"},
        {cmd::kVoltage, "电压"},
        {cmd::kConcPercent, "浓度(%)"},
        {cmd::kConcPpm, "浓度(ppm)"},
        {cmd::kConcMgM3, "浓度(mg/m3)"}}},
      {"系统", {{cmd::kSettings, "设置"}, {cmd::kControl, "控制"}, {cmd::kShow, "显示"}}},
      {"帮助(&H)", {{cmd::kAbout, "关于(&A)..."}}},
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
    "就绪", "电压", "床层温度", "MFC-1流量", "MFC-2流量", "MFC-3流量",
};
}  // namespace

CMainFrame::CMainFrame(FrameServices services, FrameDocuments documents, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_docs(documents) {
  m_pages = new QMdiArea(this);
  m_pages->setViewMode(QMdiArea::TabbedView);
  m_pages->setTabsClosable(false);
  m_pages->setTabsMovable(true);
  m_pages->setTabShape(QTabWidget::Rounded);
  m_pages->setDocumentMode(true);
  setCentralWidget(m_pages);
  connect(m_pages, &QMdiArea::subWindowActivated, this, &CMainFrame::OnPageActivated);

  m_look = ReadLook(m_services.settings);
  CreateActions();
  CreateMenus();
  CreateToolbar();
  CreateStatusBar();
  ApplyLook(m_look);

  setWindowTitle(QString::fromUtf8(kModelName));
  setWindowIcon(ProgramIcon());
  resize(1280, 800);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddAction(int id, const QString& text) {
  auto* action = new QAction(text, this);
  action->setStatusTip(CommandPrompt(id));
  action->setToolTip(CommandTooltip(id));
  action->setEnabled(kReadyCommands.count(id) > 0);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  m_actions[id] = action;
  return action;
}

void CMainFrame::CreateActions() {
  for (const MenuSpec& menu : LivePageMenus())
    for (const MenuItem& item : menu.items)
      if (item.id != cmd::kSeparator && !m_actions.count(item.id))
        AddAction(item.id, QString::fromUtf8(item.text));
  AddAction(cmd::kClose, QStringLiteral("关闭(&C)"));
  for (int id : kToolbarButtons)
    if (id != 0 && !m_actions.count(id)) AddAction(id, CommandTooltip(id));

  m_lookGroup = new QActionGroup(this);
  for (const LookEntry& look : ApplicationLooks()) {
    QAction* action = AddAction(look.id, QString::fromUtf8(look.menuText));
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
    const MenuSpec& spec = LivePageMenus()[i];
    m_liveMenus[i] = new QMenu(QString::fromUtf8(spec.title), this);
    for (const MenuItem& item : spec.items) {
      if (item.id == cmd::kSeparator)
        m_liveMenus[i]->addSeparator();
      else
        m_liveMenus[i]->addAction(m_actions[item.id]);
    }
  }

  // The main menu, shown while a page without a menu of its own is active.
  QMenu* file = new QMenu(QStringLiteral("文件(&F)"), this);
  file->addAction(m_actions[cmd::kOpen]);
  file->addAction(m_actions[cmd::kClose]);
  file->addSeparator();
  file->addAction(m_actions[cmd::kExit]);
  QMenu* view = new QMenu(QStringLiteral("视图(&V)"), this);
  m_mainMenus[0] = file;
  m_mainMenus[1] = view;
  QMenu* help = new QMenu(QStringLiteral("帮助(&H)"), this);
  help->addAction(m_actions[cmd::kAbout]);
  m_mainMenus[2] = help;
  ShowMenu(MenuKind::Main);
}

void CMainFrame::CreateToolbar() {
  m_toolbar = new QToolBar(QStringLiteral("标准"), this);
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
    action->setIcon(ToolbarIcon(id));
    // Menu items carry their own texts; the button shows the short caption.
    action->setIconText(CommandTooltip(id));
    m_toolbar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, m_toolbar);

  // View menu: the toolbar list, the status bar toggle, the application looks.
  QMenu* view = m_mainMenus[1];
  QMenu* bars = view->addMenu(QStringLiteral("工具栏和停靠窗口(&T)"));
  QAction* toolbarToggle = m_toolbar->toggleViewAction();
  toolbarToggle->setStatusTip(CommandPrompt(cmd::kToolbar));
  m_actions[cmd::kToolbar] = toolbarToggle;
  bars->addAction(toolbarToggle);
  QMenu* looks = view->addMenu(QStringLiteral("应用程序外观(&A)"));
  QMenu* office2007 = nullptr;
  for (const LookEntry& look : ApplicationLooks()) {
    if (look.submenu) {
      if (!office2007) office2007 = looks->addMenu(QString::fromUtf8(look.submenu));
      office2007->addAction(m_actions[look.id]);
    } else {
      looks->addAction(m_actions[look.id]);
    }
  }
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  for (int i = 0; i < kPaneCount; ++i) {
    auto* pane = new QLabel(QString::fromUtf8(kPaneIdle[i]));
    pane->setMinimumWidth(kPaneWidths[i]);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    m_panes[i] = pane;
    if (i == 0) {
      bar->addWidget(pane, 1);
    } else {
      pane->setFixedWidth(kPaneWidths[i]);
      bar->addPermanentWidget(pane);
    }
  }
  QAction* toggle = new QAction(QStringLiteral("状态栏(&S)"), this);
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
  m_pages->addSubWindow(m_livePage);
  m_livePage->showMaximized();
  m_pages->setActiveSubWindow(m_livePage);
  OnPageActivated(m_livePage);
}

void CMainFrame::OnPageActivated(QMdiSubWindow* page) {
  // A deactivation (null) while the window loses focus keeps the menu.
  if (!page) return;
  auto* child = qobject_cast<CChildFrame*>(page);
  ShowMenu(child && child->PageIndex() == 0 ? MenuKind::LivePage : MenuKind::Main);
  setWindowTitle(page->windowTitle() + QStringLiteral(" - ") + QString::fromUtf8(kModelName));
}

int CMainFrame::ActivePageIndex() const {
  auto* child = qobject_cast<CChildFrame*>(m_pages->activeSubWindow());
  if (!child) child = qobject_cast<CChildFrame*>(m_pages->currentSubWindow());
  return child ? child->PageIndex() : -1;
}

void CMainFrame::SetCaption(const std::string& utf8) {
  setWindowTitle(QString::fromStdString(utf8));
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

void CMainFrame::OnTimer(int id) {
  if (id == kMainTimer) MainTick();
}

void CMainFrame::MainTick() {
  m_services.link.ConnectionTick(*this);
  if (!m_services.link.InstrumentAlive()) return;
  m_services.commands.Poll(Peer::Instrument);
  m_services.commands.Poll(Peer::FlowModule);
}

void CMainFrame::OnCommand(int id) {
  if (!m_actions.count(id) || !m_actions[id]->isEnabled()) return;
  switch (id) {
    case cmd::kAbout: {
      auto* about = new CAboutDlg(this);
      about->setAttribute(Qt::WA_DeleteOnClose);
      about->open();
      break;
    }
    case cmd::kExit:
      close();
      break;
    case cmd::kClose:     // pages are not closed from the menu
    case cmd::kDatabase:  // has no work of its own
    default:
      break;
  }
}

void CMainFrame::OnLook(int id) {
  if (!IsLook(id)) return;
  m_look = id;
  WriteLook(m_services.settings, id);
  ApplyLook(id);
  m_actions[id]->setChecked(true);
  update();
}

QString CMainFrame::PaneText(int pane) const {
  return pane >= 0 && pane < kPaneCount ? m_panes[pane]->text() : QString();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane >= 0 && pane < kPaneCount) m_panes[pane]->setText(text);
}

QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_linksClosed) {
    for (auto& [id, timer] : m_timers) timer->stop();
    m_services.link.CloseLinks();
    m_linksClosed = true;
  }
  event->accept();
}
