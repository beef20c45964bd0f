/*
 * Runs a peer's thread as a loop of connect, session, close and back-off, which other threads
 * steer by setting an atomic flag and then waking the socket.
 */
#include "SimPeer.h"

namespace kivsim {

SimPeer::SimPeer(PeerKind kind, std::string localAddress, std::uint16_t port,
                 const SimConfig& config, SimWorld& world)
    : m_kind(kind),
      m_config(config),
      m_world(world),
      m_localAddress(std::move(localAddress)),
      m_port(port) {}

void SimPeer::Start() {
  if (m_thread.joinable()) return;
  m_stopping = false;
  m_thread = std::thread([this] { Run(); });
}

void SimPeer::Stop() {
  // Set before the wake, so that the woken thread finds the flag when it looks.
  m_stopping = true;
  m_socket.Wake();
  if (m_thread.joinable()) m_thread.join();
}

void SimPeer::Drop() {
  m_dropping = true;
  m_socket.Wake();
}

void SimPeer::Run() {
  while (!m_stopping) {
    if (m_socket.Connect(m_localAddress, m_config.host, m_port)) {
      // Clears a drop asked for before this connection, which would otherwise end the new session
      // at once.
      m_dropping = false;
      Report(true);
      RunSession();
      m_socket.Close();
      Report(false);
    }
    Backoff();
  }
}

void SimPeer::Backoff() {
  const auto until = std::chrono::steady_clock::now() + kReconnectBackoff;
  // Loops because a wake can cut a sleep short.
  for (auto now = std::chrono::steady_clock::now(); !m_stopping && now < until;
       now = std::chrono::steady_clock::now())
    m_socket.Sleep(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) +
                   std::chrono::milliseconds(1));
}

void SimPeer::Report(bool connected) {
  m_world.SetConnected(m_kind, connected);
  if (m_config.onConnection) m_config.onConnection(m_kind, connected);
}

}  // namespace kivsim
