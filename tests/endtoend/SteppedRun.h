#pragma once
// The main window driven tick by tick against the stepped simulator, a
// second of instrument time at a time as SteppedSecond.h takes it (the
// headless runner steps the same way). Boxes asked for after a tick are
// shown (answered by the script) as the event loop would.

#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CMainFrame.h"
#include "CommandSender.h"
#include "FixedClock.h"
#include "GasChannel.h"
#include "GasPathStep.h"
#include "InstrumentPhysics.h"
#include "LiveReadings.h"
#include "Pause.h"
#include "ScriptedPrompts.h"
#include "SteppedInstrument.h"

// Gas list indices.
inline constexpr std::int32_t kListNH3 = 0;
inline constexpr std::int32_t kListHe = 7;
inline constexpr std::int32_t kListH2 = 13;
inline constexpr std::int32_t kListAr = 16;

class SteppedRun {
 public:
  explicit SteppedRun(const kivsim::PhysicsConfig& physics);

  void Second();
  // Lets the readings come in for a few seconds, then presses "开始实验" on
  // the program composed in the live document.
  bool StartProgram();
  // Seconds until the user-programmed run has ended, at most limit; each
  // second calls watch (may be empty) after its ticks.
  int RunToEnd(int limit, const std::function<void()>& watch = {});
  // The data file the run saved, opened as the user opens it.
  bool OpenSavedRun(CKIVOpenDoc& into) const;

  QTemporaryDir dir;
  LiveReadings readings;
  SteppedInstrument instrument;
  NoPause pause;  // a gas-path step's few pauses are negligible in a run of an hour
  CommandSender commands{instrument, pause};
  ScriptedPrompts prompts;
  FixedClock clock;
  CKIVDoc live;
  CKIVOpenDoc open;
  CCompareDoc compare;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<CMainFrame> frame;
};
