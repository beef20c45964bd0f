/*
 * Builds the configured peers around one SimWorld and drives that world from a clock thread. Each
 * tick advances the model, ends the silences that have run out and then runs the timed commands
 * that are due, through the same Execute that serves the console. m_mutex guards the peers and
 * m_clockMutex the schedule; the two are never held together, so they cannot deadlock against each
 * other. Start and Stop exclude one another through m_lifeMutex.
 */
#include "Simulator.h"

#include <algorithm>
#include <cstdio>

#include "FlowPeer.h"
#include "InstrumentPeer.h"
#include "InstrumentPhysics.h"
#include "RelayPeer.h"
#include "SpectrometerPeer.h"

namespace kivsim {
namespace {

std::string Sensor(char letter) {
  return std::string("the ") + SensorName(letter) + " sensor ('" + letter + "')";
}

// The %g format drops trailing zeros: 5.0 becomes "5 s" and 0.5 becomes "0.5 s".
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

}  // namespace

// m_config is declared before m_world and m_timed and so is initialised first; both read it here.
// The parameter has been moved from by then and must not be used.
Simulator::Simulator(SimConfig config, std::unique_ptr<ReadingsModel> model)
    : m_config(std::move(config)),
      m_world(model ? std::move(model)
                    : std::make_unique<InstrumentPhysics>(PhysicsConfig::From(m_config))),
      m_timed(m_config.timedCommands) {
  // RunDue walks this list with a single index and needs it in time order. The stable sort keeps
  // commands given for the same second in the order they were configured.
  std::stable_sort(m_timed.begin(), m_timed.end(),
                   [](const TimedCommand& a, const TimedCommand& b) { return a.atS < b.atS; });
}

// The threads must be joined before the members go: peers refer to m_config and m_world, and
// destroying a std::thread that is still joinable ends the program.
Simulator::~Simulator() {
  Stop();
}

void Simulator::Start() {
  std::lock_guard life(m_lifeMutex);
  {
    std::lock_guard lock(m_mutex);
    if (m_running) return;
    m_running = true;
    auto slot = [this](PeerKind kind) -> std::unique_ptr<SimPeer>& {
      return m_peers[static_cast<std::size_t>(kind)];
    };
    if (m_config.instrument)
      slot(PeerKind::Instrument) = std::make_unique<InstrumentPeer>(m_config, m_world);
    if (m_config.flowModule)
      slot(PeerKind::FlowModule) = std::make_unique<FlowPeer>(m_config, m_world);
    if (m_config.spectrometer)
      slot(PeerKind::Spectrometer) = std::make_unique<SpectrometerPeer>(m_config, m_world);
    if (m_config.relayStation) {
      auto relay = std::make_unique<RelayPeer>(m_config, m_world);
      // A plain pointer to the peer that the slot owns, kept because SendFromRelay needs the
      // RelayPeer type. It has to be taken before the move empties the local pointer.
      m_relay = relay.get();
      slot(PeerKind::RelayStation) = std::move(relay);
    }
    for (auto& peer : m_peers)
      if (peer) peer->Start();
  }
  {
    // Timed commands count from this moment and begin again with the first, so a start after a
    // stop replays the whole list.
    std::lock_guard lock(m_clockMutex);
    m_clockStopping = false;
    m_startedAt = Clock::now();
    m_nextTimed = 0;
  }
  // Assigning to a thread that is still joinable would end the program. The m_running test above
  // rules that out, since Stop joins the clock before it clears the flag.
  m_clock = std::thread([this] { RunClock(); });
}

void Simulator::Stop() {
  std::lock_guard life(m_lifeMutex);
  {
    std::lock_guard lock(m_clockMutex);
    // Set under the lock, so the clock thread cannot test the flag, miss the notification and then
    // sleep out its full period.
    m_clockStopping = true;
  }
  m_clockWake.notify_all();
  // The clock is joined before m_mutex is taken, because a command it is running may need that
  // mutex; holding it here would deadlock. A clock that never started, or was joined earlier, is
  // not joinable and is passed over.
  if (m_clock.joinable()) m_clock.join();
  std::lock_guard lock(m_mutex);
  for (auto& peer : m_peers)
    if (peer) peer->Stop();
  // Cleared under the same lock that SendFromRelay takes, so no caller can reach the relay peer
  // once it is destroyed.
  m_relay = nullptr;
  for (auto& peer : m_peers) peer.reset();
  m_running = false;
}

void Simulator::RunClock() {
  auto last = Clock::now();
  std::unique_lock lock(m_clockMutex);
  while (!m_clockStopping) {
    // The predicate lets Stop end the wait at once, and a spurious wake-up goes back to waiting.
    m_clockWake.wait_for(lock, kClockPeriod, [this] { return m_clockStopping; });
    if (m_clockStopping) break;
    // RunDue locks m_clockMutex itself, and so do the silent and talk commands it may execute, so
    // the lock must be released here.
    lock.unlock();
    const auto now = Clock::now();
    // Passes the time measured, not the nominal period. A tick that comes after 80 ms advances the
    // model by 0.08 s, so delays do not add up.
    m_world.Advance(std::chrono::duration<double>(now - last).count());
    last = now;
    RunDue(now);
    lock.lock();
  }
}

// Collects what is due under m_clockMutex and acts on it after release, because SetSilent and
// Execute take locks of their own.
void Simulator::RunDue(Clock::time_point now) {
  std::vector<TimedCommand> due;
  std::vector<PeerKind> talking;
  {
    std::lock_guard lock(m_clockMutex);
    // A tick takes everything that has come due since the last one. With commands at 1.00 s and
    // 1.02 s, a tick at 1.03 s runs both, in order.
    while (m_nextTimed < m_timed.size() &&
           m_startedAt + std::chrono::duration<double>(m_timed[m_nextTimed].atS) <= now)
      due.push_back(m_timed[m_nextTimed++]);
    for (int k = 0; k < kPeerKinds; ++k) {
      // An empty entry means no end is planned: the peer is either talking or silent until told
      // otherwise.
      if (!m_silenceEnds[k] || *m_silenceEnds[k] > now) continue;
      m_silenceEnds[k].reset();
      talking.push_back(static_cast<PeerKind>(k));
    }
  }
  // Silences end before the commands run, so a silent command due in this same tick is not undone
  // by an older silence running out.
  for (PeerKind peer : talking) {
    SetSilent(peer, false);
    if (m_config.log) m_config.log(std::string(PeerName(peer)) + " talks again");
  }
  for (const TimedCommand& timed : due) {
    const std::string reply = Execute(timed.command);
    if (m_config.log) m_config.log("at " + Seconds(timed.atS) + ": " + timed.text + ": " + reply);
  }
}

std::vector<std::uint8_t> Simulator::SpectrometerRunStates() const {
  return m_world.SpectrometerRunStates();
}

void Simulator::SetSilent(PeerKind peer, bool silent) {
  std::lock_guard lock(m_mutex);
  if (SimPeer* p = Find(peer)) p->SetSilent(silent);
}

void Simulator::DropConnection(PeerKind peer) {
  std::lock_guard lock(m_mutex);
  if (SimPeer* p = Find(peer)) p->Drop();
}

void Simulator::SendFromRelay(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  // Bytes given while no relay peer is running are dropped.
  if (m_relay) m_relay->SendBytes(std::move(bytes));
}

std::string Simulator::Silence(PeerKind peer, double seconds) {
  SetSilent(peer, true);
  std::lock_guard lock(m_clockMutex);
  // A time of zero or less means silence without an end. The old end is then erased, or an earlier
  // timed silence would make the peer talk too soon.
  if (seconds > 0)
    m_silenceEnds[static_cast<std::size_t>(peer)] =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  else
    m_silenceEnds[static_cast<std::size_t>(peer)].reset();
  return std::string(PeerName(peer)) + " is silent " +
         (seconds > 0 ? "for " + Seconds(seconds) : std::string("until 'talk'"));
}

std::string Simulator::Execute(const ConsoleCommand& c) {
  const bool peerCommand = c.action == ConsoleAction::Silent || c.action == ConsoleAction::Talk ||
                           c.action == ConsoleAction::Drop;
  if (peerCommand) {
    // The lock covers only this check. It must be gone before the switch, where SetSilent and
    // DropConnection lock m_mutex again.
    std::lock_guard lock(m_mutex);
    if (!Find(c.peer))
      return std::string("the ") + PeerName(c.peer) + " is not running" +
             (m_running ? " (see --help for the peers that can be simulated)" : "");
  }
  switch (c.action) {
    case ConsoleAction::Help:
      return ConsoleHelp();
    case ConsoleAction::Status:
      return m_world.Describe();
    case ConsoleAction::Alarm:
      m_world.RaiseAlarm(c.code);
      return c.code == 0 ? "alarms cleared (code 0)"
                         : "alarm " + std::to_string(c.code) + " raised";
    case ConsoleAction::Fault:
      m_world.SetSensorFault(c.letter, true);
      return Sensor(c.letter) + " reports a fault";
    case ConsoleAction::Clear:
      m_world.SetSensorFault(c.letter, false);
      return Sensor(c.letter) + " reads good again";
    case ConsoleAction::ClearAll:
      m_world.ClearAllFaults();
      return "every sensor reads good, alarms cleared";
    case ConsoleAction::Silent:
      return Silence(c.peer, c.seconds);
    case ConsoleAction::Talk: {
      SetSilent(c.peer, false);
      std::lock_guard lock(m_clockMutex);
      // Cancels a planned end, so the clock does not announce a second time that the peer talks
      // again.
      m_silenceEnds[static_cast<std::size_t>(c.peer)].reset();
      return std::string(PeerName(c.peer)) + " talks again";
    }
    case ConsoleAction::Drop:
      DropConnection(c.peer);
      return std::string(PeerName(c.peer)) + " connection dropped; it dials again";
    case ConsoleAction::ResetSample:
      m_world.ResetSample();
      return "a fresh sample is in the tube";
    case ConsoleAction::Quit:
      // For a timed quit this runs on the clock thread, which Stop() joins, so the callback must
      // leave the stopping to another thread.
      if (m_config.onQuit) m_config.onQuit();
      return "stopping";
  }
  return {};
}

}  // namespace kivsim
