#pragma once
// The main window's commands as actions, and the bars that offer them: the
// live page's menus, the main menus (whose View menu lists the toolbar, the
// status bar and the application looks) and toolbar 185 of large buttons.
// A command's action runs onCommand with its id; a look's item runs onLook.
//
// Main thread only. The actions, menus and toolbar are children of the window,
// which outlives this.

#include <QString>
#include <functional>
#include <map>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

class FrameMenus {
 public:
  enum class Kind { Main, LivePage };

  // hasWork tells which commands are enabled: one without work stays
  // disabled until the feature behind it is built.
  FrameMenus(QMainWindow& window, int look, const std::function<bool(int id)>& hasWork,
             std::function<void(int id)> onCommand, std::function<void(int id)> onLook);

  // The menu bar of the live page or the main one.
  void Show(Kind kind);
  Kind Current() const { return m_kind; }
  // The action of a command, the toolbar's and the status bar's toggles
  // included; null for an unknown id.
  QAction* Action(int id) const;
  QToolBar* ToolBar() const { return m_toolbar; }
  // The View menu's status bar item, after the toolbar list.
  void AddStatusBarToggle(QAction* toggle);
  // A look chosen: its item checked, the toolbar's pictures in its inks.
  void ShowLook(int look);

 private:
  QAction* AddAction(int id, const QString& text, bool enabled);
  void CreateActions(int look, const std::function<bool(int id)>& hasWork);
  void CreateMenus();
  void CreateToolbar();
  void CreateViewMenu();
  void PaintToolbarIcons(int look);

  QMainWindow& m_window;
  std::function<void(int id)> m_onCommand;
  std::function<void(int id)> m_onLook;
  std::map<int, QAction*> m_actions;
  QActionGroup* m_lookGroup = nullptr;
  QMenu* m_mainMenus[5] = {};
  QMenu* m_liveMenus[5] = {};
  Kind m_kind = Kind::Main;
  QToolBar* m_toolbar = nullptr;
};
