#include "SteppedRun.h"

#include <QCoreApplication>
#include <QDir>
#include <array>

#include "SeriesFiles.h"
#include "TimerIds.h"
#include "UaeRun.h"

namespace {

constexpr int kMainTicksPerSecond = 1000 / kMainTickMs;
constexpr double kMainTickS = kMainTickMs / 1000.0;
constexpr std::array kSecondTimers = {timer_id::kPulseLoop, timer_id::kHeatMonitor,
                                      timer_id::kRunner};

}  // namespace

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
  for (int n = 0; n < kMainTicksPerSecond; ++n) {
    instrument.Advance(kMainTickS);
    frame->OnTimer(timer_id::kMainTick);
  }
  for (int id : kSecondTimers)
    if (frame->TimerActive(id)) frame->OnTimer(id);
  QCoreApplication::sendPostedEvents();
}

bool SteppedRun::StartProgram() {
  constexpr int kSettleSeconds = 10;
  for (int s = 0; s < kSettleSeconds; ++s) Second();
  return StartUaeRun(frame->Steps());
}

int SteppedRun::RunToEnd(int limit, const std::function<void()>& watch) {
  int seconds = 0;
  for (; seconds < limit && live.m_uaeRunning == 1; ++seconds) {
    Second();
    if (watch) watch();
  }
  return seconds;
}

bool SteppedRun::OpenSavedRun(CKIVOpenDoc& into) const {
  const QDir folder(dir.filePath("UAE"));
  const QStringList files = folder.entryList(QDir::Files);
  if (files.size() != 1) return false;
  const LoadResult loaded = LoadSeries(into, folder.filePath(files[0]));
  return loaded.opened && !loaded.damaged;
}
