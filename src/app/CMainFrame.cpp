#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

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
#include "ChartCommands.h"
#include "ChartZoom.h"
#include "CommandIds.h"
#include "CommandJournal.h"
#include "CommandSender.h"
#include "CommandedMirrors.h"
#include "ComparePdf.h"
#include "CompareSpreadsheet.h"
#include "CrashSnapshot.h"
#include "DialogPlacement.h"
#include "ExportFormats.h"
#include "FlowCheck.h"
#include "HeatingMonitor.h"
#include "Link.h"
#include "LinkControl.h"
#include "ModelessDialogs.h"
#include "OpenedFileRead.h"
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
      m_host({documents.live, services.commands, services.pause, services.readings,
              services.prompts, services.clock},
             *this),
      m_safeState(documents.live, services.link, services.commands, services.pause,
                  services.prompts, *this),
      m_heatingOpener(documents.live, services.commands, services.pause, services.prompts, *this,
                      ShowCascaded),
      m_editorOpener(m_host.Steps(), services.prompts, documents.compare) {
  m_pages = new QMdiArea(this);
  m_pages->setViewMode(QMdiArea::TabbedView);
  m_pages->setTabsClosable(false);
  m_pages->setTabsMovable(true);
  m_pages->setTabShape(QTabWidget::Rounded);
  m_pages->setDocumentMode(true);
  setCentralWidget(m_pages);
  connect(m_pages, &QMdiArea::subWindowActivated, this, &CMainFrame::OnPageActivated);
  m_alarms.SetRunEnder([this](const QString& cause) { EndUaeRunEarly(m_host.Steps(), cause); });

  m_look = ReadLook(m_services.settings);
  m_commandWork = CommandWork();
  m_menus = std::make_unique<FrameMenus>(
      *this, m_look, [this](int id) { return m_commandWork.count(id) > 0; },
      [this](int id) { OnCommand(id); }, [this](int id) { OnLook(id); });
  m_panes = std::make_unique<StatusBarPanes>(*statusBar());
  m_menus->AddStatusBarToggle(m_panes->Toggle());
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
  m_menus->Show(child && child->PageIndex() == 0 ? MenuKind::LivePage : MenuKind::Main);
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
  m_timers.Start(id, periodMs);
}

void CMainFrame::StopTimer(int id) {
  m_timers.Stop(id);
}

bool CMainFrame::TimerActive(int id) const {
  return m_timers.Active(id);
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
  m_host.HeatMonitorTick([] {
    if (CHeatDlg* dialog = CHeatDlg::OpenManualDialog()) dialog->StopProgram();
  });
}

void CMainFrame::RunnerTick() {
  m_host.RunnerTick();
}

void CMainFrame::PulseLoopTick() {
  m_host.PulseLoopTick();
}

void CMainFrame::MainTick() {
  m_services.link.ConnectionTick(*this);
  FollowInJournal();
  m_safeState.Tick();
  if (!m_services.link.InstrumentAlive()) return;
  m_host.Poll();
  m_alarms.MonitorAlarms(m_alarmTicks);
  if (m_docs.live.m_chartReady == 1 && LiveChart()) LiveChart()->AppendLast();
  m_host.Sample(m_polarity, *m_panes);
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
  m_journal->RecordRun(doc.m_uaeRunning != 0, Counters().programPosition, doc.m_autoStep);
}

// The mirrors take what the journal says was commanded before the question,
// since ticks go on while it is open.
void CMainFrame::OfferSafeState(const CommandedState& state) {
  CKIVDoc& doc = m_docs.live;
  AdoptCommandedState(doc, state);
  m_programWasRunning = doc.m_programRunning;
  if (m_safeState.Ask(state) || doc.m_programRunning != 1) return;
  m_host.WatchManualHeating();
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
  if (ActivePageIndex() == kComparePage) return CompareDeletionTick(*m_compareView, *this);
  ::RangeDeletionTick(ActiveDocument(), ActiveChart(), *this);
}

void CMainFrame::RangeSmoothingTick() {
  ::RangeSmoothingTick(ActiveDocument(), ActiveChart(), *this, m_services.prompts);
}

bool CMainFrame::ValidateRange(CKIVDoc& doc) {
  return ::ValidateRange(doc, m_services.prompts);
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
  m_host.Zero();
  if (CKIVView* chart = LiveChart()) chart->LayoutChart();
}

bool CMainFrame::PositionFurnace(int target) {
  return m_host.PositionFurnace(target);
}

void CMainFrame::StartHeatingMonitor(const HeatStepRecord& program) {
  m_host.WatchHeating(program);
  StartTimer(timer_id::kHeatMonitor, kStepTickMs);
}

void CMainFrame::ResetRunCounters() {
  m_host.ResetRunCounters();
}

bool CMainFrame::FlowOk(int channel) const {
  return m_host.FlowOk(channel);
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
      [this, notice] { EndUaeRunEarly(m_host.Steps(), {}, notice); }, evidence);
  // A run it stopped must not leave an open editor locked as if running.
  if (m_host.Steps().runChanged) m_host.Steps().runChanged();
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
  const auto onDoc = [this](std::function<void(CKIVDoc&)> work,
                            std::function<void()> onCompare = {}) {
    return [this, work, onCompare] {
      if (CKIVDoc* doc = ActiveDocument())
        work(*doc);
      else if (onCompare && ActivePageIndex() == kComparePage)
        onCompare();
    };
  };
  const auto zoom = [this](bool in, ZoomAxis axis) { return [this, in, axis] { Zoom(in, axis); }; };
  const auto processing = [this](ConcUnit unit) { return [this, unit] { OnProcessing(unit); }; };
  return {
      {cmd::kZero, [this] { Zero(); }},
      {cmd::kCutPeak, onDoc([this](CKIVDoc& doc) { StartCut(doc, ActiveChart()); },
                            [this] { StartCompareCut(*m_compareView); })},
      {cmd::kDelete, onDoc([this](CKIVDoc& doc) { StartDeletion(doc, *this); },
                           [this] { StartCompareDeletion(*m_compareView, *this); })},
      {cmd::kRestore, onDoc([this](CKIVDoc& doc) { RestoreDeletion(doc, ActiveChart()); })},
      {cmd::kRuler, onDoc(StartReadout, [this] { StartCompareReadout(m_docs.compare); })},
      {cmd::kFlip, onDoc([this](CKIVDoc& doc) { FlipSignal(doc, m_polarity, ActiveChart()); })},
      {cmd::kDenoise, onDoc([this](CKIVDoc& doc) { StartSmoothing(doc, *this); })},
      {cmd::kStop, [this] { ConfirmStopAll(); }},
      {cmd::kOpen, [this] { OpenDataFile(); }},
      {cmd::kSaveData, [this] { SaveData(); }},
      {cmd::kZoomIn, zoom(true, ZoomAxis::Both)},
      {cmd::kZoomOut, zoom(false, ZoomAxis::Both)},
      {cmd::kHZoomIn, zoom(true, ZoomAxis::Time)},
      {cmd::kHZoomOut, zoom(false, ZoomAxis::Time)},
      {cmd::kVZoomIn, zoom(true, ZoomAxis::Signal)},
      {cmd::kVZoomOut, zoom(false, ZoomAxis::Signal)},
      {cmd::kHeating, [this] { m_heatingOpener.Open(this); }},
      {cmd::kGasPath, [this] { OpenGasPath(); }},
      {cmd::kControl,
       [this] { OpenModeless<CControlDlg1>(this, m_docs.live, m_services.commands); }},
      {cmd::kShow, [this] { OpenModeless<CShowDlg>(this, m_services.readings); }},
      {cmd::kSettings, [this] { OpenSettings(); }},
      {cmd::kUserProgram, [this] { m_editorOpener.Open(this); }},
      {cmd::kExpInfo, [this] { OpenExperimentInfo(); }},
      {cmd::kReport, [this] { OnReport(); }},
      {cmd::kTempLine, [this] { OpenTemperatureLine(); }},
      {cmd::kVoltage, processing(kUnitVoltage)},
      {cmd::kConcPercent, processing(kUnitPercent)},
      {cmd::kConcPpm, processing(kUnitPpm)},
      {cmd::kConcMgM3, processing(kUnitMgPerM3)},
      {cmd::kAbout, [this] { ShowAbout(); }},
      {cmd::kUserGuide, [this] { ShowUserGuide(this, m_services.prompts); }},
      {cmd::kExit, [this] { close(); }},
      {cmd::kClose, [] {}},     // pages are not closed from the menu
      {cmd::kDatabase, [] {}},  // has no work of its own
  };
}

void CMainFrame::OnCommand(int id) {
  auto work = m_commandWork.find(id);
  QAction* action = Action(id);
  if (work == m_commandWork.end() || !action || !action->isEnabled()) return;
  work->second();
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
  // A name that selects no format of the page writes nothing.
  const ExportFormat* format = WindowSaveFormat(
      page == kLivePage ? ExportPlace::LivePage : ExportPlace::OpenedPage, FileKindOf(path));
  bool written = true;
  SetLastWriteError({});
  if (format) written = format->write(DocumentInputs(doc, m_docs.live.m_molarMass), path);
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
  const ExportFormat* format = WindowSaveFormat(ExportPlace::ComparePage, choice.kind);
  if (!format) return;
  if (choice.path != chosen && QFile::exists(choice.path) &&
      m_services.prompts.Message(NoticeTitle(), tr("%1 已存在。\n要替换它吗？").arg(choice.path),
                                 PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
    return;
  SetLastWriteError({});
  if (format->asksExportStep) AskValue(ValueMode::ExportStep, nullptr);
  ExportInputs in;
  in.compare = &m_docs.compare;
  in.texts = ReportTextsFrom(m_services.settings);
  const bool written = format->write(in, choice.path);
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
  // Once other series replace them, the page no longer shows the recovered
  // ones; their snapshot stays.
  if (!ReadOpenedFile(m_docs.open, path, m_services.prompts,
                      [this] { m_recoveredSnapshot.Release(); }))
    return false;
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
  if (CKIVDoc* doc = ActiveDocument()) StartCut(*doc, ActiveChart());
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

// A new panel each time. Its furnace box opens a heating dialog of its own
// and its zone boxes the zone dialog.
void CMainFrame::OpenGasPath() {
  auto* panel = new CGPCDlg(kPanelManual, m_docs.live, m_services.readings, m_host.Sampled(),
                            m_services.commands, m_services.pause, m_services.prompts, this);
  panel->openHeatingDialog = [this, panel] { m_heatingOpener.OpenNew(panel); };
  panel->openSixPortPulseDialog = [this, panel] {
    OpenModeless<CSixWayPulseSetDlg>(panel, CSixWayPulseSetDlg::kStandaloneMode, -1,
                                     m_host.Steps());
  };
  panel->openZoneDialog = [this, panel](int zone, PanelMode panelMode) {
    OpenModeless<CCTDlg>(panel, zone, panelMode, m_docs.live, m_services.commands,
                         m_services.prompts);
  };
  connect(panel, &QDialog::finished, this, [this, panel] { AdoptDialogsOf(*panel, *this); });
  ShowCascaded(panel, this);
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
  auto* style = OpenModeless<CStyleDlg>(this, m_docs.compare);
  connect(style, &QDialog::finished, this, [this] { m_compareView->DrawChart(); });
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
  OpenModeless<CPasswordDlg>(this, m_services.settings, m_services.prompts, [this] {
    OpenModeless<CSetDlg>(this, m_docs.live, m_services.commands, m_services.prompts,
                          m_services.settings);
  });
}

// The processing commands act on the opened data file only.
void CMainFrame::OnProcessing(ConcUnit unit) {
  if (ActivePageIndex() != kOpenPage) return;
  ShowInUnit(m_docs.open, unit, ActiveChart(), m_services.prompts,
             [this] { AskValue(ValueMode::MolarMass, nullptr); });
}

void CMainFrame::OnLook(int id) {
  if (!IsLook(id)) return;
  m_look = id;
  WriteLook(m_services.settings, id);
  ApplyLook(id);
  m_menus->ShowLook(id);
  update();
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
  if (withWindows) FinishEveryDialog(*this);
  m_timers.StopAll();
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
