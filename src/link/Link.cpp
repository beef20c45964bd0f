#include "Link.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "AcceptWorker.h"
#include "CommandSender.h"
#include "FlowCommandStream.h"
#include "FrameDecoder.h"
#include "InstrumentStream.h"
#include "Outbox.h"
#include "Pause.h"
#include "ReceiveThread.h"
#include "Socket.h"

namespace {

constexpr std::size_t kRoleCount = 4;
constexpr std::uint32_t kLastOctetMask = 0xFF;
// Every flow module frame is cut as the letter and five more bytes.
constexpr std::size_t kFlowFrameLength = 6;
// Flow frames of the relayed stations' channels, passed on unread.
constexpr std::uint8_t kFirstRelayedLetter = 't';
constexpr std::uint8_t kLastRelayedLetter = 'w';
// Reads of the instrument, the relayed station and the spectrometer take at
// most this much at a time; frames are cut from what arrives.
constexpr std::size_t kReadChunk = 512;
// How long the relay thread waits for the flow module to make room before it
// gives up the commands it holds. Shorter than the watchdog's 3 s, so a slow
// flow module slows a relayed station down instead of losing its frames.
constexpr std::chrono::milliseconds kRelayRoomWait{1000};
// How long closing waits for the instrument and the flow module to close their
// side after the goodbye.
constexpr std::chrono::milliseconds kGoodbyeGrace{200};

std::size_t Index(Role role) {
  return static_cast<std::size_t>(role);
}

Role RoleOf(Peer peer) {
  switch (peer) {
    case Peer::Instrument:
      return Role::Instrument;
    case Peer::FlowModule:
      return Role::FlowModule;
    case Peer::Spectrometer:
      break;
  }
  return Role::Spectrometer;
}

bool IsRelayedLetter(std::uint8_t letter) {
  return letter >= kFirstRelayedLetter && letter <= kLastRelayedLetter;
}

// Raises a counter by one while it is below the parked value; returns the
// value the tick works with.
std::int32_t RaiseBelowParked(std::atomic<std::int32_t>& silence) {
  const std::int32_t value = silence.load();
  if (value >= kSilenceParked) return value;
  return silence.fetch_add(1) + 1;
}

}  // namespace

struct Link::Impl {
  // One listening port and its accept worker. A peer whose last address octet
  // is ownOctet takes ownRole; any other peer takes otherRole.
  struct Port {
    Port(std::uint16_t port, int octet, Role own, Role other)
        : configured(port), ownOctet(octet), ownRole(own), otherRole(other), bound(port) {}

    const std::uint16_t configured;
    const int ownOctet;
    const Role ownRole;
    const Role otherRole;
    std::uint16_t bound;  // the port listened on once the listener exists
    Socket listener;
    AcceptWorker worker;
  };

  Impl(Link& owner, LiveReadings& liveReadings, LinkConfig config)
      : link(owner),
        readings(liveReadings),
        instrumentPort(config.instrumentPort, kInstrumentOctet, Role::Instrument,
                       Role::Spectrometer),
        flowPort(config.flowPort, kFlowModuleOctet, Role::FlowModule, Role::RelayedStation),
        sender(owner, noPause) {}

  Port& PortOf(Role role) {
    return role == Role::Instrument || role == Role::Spectrometer ? instrumentPort : flowPort;
  }
  std::atomic<std::int32_t>& SilenceOf(Role role);

  void CreateListener(Port& port);
  void StartWorker(Port& port);
  bool Place(const Port& port, int fd, std::uint32_t peerAddress);
  bool Upkeep(Role role, std::int32_t silence);
  void Adopt(Role role, int fd);
  void Forget(Role role);
  void CloseForgotten();
  bool InUse(int fd) const;
  void CloseAll();

  ReceiveThread::Body BodyOf(Role role);
  bool StillAdopted(Role role, int fd) const { return sockets[Index(role)].load() == fd; }
  Outbox& OutboxOf(Role role) { return outboxes[Index(role)]; }
  void ReadInstrument(int fd);
  void ReadFlowModule(int fd);
  void ReadRelayedStation(int fd);
  void ReadSpectrometer(int fd);

  Link& link;
  LiveReadings& readings;
  Port instrumentPort;
  Port flowPort;
  // The socket of each role, indexed by Role. Written by the accept workers
  // (only into an empty role) and by the main thread (only to empty a role).
  std::array<std::atomic<int>, kRoleCount> sockets{{kNoSocket, kNoSocket, kNoSocket, kNoSocket}};
  std::array<ReceiveThread, kRoleCount> receivers;
  // The sending side of each adopted connection, indexed by Role: the only
  // way bytes reach a peer.
  std::array<Outbox, kRoleCount> outboxes;
  // Forgotten sockets, already shut down, waiting until no thread can still
  // use their number. Main thread only.
  std::vector<int> forgotten;
  NoPause noPause;
  CommandSender sender;
  bool closed = false;
};

std::atomic<std::int32_t>& Link::Impl::SilenceOf(Role role) {
  switch (role) {
    case Role::Instrument:
      return link.linkSilence;
    case Role::Spectrometer:
      return link.msSilence;
    case Role::FlowModule:
      return link.flowSilence;
    case Role::RelayedStation:
      break;
  }
  return link.relaySilence;
}

void Link::Impl::CreateListener(Port& port) {
  if (port.listener.Valid()) return;
  port.listener = OpenListener(port.configured);
  if (port.listener.Valid()) port.bound = LocalPort(port.listener.Fd());
}

// A listener that could not be made (its port taken) is tried again on every
// start, so the link recovers once the port is free.
void Link::Impl::StartWorker(Port& port) {
  CreateListener(port);
  port.worker.Start(port.listener.Fd(), [this, &port](int fd, std::uint32_t peerAddress) {
    return Place(port, fd, peerAddress);
  });
}

bool Link::Impl::Place(const Port& port, int fd, std::uint32_t peerAddress) {
  const bool own = static_cast<int>(peerAddress & kLastOctetMask) == port.ownOctet;
  int empty = kNoSocket;
  return sockets[Index(own ? port.ownRole : port.otherRole)].compare_exchange_strong(empty, fd);
}

// The watchdog steps of one role whose silence reached the limit. Returns
// whether the role holds a connection afterwards.
bool Link::Impl::Upkeep(Role role, std::int32_t silence) {
  Port& port = PortOf(role);
  if (silence == kSilenceLimit) Forget(role);
  if (!port.worker.Running()) {
    Forget(role);
    StartWorker(port);
  }
  const int fd = sockets[Index(role)].load();
  if (fd == kNoSocket) return false;
  // Never restart the thread that already reads this very socket.
  if (fd != receivers[Index(role)].Fd()) Adopt(role, fd);
  return true;
}

void Link::Impl::Adopt(Role role, int fd) {
  OutboxOf(role).Attach(fd);
  if (role == Role::Instrument) sender.LinkHello(Peer::Instrument);
  if (role == Role::FlowModule) sender.LinkHello(Peer::FlowModule);
  receivers[Index(role)].Start(fd, BodyOf(role));
  SilenceOf(role).store(0);
  PortOf(role).worker.Stop();
}

// Empties a role. The socket is shut down at once, which ends its receive
// thread and shows the peer the drop, but closed only later, once no thread
// can still be using the descriptor number.
void Link::Impl::Forget(Role role) {
  const int fd = sockets[Index(role)].exchange(kNoSocket);
  if (fd == kNoSocket) return;
  OutboxOf(role).Detach();
  ShutdownBoth(fd);
  forgotten.push_back(fd);
}

void Link::Impl::CloseForgotten() {
  for (ReceiveThread& receiver : receivers) receiver.JoinIfFinished();
  std::erase_if(forgotten, [this](int fd) {
    if (InUse(fd)) return false;
    CloseFd(fd);
    return true;
  });
}

bool Link::Impl::InUse(int fd) const {
  const bool read = std::any_of(receivers.begin(), receivers.end(),
                                [fd](const ReceiveThread& r) { return r.Fd() == fd; });
  return read || std::any_of(outboxes.begin(), outboxes.end(),
                             [fd](const Outbox& o) { return o.Polls(fd); });
}

// After the goodbye the sending side ends first, and the peers get a moment to
// close theirs: closing over input still arriving would reset the connection,
// and a peer may then lose the goodbye.
void Link::Impl::CloseAll() {
  sender.LinkBye(Peer::Instrument);
  sender.LinkBye(Peer::FlowModule);
  for (Role role : {Role::Instrument, Role::FlowModule}) EndSending(sockets[Index(role)].load());
  const auto until = std::chrono::steady_clock::now() + kGoodbyeGrace;
  while (std::chrono::steady_clock::now() < until &&
         !(receivers[Index(Role::Instrument)].Finished() &&
           receivers[Index(Role::FlowModule)].Finished()))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  instrumentPort.worker.Stop();
  flowPort.worker.Stop();
  instrumentPort.listener.Reset();
  flowPort.listener.Reset();
  for (Role role : {Role::Instrument, Role::Spectrometer, Role::FlowModule, Role::RelayedStation})
    Forget(role);
  for (ReceiveThread& receiver : receivers) receiver.Join();
  CloseForgotten();
}

ReceiveThread::Body Link::Impl::BodyOf(Role role) {
  switch (role) {
    case Role::Instrument:
      return [this](int fd) { ReadInstrument(fd); };
    case Role::FlowModule:
      return [this](int fd) { ReadFlowModule(fd); };
    case Role::RelayedStation:
      return [this](int fd) { ReadRelayedStation(fd); };
    case Role::Spectrometer:
      break;
  }
  return [this](int fd) { ReadSpectrometer(fd); };
}

void Link::Impl::ReadInstrument(int fd) {
  InstrumentStream stream(readings, link.linkSilence);
  std::array<std::uint8_t, kReadChunk> chunk{};
  for (;;) {
    // The start of a frame that the end of the connection cut short is dropped.
    const std::size_t got = ReadSome(fd, chunk.data(), chunk.size());
    if (got == 0 || !StillAdopted(Role::Instrument, fd)) return;
    stream.Feed(std::span(chunk.data(), got));
  }
}

// Frames for the relayed stations' channels are queued for the station, never
// waited for: a station that reads slowly must not hold up our own readings.
void Link::Impl::ReadFlowModule(int fd) {
  std::array<std::uint8_t, kFlowFrameLength> frame{};
  while (ReadExactly(fd, frame.data(), frame.size()) == frame.size()) {
    if (!StillAdopted(Role::FlowModule, fd)) return;
    link.flowSilence.store(0);
    if (IsRelayedLetter(frame[0])) {
      OutboxOf(Role::RelayedStation).Send(frame);
      continue;
    }
    if (DecodeFrame(readings, frame)) continue;
    // Not a frame we know: step one byte further to find the next one.
    std::uint8_t dropped = 0;
    if (ReadExactly(fd, &dropped, 1) != 1) return;
  }
}

// Only whole commands go on, so that the main thread's frames to the flow
// module fall between them, never inside one.
void Link::Impl::ReadRelayedStation(int fd) {
  FlowCommandStream stream;
  std::array<std::uint8_t, kReadChunk> chunk{};
  for (;;) {
    const std::size_t got = ReadSome(fd, chunk.data(), chunk.size());
    if (got == 0 || !StillAdopted(Role::RelayedStation, fd)) return;
    link.relaySilence.store(0);
    OutboxOf(Role::FlowModule)
        .SendWaiting(stream.Feed(std::span(chunk.data(), got)), kRelayRoomWait, fd);
  }
}

// Nothing the spectrometer sends is used, and its traffic does not keep the
// connection adopted.
void Link::Impl::ReadSpectrometer(int fd) {
  std::array<std::uint8_t, kReadChunk> ignored{};
  while (ReadSome(fd, ignored.data(), ignored.size()) != 0) {
  }
}

Link::Link(LiveReadings& readings, LinkConfig config)
    : m_impl(std::make_unique<Impl>(*this, readings, config)) {}

Link::~Link() {
  CloseLinks();
}

void Link::StartNetwork() {
  if (m_impl->closed) return;
  m_impl->CreateListener(m_impl->instrumentPort);
  m_impl->CreateListener(m_impl->flowPort);
}

void Link::ConnectionTick(CaptionTarget& frame) {
  Impl& d = *m_impl;
  if (d.closed) return;
  d.CloseForgotten();
  for (Outbox& outbox : d.outboxes) outbox.Flush();

  const std::string port = std::to_string(InstrumentPort());
  const std::string failed = std::string(kModelName) + kCaptionFailed + port;
  const std::string connected = std::string(kModelName) + kCaptionConnected + port;

  // Each step works with the value this tick raised the counter to, so a
  // frame arriving mid-tick cannot make the tick skip the exact-limit check.
  const std::int32_t link = linkSilence.fetch_add(1) + 1;
  const std::int32_t ms = msSilence.fetch_add(1) + 1;
  const std::int32_t flow = RaiseBelowParked(flowSilence);
  const std::int32_t relay = RaiseBelowParked(relaySilence);

  if (link >= kSilenceLimit) {
    const bool adopted = d.Upkeep(Role::Instrument, link);
    if (!adopted) linkSilence.store(kSilenceParked);
    frame.SetCaption(adopted ? connected : failed);
  }
  if (HasConnection(Role::Instrument)) frame.SetCaption(connected);
  if (ms >= kSilenceLimit && !d.Upkeep(Role::Spectrometer, ms)) msSilence.store(kSilenceParked);
  if (flow >= kSilenceLimit) d.Upkeep(Role::FlowModule, flow);
  if (relay >= kSilenceLimit) d.Upkeep(Role::RelayedStation, relay);
}

void Link::CloseLinks() {
  if (m_impl->closed) return;
  m_impl->closed = true;
  m_impl->CloseAll();
}

void Link::Send(Peer to, std::span<const std::uint8_t> bytes) {
  m_impl->OutboxOf(RoleOf(to)).Send(bytes);
}

std::uint16_t Link::InstrumentPort() const {
  return m_impl->instrumentPort.bound;
}

std::uint16_t Link::FlowPort() const {
  return m_impl->flowPort.bound;
}

bool Link::HasConnection(Role role) const {
  return m_impl->sockets[Index(role)].load() != kNoSocket;
}
