/*
 * Puts each command into the shared state and builds every poll answer from that same state, so an
 * answer reflects whole commands only. TakeCommand sorts incoming frames into polls, link frames
 * and commands, and logs all but the polls. The model supplies readings and its own alarm codes,
 * while injected sensor faults and alarms are kept apart and laid over them when an answer is
 * encoded. Public methods hold m_mutex from start to end, so none of them may call another.
 */
#include "SimWorld.h"

#include "CommandEffects.h"
#include "SimFrames.h"

namespace kivsim {
namespace {

constexpr std::size_t kLinkFrameSize = 4;

std::size_t Index(PeerKind peer) {
  return static_cast<std::size_t>(peer);
}

// The exact size matters: a longer frame that begins with the same two bytes is not a link frame
// and goes on to the command decoders.
bool IsLinkFrame(std::span<const std::uint8_t> f, std::uint8_t code) {
  return f.size() == kLinkFrameSize && f[0] == kLinkLetter && f[1] == code;
}

}  // namespace

SimWorld::SimWorld(std::unique_ptr<ReadingsModel> model) : m_model(std::move(model)) {}

void SimWorld::SetConnected(PeerKind peer, bool connected) {
  std::lock_guard lock(m_mutex);
  PeerStats& counts = m_peers[Index(peer)].counts;
  // Counts only the change from down to up. The calls true, true, false, true make two
  // connections, not three.
  if (connected && !counts.connected) ++counts.connections;
  counts.connected = connected;
}

bool SimWorld::TakeCommand(PeerKind peer, std::span<const std::uint8_t> frame) {
  std::lock_guard lock(m_mutex);
  PeerRecord& record = m_peers[Index(peer)];
  // Polls return before Record, so frequent polling cannot push the commands out of the bounded
  // frame log.
  if (frame.size() == 1 && frame[0] == kPollLetter) {
    ++record.counts.polls;
    return true;
  }
  // Recorded before it is decoded, so hellos, byes and frames nobody understands appear in the log
  // too.
  Record(record, frame);
  if (IsLinkFrame(frame, kHelloCode)) {
    ++record.counts.hellos;
    return false;
  }
  if (IsLinkFrame(frame, kByeCode)) {
    ++record.counts.byes;
    return false;
  }
  // Only the flow module has a decoder of its own; a command from another kind of peer is read as
  // an instrument command.
  const bool understood = peer == PeerKind::FlowModule ? ApplyFlowCommand(m_state, frame)
                                                       : ApplyInstrumentCommand(m_state, frame);
  if (!understood) ++record.counts.ignored;
  return false;
}

// The message must reach past kMsRunStateOffset, because that byte is read without a length test.
// SpectrometerPeer passes whole messages of kMsMessageSize bytes.
void SimWorld::TakeSpectrometerMessage(std::span<const std::uint8_t> message) {
  std::lock_guard lock(m_mutex);
  Record(m_peers[Index(PeerKind::Spectrometer)], message);
  m_runStates.push_back(message[kMsRunStateOffset]);
  if (m_runStates.size() > kMaxRecordedFrames) m_runStates.erase(m_runStates.begin());
}

void SimWorld::TakeRelayBytes(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  // Inserts first and trims afterwards, so the newest bytes survive. With the record full, three
  // more bytes push out the oldest three.
  m_relayReceived.insert(m_relayReceived.end(), bytes.begin(), bytes.end());
  while (m_relayReceived.size() > kMaxRecordedRelayBytes) m_relayReceived.pop_front();
}

// Copies the bytes, so the caller may reuse its buffer at once. The caller must already hold
// m_mutex.
void SimWorld::Record(PeerRecord& record, std::span<const std::uint8_t> frame) {
  record.frames.emplace_back(frame.begin(), frame.end());
  if (record.frames.size() > kMaxRecordedFrames) record.frames.pop_front();
}

// Needs no lock, since m_start never changes after construction. The steady clock keeps the time
// from jumping when the system clock is set.
double SimWorld::ElapsedS() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void SimWorld::Advance(double realDtS) {
  std::lock_guard lock(m_mutex);
  m_model->Advance(m_state, realDtS);
}

void SimWorld::RaiseAlarm(int code) {
  std::lock_guard lock(m_mutex);
  if (code == kAlarmClearCode)
    m_alarms.ClearAll();
  else
    m_alarms.Raise(code);
}

void SimWorld::SetSensorFault(char letter, bool faulty) {
  std::lock_guard lock(m_mutex);
  m_faults.Set(letter, faulty);
}

// Both are cleared under one lock, so no poll answer can show good sensors together with the old
// injected alarms.
void SimWorld::ClearAllFaults() {
  std::lock_guard lock(m_mutex);
  m_faults = {};
  m_alarms.ClearAll();
}

// Only the model's sample is renewed; the commanded settings in m_state stay as they were.
void SimWorld::ResetSample() {
  std::lock_guard lock(m_mutex);
  m_model->ResetSample();
}

std::vector<std::uint8_t> SimWorld::InstrumentAnswer(int samples) {
  std::lock_guard lock(m_mutex);
  std::vector<std::uint8_t> out =
      EncodeInstrumentAnswer(m_model->Instrument(m_state, ElapsedS(), samples), m_faults);
  // Alarm frames follow the readings in the same answer. Codes the model reports itself are passed
  // in beside the injected ones, so ClearAll does not silence those.
  m_alarms.AppendFrames(out, m_model->AlarmCodes());
  return out;
}

std::vector<std::uint8_t> SimWorld::FlowAnswer() {
  std::lock_guard lock(m_mutex);
  return EncodeFlowAnswer(m_model->Flow(m_state, ElapsedS()), m_faults);
}

std::vector<std::uint8_t> SimWorld::RelayedFlowFrames() {
  std::lock_guard lock(m_mutex);
  return EncodeRelayedFlows(m_model->Relayed(m_state, ElapsedS()));
}

std::vector<std::uint8_t> SimWorld::ActiveAlarms() const {
  std::lock_guard lock(m_mutex);
  return m_alarms.Active(m_model->AlarmCodes());
}

SensorFaults SimWorld::Faults() const {
  std::lock_guard lock(m_mutex);
  return m_faults;
}

std::string SimWorld::Describe() const {
  std::lock_guard lock(m_mutex);
  std::string out = m_model->Describe(m_state);
  out += "alarms:";
  // Asks m_alarms directly, because ActiveAlarms() would lock m_mutex a second time on this
  // thread, which std::mutex does not allow.
  const std::vector<std::uint8_t> alarms = m_alarms.Active(m_model->AlarmCodes());
  for (std::uint8_t code : alarms) out += " " + std::to_string(code);
  out += alarms.empty() ? " none" : "";
  const std::string letters = m_faults.Letters();
  out += "; sensor faults: " + (letters.empty() ? std::string("none") : letters) + "\npeers:";
  for (int k = 0; k < kPeerKinds; ++k) {
    const PeerStats& p = m_peers[k].counts;
    out += std::string(" ") + PeerName(static_cast<PeerKind>(k)) +
           (p.connected ? " connected" : " not connected") + (k + 1 < kPeerKinds ? "," : "");
  }
  return out + "\n";
}

SimState SimWorld::State() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

PeerStats SimWorld::Stats(PeerKind peer) const {
  std::lock_guard lock(m_mutex);
  const PeerRecord& record = m_peers[Index(peer)];
  PeerStats stats = record.counts;
  // The log lives in the record's deque, which drops its oldest entry cheaply; counts.frames stays
  // empty until it is filled here in the copy.
  stats.frames.assign(record.frames.begin(), record.frames.end());
  return stats;
}

std::vector<std::uint8_t> SimWorld::SpectrometerRunStates() const {
  std::lock_guard lock(m_mutex);
  return m_runStates;
}

std::vector<std::uint8_t> SimWorld::RelayReceived() const {
  std::lock_guard lock(m_mutex);
  return {m_relayReceived.begin(), m_relayReceived.end()};
}

}  // namespace kivsim
