/*
 * Builds one QAction per command and places that same action in the menus and on the toolbar, so
 * its enabled state, shortcut and icon agree everywhere. m_actions maps identifiers to these
 * actions and is what the later building steps draw on, so the actions must come first. Two menu
 * sets are built once, one for the live page and one for the other pages, and Show swaps them in
 * the menu bar. Clicks leave through the two callbacks given to the constructor, one for commands
 * and one for looks.
 */
#include "FrameMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <vector>

#include "ApplicationLook.h"
#include "CommandIds.h"
#include "ToolbarIcons.h"

namespace {
// The bars are the main window's: their texts keep its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};

struct MenuItem {
  int id;  // cmd::kSeparator for a separator
  const char* text;
};

struct MenuLayout {
  const char* title;
  std::vector<MenuItem> items;
};

// The order counts: CreateMenus shares entries 1 and 2 with the main menu by index, so moving a
// menu here changes what the other pages show.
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
}  // namespace

FrameMenus::FrameMenus(QMainWindow& window, int look, const std::function<bool(int id)>& hasWork,
                       std::function<void(int id)> onCommand, std::function<void(int id)> onLook)
    : m_window(window), m_onCommand(std::move(onCommand)), m_onLook(std::move(onLook)) {
  // Each step uses what the ones before it made. Menus, toolbar and icons index m_actions
  // directly, where a missing id would yield a null action, and the view menu needs both the
  // toolbar and the empty menu from CreateMenus.
  CreateActions(look, hasWork);
  CreateMenus();
  CreateToolbar();
  PaintToolbarIcons(look);
  CreateViewMenu();
}

QAction* FrameMenus::AddAction(int id, const QString& text, bool enabled) {
  // The window is the parent and deletes the action; m_actions only refers to it.
  auto* action = new QAction(text, &m_window);
  action->setStatusTip(CommandPrompt(id));
  action->setToolTip(CommandTooltip(id));
  action->setShortcut(CommandShortcut(id));
  action->setEnabled(enabled);
  m_actions[id] = action;
  return action;
}

// The first text found for a command wins. kOpen stands in a menu and on the toolbar, so it gets
// the menu text "打开(&O)..." and the toolbar pass skips it, while kZoomIn is only on the toolbar
// and takes its tooltip "放大" as text.
void FrameMenus::CreateActions(int look, const std::function<bool(int id)>& hasWork) {
  const auto addCommand = [&](int id, const QString& text) {
    // hasWork is asked once, here; a command without work still appears, but greyed out.
    QAction* action = AddAction(id, text, hasWork(id));
    QObject::connect(action, &QAction::triggered, &m_window, [this, id] { m_onCommand(id); });
  };
  for (const MenuLayout& menu : LivePageMenus())
    for (const MenuItem& item : menu.items)
      if (item.id != cmd::kSeparator && !m_actions.count(item.id))
        addCommand(item.id, FrameText::tr(item.text));
  // Close is in neither the live menus nor the toolbar, so neither loop makes it, yet the main
  // file menu needs it.
  addCommand(cmd::kClose, FrameText::tr("关闭(&C)"));
  for (int id : kToolbarButtons)
    if (id != 0 && !m_actions.count(id)) addCommand(id, CommandTooltip(id));

  // The group is exclusive by default, so checking one look unchecks the previous one.
  m_lookGroup = new QActionGroup(&m_window);
  for (const LookEntry& entry : ApplicationLooks()) {
    QAction* action = AddAction(entry.id, LookMenuText(entry.menuText), true);
    action->setCheckable(true);
    action->setChecked(entry.id == look);
    m_lookGroup->addAction(action);
    QObject::connect(action, &QAction::triggered, &m_window,
                     [this, id = entry.id] { m_onLook(id); });
  }
}

void FrameMenus::CreateMenus() {
  for (size_t i = 0; i < LivePageMenus().size(); ++i) {
    const MenuLayout& layout = LivePageMenus()[i];
    m_liveMenus[i] = new QMenu(FrameText::tr(layout.title), &m_window);
    for (const MenuItem& item : layout.items) {
      if (item.id == cmd::kSeparator)
        m_liveMenus[i]->addSeparator();
      else
        m_liveMenus[i]->addAction(m_actions[item.id]);
    }
  }

  // The main menu, shown while a page without a menu of its own is active.
  QMenu* file = new QMenu(FrameText::tr("文件(&F)"), &m_window);
  file->addAction(m_actions[cmd::kOpen]);
  file->addAction(m_actions[cmd::kClose]);
  file->addSeparator();
  file->addAction(m_actions[cmd::kExit]);
  m_mainMenus[0] = file;
  // Left empty until CreateViewMenu, because its toolbar entry exists only once the toolbar does.
  m_mainMenus[1] = new QMenu(FrameText::tr("视图(&V)"), &m_window);
  // An opened data file needs its experiment information (the sample weight
  // that its reports divide by) and the processing commands, so its page
  // shares those menus with the live page.
  m_mainMenus[2] = m_liveMenus[1];
  m_mainMenus[3] = m_liveMenus[2];
  QMenu* help = new QMenu(FrameText::tr("帮助(&H)"), &m_window);
  help->addAction(m_actions[cmd::kUserGuide]);
  help->addAction(m_actions[cmd::kAbout]);
  m_mainMenus[4] = help;
  Show(Kind::Main);
}

void FrameMenus::CreateToolbar() {
  m_toolbar = new QToolBar(FrameText::tr("标准"), &m_window);
  // QMainWindow identifies toolbars by object name when it saves and restores its layout.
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
  m_window.addToolBar(Qt::TopToolBarArea, m_toolbar);
}

// View menu: the toolbar list, the status bar toggle, the application looks.
void FrameMenus::CreateViewMenu() {
  QMenu* view = m_mainMenus[1];
  QMenu* bars = view->addMenu(FrameText::tr("工具栏和停靠窗口(&T)"));
  QAction* toolbarToggle = m_toolbar->toggleViewAction();
  toolbarToggle->setStatusTip(CommandPrompt(cmd::kToolbar));
  // The toggle belongs to the toolbar and keeps its state in step with the toolbar's visibility;
  // registering it lets Action find it.
  m_actions[cmd::kToolbar] = toolbarToggle;
  bars->addAction(toolbarToggle);
  QMenu* looks = view->addMenu(FrameText::tr("应用程序外观(&A)"));
  QMenu* office2007 = nullptr;
  for (const LookEntry& entry : ApplicationLooks()) {
    if (entry.submenu) {
      // The submenu is made at the first entry that names one and takes that entry's title. Later
      // entries with a submenu join it, whatever title they carry.
      if (!office2007) office2007 = looks->addMenu(LookMenuText(entry.submenu));
      office2007->addAction(m_actions[entry.id]);
    } else {
      looks->addAction(m_actions[entry.id]);
    }
  }
}

// Call it after construction, when the view menu holds the bars submenu at 0 and the looks submenu
// at 1. Inserting before index 1 puts the toggle between them; with fewer entries value(1) is null
// and the toggle is appended.
void FrameMenus::AddStatusBarToggle(QAction* toggle) {
  toggle->setStatusTip(CommandPrompt(cmd::kStatusBar));
  m_actions[cmd::kStatusBar] = toggle;
  QMenu* view = m_mainMenus[1];
  view->insertAction(view->actions().value(1), toggle);
}

void FrameMenus::Show(Kind kind) {
  m_kind = kind;
  QMenuBar* bar = m_window.menuBar();
  // Clearing takes the menus out of the bar without deleting them, since the window owns them, so
  // they can be added again on the next switch.
  bar->clear();
  if (kind == Kind::LivePage) {
    for (QMenu* menu : m_liveMenus) bar->addMenu(menu);
  } else {
    for (QMenu* menu : m_mainMenus) bar->addMenu(menu);
  }
}

QAction* FrameMenus::Action(int id) const {
  // Uses find because indexing would add a null entry for an unknown id.
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void FrameMenus::ShowLook(int look) {
  PaintToolbarIcons(look);
  // setChecked does not emit triggered, so m_onLook is not called again. A look without an action
  // leaves the check mark where it was.
  if (QAction* item = Action(look)) item->setChecked(true);
}

// Needs CreateActions to have run, as each button's action is used without a null test.
void FrameMenus::PaintToolbarIcons(int look) {
  for (int id : kToolbarButtons)
    if (id != 0) m_actions[id]->setIcon(ToolbarIcon(id, IsDarkLook(look)));
}
