#pragma once
// The application object: starts the program in a fixed order (identity,
// documents, main frame, live page, data folders, listeners, first connection
// tick, main timer) and owns everything the frame works with.

#include <QString>
#include <memory>

#include "AppOptions.h"
#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "Clock.h"
#include "CommandJournal.h"
#include "CommandSender.h"
#include "JournalSink.h"
#include "Language.h"
#include "Link.h"
#include "LiveReadings.h"
#include "MessageBoxPrompts.h"
#include "Pause.h"

class CMainFrame;
class QSettings;
class SignalCloser;

class CKIVApp {
 public:
  // prompts: where boxes go; null means real message boxes. profilePath: the
  // settings file; empty means the user's profile.
  explicit CKIVApp(AppOptions options, Prompts* prompts = nullptr, QString profilePath = {});
  ~CKIVApp();

  // Returns false when the program cannot start.
  bool InitInstance();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CKIVDoc& LiveDoc() { return m_liveDoc; }
  CKIVOpenDoc& OpenDoc() { return m_openDoc; }
  CCompareDoc& CompareDoc() { return m_compareDoc; }
  Link& GetLink() { return m_link; }
  CommandJournal& Journal() { return m_journal; }
  LiveReadings& Readings() { return m_readings; }

 private:
  // --lang, else the settings dialog's choice, else the system's.
  void InstallChosenLanguage();
  void LoadSettings();
  void SaveSettings();
  // Reads what an earlier start left in the journal and starts this start's.
  void OpenJournal(const QString& dataFolder);
  // The close of a program that exits without its window's close (the
  // display lost): the same stops, settings and goodbye, without windows.
  static void CloseAtExit();

  AppOptions m_options;
  LiveReadings m_readings;
  Link m_link;
  CommandJournal m_journal;
  JournalSink m_guard{m_link, m_journal};  // every command goes through it
  SleepPause m_pause;
  CommandSender m_commands;
  MessageBoxPrompts m_boxes;
  Prompts& m_prompts;
  SystemClock m_clock;
  LanguageInstall m_language;
  std::unique_ptr<QSettings> m_settings;
  CKIVDoc m_liveDoc;
  CKIVOpenDoc m_openDoc;
  CCompareDoc m_compareDoc;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<SignalCloser> m_signals;
};
