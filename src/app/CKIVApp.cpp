#include "CKIVApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "CKIVView.h"
#include "CMainFrame.h"
#include "CheckedFiles.h"
#include "CommandedMirrors.h"
#include "DataFolders.h"
#include "GasList.h"
#include "Identity.h"
#include "KivVersion.h"
#include "Language.h"
#include "SchematicImages.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "SignalCloser.h"
#include "SnapshotRecovery.h"
#include "TimerIds.h"

namespace {
// The application whose close has to run should the process exit without it.
CKIVApp* g_closeAtExit = nullptr;
}  // namespace

CKIVApp::CKIVApp(AppOptions options, Prompts* prompts, QString profilePath)
    : m_options(std::move(options)),
      m_link(m_readings, LinkConfig{m_options.instrumentPort, m_options.flowPort}),
      m_commands(m_guard, m_pause),
      m_prompts(prompts ? *prompts : m_boxes) {
  m_settings = profilePath.isEmpty()
                   ? std::make_unique<QSettings>(QString::fromUtf8(kProfileKey),
                                                 QString::fromUtf8(kProfileApp))
                   : std::make_unique<QSettings>(profilePath, QSettings::IniFormat);
}

CKIVApp::~CKIVApp() {
  if (g_closeAtExit == this) g_closeAtExit = nullptr;
  m_signals.reset();
  m_frame.reset();
  m_link.CloseLinks();
}

bool CKIVApp::InitInstance() {
  QCoreApplication::setApplicationName(QString::fromUtf8(kModelName));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
  QCoreApplication::setOrganizationName(QString::fromUtf8(kProfileKey));
  InstallChosenLanguage();

  m_frame = std::make_unique<CMainFrame>(
      FrameServices{m_link, m_commands, m_pause, m_prompts, m_clock, m_readings, *m_settings},
      FrameDocuments{m_liveDoc, m_openDoc, m_compareDoc});
  m_boxes.SetParent(m_frame.get());
  // From here on a signal to end closes the window without questions: every
  // activity stopped, settings written, the goodbye sent.
  m_signals = std::make_unique<SignalCloser>([this] { m_frame->CloseUnattended(); });
  // Losing the display ends the process through exit(); its close runs then.
  if (!g_closeAtExit) std::atexit(&CKIVApp::CloseAtExit);
  g_closeAtExit = this;
  m_frame->OpenLivePage();
  LoadSchematicImages(m_liveDoc, IconFolderBesideExecutable());
  m_frame->show();

  const QString folder = CreateDataFolders(m_options.dataRoot, m_prompts);
  m_liveDoc.m_dataFolder = folder;
  m_openDoc.m_dataFolder = folder;
  m_compareDoc.m_dataFolder = folder;
  RemoveStaleSaveTemps(folder);
  // Settings before the journal, so that what the journal says was commanded
  // stands over the stored setpoints; both before the instrument connects.
  LoadSettings();
  FillGasFormulas(m_liveDoc);
  // What the instrument may still be doing comes first, the lost curves next.
  OpenJournal(folder);
  OfferSnapshotRecovery(folder, m_prompts, *m_frame);

  m_link.linkSilence = kSilenceLimit;
  m_link.msSilence = kSilenceLimit;
  m_link.StartNetwork();
  m_link.ConnectionTick(*m_frame);
  m_frame->StartTimer(timer_id::kMainTick, kMainTickMs);

  m_frame->SetOnClosing([this] { SaveSettings(); });
  return true;
}

void CKIVApp::InstallChosenLanguage() {
  const Language language = ChooseLanguage(
      m_options.language, m_settings->value(QString::fromUtf8(kLanguageKey)).toString(),
      QLocale::system());
  QString error;
  m_language = InstallLanguage(
      language, TranslationsFolderFor(QCoreApplication::applicationDirPath()), &error);
  if (!error.isEmpty()) std::fprintf(stderr, "kiv7000: %s\n", qPrintable(error));
}

void CKIVApp::OpenJournal(const QString& dataFolder) {
  m_frame->SetJournal(&m_journal);
  m_guard.SetOnRefused([this](const std::string& why) { m_frame->CommandRefused(why); });
  if (dataFolder.isEmpty()) return;
  const QString path = QDir(dataFolder).filePath(QString::fromUtf8(kCommandJournalName));
  const JournalHistory history = CommandJournal::Read(path);
  m_journal.Open(path, history.state);
  if (!history.state.AnythingOn()) return;
  if (history.cleanEnd)
    AdoptCommandedState(m_liveDoc, history.state);
  else
    m_frame->OfferSafeState(history.state);
}

void CKIVApp::CloseAtExit() {
  if (g_closeAtExit && g_closeAtExit->m_frame) g_closeAtExit->m_frame->CloseWithoutWindows();
}

// The chart's ranges live in the live chart; the file keeps them with the
// document's settings.
void CKIVApp::LoadSettings() {
  CKIVView* chart = m_frame->LiveChart();
  ChartRanges ranges;
  if (chart) ranges = {chart->SignalRange(), chart->TimeRange()};
  ReadCheckedSettingsFile(m_liveDoc, ranges);
  if (!chart) return;
  chart->SetSignalRange(ranges.signalRange);
  chart->SetTimeRange(ranges.timeRange);
  chart->LayoutChart();
}

void CKIVApp::SaveSettings() {
  ChartRanges ranges;
  if (CKIVView* chart = m_frame->LiveChart()) ranges = {chart->SignalRange(), chart->TimeRange()};
  WriteSettingsFile(m_liveDoc, ranges);
}
