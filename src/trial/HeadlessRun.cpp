/*
 * Drives a program second by second: Start lets the readings settle and clears the tallies, Second
 * steps the instrument with the frame's ticks and then answers the queued boxes, and RunToEnd
 * repeats that until the run stops or reaches its limit. Step starts and gas totals come from the
 * callbacks given to StepOneSecond.
 */
#include "HeadlessRun.h"

#include <QDir>

#include "SeriesFiles.h"
#include "SteppedSecond.h"
#include "UaeRun.h"

namespace {
constexpr double kSecondsPerMinute = 60.0;
}  // namespace

HeadlessRun::HeadlessRun(const kivsim::PhysicsConfig& physics, const Clock& clock,
                         const QString& dataFolder)
    : m_instrument(m_readings, physics),
      m_frame({m_doc, m_commands, m_pause, m_readings, m_prompts, clock}) {
  m_doc.OnNewDocument();
  m_doc.m_dataFolder = dataFolder;
}

bool HeadlessRun::Start() {
  for (int s = 0; s < kSettleSecondsBeforeRun; ++s) Second();
  m_seconds = 0;
  m_starts.clear();
  m_gasMl = {};
  return StartUaeRun(m_frame.Host().Steps());
}

void HeadlessRun::Second() {
  // Read before the ticks, so the second in which the run ends still counts.
  const bool wasRunning = Running();
  StepOneSecond(m_instrument,
                {[this] { m_frame.MainTick(); }, [this](int id) { return m_frame.TimerActive(id); },
                 [this](int id) {
                   if (id == timer_id::kRunner) return RunnerTick();
                   m_frame.OnTimer(id);
                 },
                 [this] { MeterGas(); }});
  if (wasRunning) ++m_seconds;
  m_prompts.second = m_seconds;
  m_frame.ShowPendingBoxes();
}

// The runner's tick, noting the steps it takes (a loop takes them again).
void HeadlessRun::RunnerTick() {
  const std::int32_t before = CurrentStep();
  m_frame.OnTimer(timer_id::kRunner);
  const std::int32_t after = CurrentStep();
  if (after == before || after <= 0) return;
  const auto ref = ReadStepCode(m_doc.m_uaeProgram[static_cast<std::size_t>(after - 1)]);
  if (!ref) return;
  // m_seconds grows only after the ticks, hence the + 1: a step taken in the run's first second is
  // noted as 1.
  m_starts.push_back({after, ref->type, m_seconds + 1, m_doc.SampleCount() - m_doc.m_recordStart});
}

void HeadlessRun::MeterGas() {
  if (!Running()) return;
  const kivsim::FlowModel& flows = m_instrument.Physics().Flows();
  // Flow is in ml/min, so 30 ml/min adds half of kMainTickS, in ml, per call.
  for (int c = 0; c < kGasChannelCount; ++c)
    m_gasMl[static_cast<std::size_t>(c)] += flows.Flow(c) * kMainTickS / kSecondsPerMinute;
}

RunEnd HeadlessRun::RunToEnd(std::int64_t limitSeconds) {
  while (Running() && m_seconds < limitSeconds) {
    const std::size_t boxes = Boxes().size();
    Second();
    // The program is done and its save failed: it would ask again and again.
    for (std::size_t i = boxes; i < Boxes().size(); ++i)
      if (Boxes()[i].text == RunSaveFailedText()) return RunEnd::SaveFailed;
  }
  // Tested before the step, so a run that ends exactly at the limit is not reported as OutOfTime.
  if (Running()) return RunEnd::OutOfTime;
  return m_doc.m_autoStep == uae_step::kFinish ? RunEnd::Finished : RunEnd::EndedEarly;
}

QString HeadlessRun::SavedFile() const {
  const QDir folder(QDir(m_doc.m_dataFolder).filePath(QString::fromLatin1(kRunDataFolderName)));
  // QDir::Time puts the newest first; files marked incomplete match too, as they also end in .dat.
  const QStringList files = folder.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Time);
  return files.isEmpty() ? QString() : folder.filePath(files.front());
}
