/*
 * Couples the main window to the simulated instrument so that a whole experiment runs in
 * instrument time. Second is the unit on which StartProgram and RunToEnd are built. The order is
 * to compose the program in the live document, start it, run it to its end, then open the saved
 * file.
 */
#include "SteppedRun.h"

#include <QCoreApplication>
#include <QDir>

#include "SeriesFiles.h"
#include "SteppedSecond.h"
#include "TimerIds.h"
#include "UaeRun.h"

// settings can use dir here because dir is declared first and so is constructed first.
SteppedRun::SteppedRun(const kivsim::PhysicsConfig& physics)
    : instrument(readings, physics),
      settings(std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat)) {
  frame = std::make_unique<CMainFrame>(
      FrameServices{instrument, commands, pause, prompts, clock, readings, *settings},
      FrameDocuments{live, open, compare});
  frame->OpenLivePage();
  live.m_dataFolder = dir.path();
}

void SteppedRun::Second() {
  StepOneSecond(instrument, {[this] { frame->OnTimer(timer_id::kMainTick); },
                             [this](int id) { return frame->TimerActive(id); },
                             [this](int id) { frame->OnTimer(id); },
                             {}});
  QCoreApplication::sendPostedEvents();
}

bool SteppedRun::StartProgram() {
  for (int s = 0; s < kSettleSecondsBeforeRun; ++s) Second();
  return StartUaeRun(frame->Steps());
}

int SteppedRun::RunToEnd(int limit, const std::function<void()>& watch) {
  int seconds = 0;
  // A return equal to limit does not tell whether the run ended; m_uaeRunning does.
  for (; seconds < limit && live.m_uaeRunning == 1; ++seconds) {
    Second();
    if (watch) watch();
  }
  return seconds;
}

bool SteppedRun::OpenSavedRun(CKIVOpenDoc& into) const {
  const QDir folder(dir.filePath("UAE"));
  const QStringList files = folder.entryList(QDir::Files);
  // A missing folder lists no files, so it also ends here.
  if (files.size() != 1) return false;
  const LoadResult loaded = LoadSeries(into, folder.filePath(files[0]));
  return loaded.opened && !loaded.damaged;
}
