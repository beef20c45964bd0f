#include "CKIVApp.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include "CKIVView.h"
#include "CMainFrame.h"
#include "DataFolders.h"
#include "GasList.h"
#include "Identity.h"
#include "QtChinese.h"
#include "SchematicImages.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "SignalCloser.h"
#include "TimerIds.h"

CKIVApp::CKIVApp(AppOptions options, Prompts* prompts, QString profilePath)
    : m_options(std::move(options)),
      m_link(m_readings, LinkConfig{m_options.instrumentPort, m_options.flowPort}),
      m_commands(m_link, m_pause),
      m_prompts(prompts ? *prompts : m_boxes) {
  m_settings = profilePath.isEmpty()
                   ? std::make_unique<QSettings>(QString::fromUtf8(kProfileKey),
                                                 QString::fromUtf8(kProfileApp))
                   : std::make_unique<QSettings>(profilePath, QSettings::IniFormat);
}

CKIVApp::~CKIVApp() {
  m_signals.reset();
  m_frame.reset();
  m_link.CloseLinks();
}

bool CKIVApp::InitInstance() {
  QCoreApplication::setApplicationName(QString::fromUtf8(kModelName));
  QCoreApplication::setApplicationVersion(QStringLiteral("3.1.3.0"));
  QCoreApplication::setOrganizationName(QString::fromUtf8(kProfileKey));
  m_qtChinese = InstallQtChinese();

  m_frame = std::make_unique<CMainFrame>(
      FrameServices{m_link, m_commands, m_pause, m_prompts, m_clock, m_readings, *m_settings},
      FrameDocuments{m_liveDoc, m_openDoc, m_compareDoc});
  m_boxes.SetParent(m_frame.get());
  // From here on, SIGINT and SIGTERM close the window the way its close box does.
  m_signals = std::make_unique<SignalCloser>(m_frame.get());
  m_frame->OpenLivePage();
  LoadSchematicImages(m_liveDoc, IconFolderBesideExecutable());
  m_frame->show();

  const QString folder = CreateDataFolders(m_options.dataRoot, m_prompts);
  m_liveDoc.m_dataFolder = folder;
  m_openDoc.m_dataFolder = folder;
  m_compareDoc.m_dataFolder = folder;
  RemoveStaleSaveTemps(folder);

  m_link.linkSilence = kSilenceLimit;
  m_link.msSilence = kSilenceLimit;
  m_link.StartNetwork();
  m_link.ConnectionTick(*m_frame);
  m_frame->StartTimer(timer_id::kMainTick, kMainTickMs);

  LoadSettings();
  FillGasFormulas(m_liveDoc);
  m_frame->SetOnClosing([this] { SaveSettings(); });
  return true;
}

// The chart's ranges live in the live chart; the file keeps them with the
// document's settings.
void CKIVApp::LoadSettings() {
  CKIVView* chart = m_frame->LiveChart();
  ChartRanges ranges;
  if (chart) ranges = {chart->SignalRange(), chart->TimeRange()};
  ReadSettingsFile(m_liveDoc, ranges);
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
