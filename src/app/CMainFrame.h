#pragma once
// The main window: menu bar, the large-button toolbar, the status bar of live
// readings and the tabbed page area. It owns the program's timers and the
// state their work needs, and it is the window whose caption shows the link.
// It wires commands to their work, timers to their ticks and pages to their
// documents; the bars (FrameMenus, StatusBarPanes), the chart commands
// (ChartCommands) and the dialogs keep their own behaviour.
//
// Main thread only. The frame holds references to the services and documents
// that the application object owns and outlives it.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "AlarmMonitor.h"
#include "CaptionTarget.h"
#include "CrashSnapshot.h"
#include "CrashSnapshotClaim.h"
#include "CrashSnapshotFile.h"
#include "FrameHooks.h"
#include "FrameMenus.h"
#include "FrameTimers.h"
#include "HeatingMonitor.h"
#include "LiveReadings.h"
#include "ManualHeatingOpener.h"
#include "ReportContext.h"
#include "SafeStateOffer.h"
#include "StatusBarPanes.h"
#include "StepContext.h"
#include "StepHost.h"
#include "UserProgramOpener.h"

class CChildFrame;
class CommandJournal;
struct CommandedState;
class CReportDlg;
class CChildFrame1;
class CKIVOpenView;
class CKIVView;
class CCompareView;
class ChartBase;
enum class ZoomAxis;
enum class ValueMode : std::int32_t;
enum ConcUnit : std::int32_t;
class Pause;
class CCompareDoc;
class CKIVDoc;
class CKIVOpenDoc;
class Clock;
class CommandSender;
class LinkControl;
class Prompts;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class QToolBar;

struct FrameServices {
  LinkControl& link;
  CommandSender& commands;
  Pause& pause;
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

class CMainFrame : public QMainWindow, public CaptionTarget, public FrameHooks {
  Q_OBJECT
 public:
  static constexpr int kPaneCount = StatusBarPanes::kCount;

  static constexpr QSize kFirstSize{1280, 800};

  using MenuKind = FrameMenus::Kind;

  // Where the window first opens on a screen whose free area is `available`.
  static QRect FirstGeometry(const QRect& available, const QSize& wanted, int titleBar);

  CMainFrame(FrameServices services, FrameDocuments documents, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens the live page (what processing the command line does at start-up).
  void OpenLivePage();
  // Shows the opened-file page, making it on first use.
  void ShowOpenedPage();
  // Opens a data or calibration file into the opened-file page, as the Open
  // command does with the file chosen. False when the page does not show it.
  bool OpenDataFileAt(const QString& path);
  // Opens a snapshot an earlier start left on the opened-file page and holds
  // its claim while the page shows it. Once the page's series are saved as a
  // data file elsewhere the snapshot is removed; opening another data file
  // releases it, kept, for the next start to offer again.
  bool OpenRecoveredSnapshot(CrashSnapshotClaim claim);
  // The snapshot the opened-file page shows; empty when none.
  const QString& RecoveredSnapshot() const { return m_recoveredSnapshot.SnapshotPath(); }

  void SetCaption(const std::string& utf8) override;

  // Timers by their identifiers; each expiry goes to OnTimer.
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;
  bool TimerActive(int id) const override;
  void OnTimer(int id);
  // The timers whose expiry has work here (TimerIds.h names them).
  static const std::map<int, void (CMainFrame::*)()>& TimerWork();

  // Helpers of the step machines.
  void Zero() override;
  std::int32_t ZeroOffset() const override { return m_host.ZeroOffset(); }
  bool PositionFurnace(int target) override;
  void StartHeatingMonitor(const HeatStepRecord& program) override;
  void ResetRunCounters() override;
  bool FlowOk(int channel) const override;
  void ShowLater(const QString& title, const QString& text, PromptIcon icon, PromptButtons buttons,
                 std::function<void(PromptAnswer)> whenClosed) override;
  // What the runner, the six-port pulse loop and the experiment dialogs work
  // with; a dialog that follows the run sets its runChanged while it is open.
  StepContext& Steps() { return m_host.Steps(); }
  // What the step machines and the heating monitor keep between their ticks.
  const RunCounters& Counters() const { return m_host.Counters(); }
  const HeatingWatch& Heating() const { return m_host.Heating(); }

  // The stop command and the first step of closing; the questions go to
  // prompts (the user's own boxes unless given).
  bool ConfirmStopAll();
  bool ConfirmStopAll(Prompts& prompts);

  // The journal of what was commanded: the stops consult it, the main tick
  // records the run's step and the end of a program in it, and the close
  // marks it closed. May be absent (tests).
  void SetJournal(CommandJournal* journal) { m_journal = journal; }
  // Tells the user, once the tick has returned, that a command outside the
  // limits was not sent.
  void CommandRefused(const std::string& why);
  // After an unclean end: takes the commanded state into the mirrors and
  // asks whether to stop everything (sent as soon as the instrument is
  // connected) or to keep watching (the heating monitor resumes).
  void OfferSafeState(const CommandedState& state);
  bool SafeStatePending() const { return m_safeState.Pending(); }
  // The close when nobody can answer (a signal to end): every activity
  // stopped as if agreed to, then the window's close.
  void CloseUnattended();
  // The close of a process that ends without its window (the display lost):
  // the same steps, touching no window.
  void CloseWithoutWindows();
  // Runs once closing has been agreed, before the links close (the settings
  // file is written there).
  void SetOnClosing(std::function<void()> onClosing) { m_onClosing = std::move(onClosing); }

  // Runs the command of a menu item or toolbar button, as a click would.
  void OnCommand(int id);

  // 0 live page, 1 opened data file, 2 comparison; -1 when no page is active.
  int ActivePageIndex() const;
  MenuKind CurrentMenu() const { return m_menus->Current(); }
  QString PaneText(int pane) const { return m_panes->Text(pane); }
  void SetPaneText(int pane, const QString& text) { m_panes->SetPaneText(pane, text); }
  QLabel* Pane(int pane) const { return m_panes->Pane(pane); }
  QAction* Action(int id) const { return m_menus->Action(id); }
  QToolBar* ToolBar() const { return m_menus->ToolBar(); }
  QMdiArea* PageArea() const { return m_pages; }
  CChildFrame1* LivePage() const { return m_livePage; }
  // The document and chart of the active page; null on the comparison page.
  CKIVDoc* ActiveDocument() const;
  CKIVView* ActiveChart() const;
  CKIVView* LiveChart() const;
  CCompareView* CompareChart() const { return m_compareView; }
  // The report container opened last, while it is open.
  CReportDlg* ReportDialog() const;
  int CurrentLook() const { return m_look; }
  const SampledReadings& Sampled() const { return m_host.Sampled(); }

  // State that the timer work keeps between ticks.
  std::int32_t m_polarity = 1;
  std::array<std::int32_t, kAlarmSlots> m_alarmTicks{};
  std::int32_t m_snapshotTicks = 0;
  // Writes the snapshots the main tick encodes; waited for on closing.
  CrashSnapshotWriter& SnapshotWriter() { return m_snapshotWriter; }
  // This start's own snapshot; its path is empty until the first is due.
  const CrashSnapshotFile& OwnSnapshot() const { return m_ownSnapshot; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnPageActivated(QMdiSubWindow* page);
  void OnLook(int id);
  std::map<int, std::function<void()>> CommandWork();
  void OpenComparePage();
  void ShowLivePage();
  void OpenKissinger();
  void AddToComparison(const CKIVDoc& doc);
  void SaveComparison();
  void ShowAbout();
  void MainTick();
  void FollowInJournal();
  bool RunClose(Prompts& prompts, bool withWindows);
  void HeatMonitorTick();
  void RunnerTick();
  void PulseLoopTick();
  void RangeDeletionTick();
  void RangeSmoothingTick();
  // The range check of the report command; a notice when refused.
  bool ValidateRange(CKIVDoc& doc);
  void RedrawActive();
  void ShowWarningLater(const QString& text, std::function<void()> whenClosed);
  void OnProcessing(ConcUnit unit);
  void Zoom(bool in, ZoomAxis axis);
  void SaveData();
  void AskValue(ValueMode mode, CKIVView* chart);
  void ConnectChart(CKIVView* chart);
  void OpenDataFile();
  void OpenedPageSaved(const QString& path);
  void OpenSettings();
  void OpenExperimentInfo();
  void OnReport();
  void OpenReportContainer();
  // The selection dialog's sample peak: a container on the new cut.
  void ReopenReportContainer();
  void BeginFitCut();
  void EndFitCut(std::optional<int> value);
  void OpenTemperatureLine();
  ReportContext MakeReportContext();
  void OpenGasPath();

  FrameServices m_services;
  FrameDocuments m_docs;
  std::map<int, std::function<void()>> m_commandWork;
  std::unique_ptr<FrameMenus> m_menus;
  std::unique_ptr<StatusBarPanes> m_panes;
  FrameTimers m_timers{*this, [this](int id) { OnTimer(id); }};
  QMdiArea* m_pages = nullptr;
  CChildFrame1* m_livePage = nullptr;
  CChildFrame* m_openPage = nullptr;
  QPointer<CChildFrame> m_shownPage;
  QPointer<CReportDlg> m_reportDlg;
  CKIVOpenView* m_openView = nullptr;
  CChildFrame* m_comparePage = nullptr;
  CCompareView* m_compareView = nullptr;
  int m_look = 0;
  bool m_linksClosed = false;
  bool m_shownOnce = false;
  AlarmMonitor m_alarms;
  // The sampling, zero reference, furnace positioning, heating watch (its
  // target is m_heatTarget) and run counters of the step machines.
  StepHost m_host;
  SafeStateOffer m_safeState;
  ManualHeatingOpener m_heatingOpener;
  UserProgramOpener m_editorOpener;
  std::function<void()> m_onClosing;
  CommandJournal* m_journal = nullptr;
  bool m_unattended = false;  // closing on a signal: nobody answers
  bool m_refusalShown = false;
  std::uint8_t m_programWasRunning = 0;
  CrashSnapshotClaim m_recoveredSnapshot;
  // Before the writer, so that its claim outlives the writes in flight.
  CrashSnapshotFile m_ownSnapshot{m_services.clock.Now()};
  CrashSnapshotWriter m_snapshotWriter{WriteSnapshotJob};
};
