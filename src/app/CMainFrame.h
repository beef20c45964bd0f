#pragma once
// The main window: menu bar, the large-button toolbar, the status bar of live
// readings and the tabbed page area. It owns the program's timers and the
// state their work needs, and it is the window whose caption shows the link.
//
// Main thread only. The frame holds references to the services and documents
// that the application object owns and outlives it.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "CaptionTarget.h"
#include "LiveReadings.h"

class CChildFrame1;
class CCompareDoc;
class CKIVDoc;
class CKIVOpenDoc;
class Clock;
class CommandSender;
class LinkControl;
class Prompts;
class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QTimer;
class QToolBar;

struct FrameServices {
  LinkControl& link;
  CommandSender& commands;
  Prompts& prompts;
  Clock& clock;
  LiveReadings& readings;
  QSettings& settings;
};

struct FrameDocuments {
  CKIVDoc& live;
  CKIVOpenDoc& open;
  CCompareDoc& compare;
};

class CMainFrame : public QMainWindow, public CaptionTarget {
  Q_OBJECT
 public:
  static constexpr int kMainTimer = 2002;
  static constexpr int kMainTickMs = 200;
  static constexpr int kPaneCount = 6;
  static constexpr std::array<int, kPaneCount> kPaneWidths = {300, 100, 120, 150, 150, 150};
  static constexpr int kFlowChannelsShown = 3;

  enum class MenuKind { Main, LivePage };

  CMainFrame(FrameServices services, FrameDocuments documents, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens the live page (what processing the command line does at start-up).
  void OpenLivePage();

  void SetCaption(const std::string& utf8) override;

  // Timers by their identifiers; each expiry goes to OnTimer.
  void StartTimer(int id, int periodMs);
  void StopTimer(int id);
  bool TimerActive(int id) const;
  void OnTimer(int id);

  // Runs the command of a menu item or toolbar button, as a click would.
  void OnCommand(int id);

  // 0 live page, 1 opened data file, 2 comparison; -1 when no page is active.
  int ActivePageIndex() const;
  MenuKind CurrentMenu() const { return m_menuKind; }
  QString PaneText(int pane) const;
  void SetPaneText(int pane, const QString& text);
  QLabel* Pane(int pane) const { return m_panes[pane]; }
  QAction* Action(int id) const;
  QToolBar* ToolBar() const { return m_toolbar; }
  QMdiArea* PageArea() const { return m_pages; }
  CChildFrame1* LivePage() const { return m_livePage; }
  int CurrentLook() const { return m_look; }

  // State that the timer work keeps between ticks.
  std::int32_t m_zeroOffset = 0;
  std::int32_t m_polarity = 1;
  std::array<std::int32_t, kAlarmSlots> m_alarmTicks{};
  std::int32_t m_snapshotTicks = 0;
  std::int32_t m_heatTarget = 0;
  std::array<std::int32_t, kFlowChannelsShown> m_flowTicks{};

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateStatusBar();
  QAction* AddAction(int id, const QString& text);
  void ShowMenu(MenuKind kind);
  void OnPageActivated(QMdiSubWindow* page);
  void OnLook(int id);
  void MainTick();

  FrameServices m_services;
  FrameDocuments m_docs;
  std::map<int, QAction*> m_actions;
  std::map<int, QTimer*> m_timers;
  QActionGroup* m_lookGroup = nullptr;
  QMenu* m_mainMenus[3] = {};
  QMenu* m_liveMenus[5] = {};
  MenuKind m_menuKind = MenuKind::Main;
  QToolBar* m_toolbar = nullptr;
  std::array<QLabel*, kPaneCount> m_panes{};
  QMdiArea* m_pages = nullptr;
  CChildFrame1* m_livePage = nullptr;
  int m_look = 0;
  bool m_linksClosed = false;
};
