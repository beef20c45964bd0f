#pragma once
// A user-programmed run on the simulated instrument without a window, in
// instrument time: the stepped simulator stands in for the link, the
// headless frame for the main window, and each Second() takes the window's
// ticks in the window's order (SteppedSecond.h). The run records, ends and
// saves its data file exactly as it would in the window: into
// m_dataFolder/UAE of the document.
//
// Beside the run it notes when each step was taken and how much gas each
// flow channel delivered (ml at 0 ℃ and 1 atm, as the flow controllers
// meter it).
//
// Main thread only.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "HeadlessFrame.h"
#include "InstrumentPhysics.h"
#include "LiveReadings.h"
#include "Pause.h"
#include "SteppedInstrument.h"
#include "UaeStepTypes.h"

class Clock;

struct StepStart {
  int step = 0;  // program position, from 1
  UaeStepType type = UaeStepType::GasPath;
  int second = 0;           // of the run
  std::int32_t sample = 0;  // in the run's data file
  bool operator==(const StepStart&) const = default;
};

enum class RunEnd {
  Finished,    // the program ran to its end and its file was saved
  EndedEarly,  // the run stopped before the end (the boxes say why)
  SaveFailed,  // the program ended but its file could not be saved
  OutOfTime,   // still running at the limit
};

class HeadlessRun {
 public:
  // dataFolder: where the run saves its file (in UAE/ below it).
  HeadlessRun(const kivsim::PhysicsConfig& physics, const Clock& clock, const QString& dataFolder);

  // The document whose program runs; compose or load it before Start.
  CKIVDoc& Doc() { return m_doc; }
  const CKIVDoc& Doc() const { return m_doc; }
  // Lets the readings come in for a few seconds, then starts the program as
  // "开始实验" does. False when it did not start.
  bool Start();
  // One second of instrument time.
  void Second();
  // Seconds until the run has ended, at most limitSeconds of the run.
  RunEnd RunToEnd(std::int64_t limitSeconds);

  bool Running() const { return m_doc.m_uaeRunning == 1; }
  int Seconds() const { return m_seconds; }  // of the run so far
  // The step the run is in (from 1; 0 before the first) and what it waits for.
  int CurrentStep() const { return m_frame.Host().Counters().programPosition; }
  const QString& WaitReason() const { return m_frame.Host().Steps().waitReason; }
  const std::vector<StepStart>& StepStarts() const { return m_starts; }
  const std::array<double, kGasChannelCount>& GasMl() const { return m_gasMl; }
  const std::vector<AnsweredBox>& Boxes() const { return m_prompts.shown; }
  // The data file the run saved; empty before it has.
  QString SavedFile() const;

  SteppedInstrument& Instrument() { return m_instrument; }
  HeadlessFrame& Frame() { return m_frame; }
  const LiveReadings& Readings() const { return m_readings; }

 private:
  void MeterGas();
  void RunnerTick();

  LiveReadings m_readings;
  SteppedInstrument m_instrument;
  NoPause m_pause;  // a gas-path step's few pauses are negligible in a run of an hour
  CommandSender m_commands{m_instrument, m_pause};
  CKIVDoc m_doc;
  DefaultButtonPrompts m_prompts;
  HeadlessFrame m_frame;
  int m_seconds = 0;
  std::vector<StepStart> m_starts;
  std::array<double, kGasChannelCount> m_gasMl{};
};
