/*
 * Owns the state that the step machines share and forwards each timer's work to them. The sampled
 * readings feed the zero reference and the flow check, while the runner and the pulse loop work
 * through m_steps.
 */
#include "StepHost.h"

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FlowCheck.h"
#include "FrameHooks.h"
#include "HeatProgram.h"
#include "UaeRun.h"

// m_steps refers to this object's own m_run, m_sampled and m_heating, so a copied host would still
// point into the first one.
StepHost::StepHost(const StepServices& services, FrameHooks& frame)
    : m_doc(services.doc),
      m_commands(services.commands),
      m_readings(services.readings),
      m_frame(frame),
      m_status(services.readings, m_sampled, services.doc),
      m_steps{services.doc, services.commands, services.pause, frame, m_run,      services.readings,
              m_sampled,    services.prompts,  services.clock, {},    &m_heating, {}} {}

void StepHost::Poll() {
  m_commands.Poll(Peer::Instrument);
  m_commands.Poll(Peer::FlowModule);
}

void StepHost::Sample(std::int32_t polarity, StatusPanes& panes) {
  m_status.RefreshStatus(m_zeroOffset, polarity, panes);
}

void StepHost::Zero() {
  // Takes the mean already in m_sampled; no new sample is made here.
  m_zeroOffset = m_sampled.signalMean;
  m_doc.m_zeroRequest = 1;
}

bool StepHost::PositionFurnace(int target) {
  // False means the furnace is not in place yet, and the heating step asks again on its next tick.
  return m_furnace.PositionFurnace(target, m_doc, m_commands) == FurnacePositioner::kDone;
}

void StepHost::WatchHeating(const HeatStepRecord& program) {
  // Assigned in place, so the pointer held by m_steps stays valid.
  m_heating = WatchProgram(SegmentsOf(program));
}

void StepHost::WatchManualHeating() {
  m_heating = WatchProgram(ManualProgram(m_doc));
}

void StepHost::ResetRunCounters() {
  ::ResetRunCounters(m_run, m_doc);
}

bool StepHost::FlowOk(int channel) const {
  return ::FlowOk(m_doc, m_sampled, channel);
}

void StepHost::HeatMonitorTick(const std::function<void()>& dialogStop) {
  HeatingMonitorTick(m_doc, m_readings, m_heating, m_frame, dialogStop);
}

void StepHost::RunnerTick() {
  UaeRunnerTick(m_steps);
}

void StepHost::PulseLoopTick() {
  SixPortPulseLoopTick(m_steps);
}
