/*
 * Cuts a byte stream into fixed-size progress messages and hands each whole one to the world.
 * RunSession collects whatever the socket delivers, and TakeMessages checks header and end marks,
 * skipping a byte at a time until they fit.
 */
#include "SpectrometerPeer.h"

#include <algorithm>
#include <array>

#include "SimFrames.h"

namespace kivsim {
namespace {

constexpr std::size_t kReadChunk = 512;

// True when the bytes so far agree with the start of a message.
bool HeaderFits(const std::vector<std::uint8_t>& buffer) {
  // Compares only as many bytes as are there, so the first three bytes of a header fit and wait
  // for the rest.
  const std::size_t n = std::min(buffer.size(), kMsHeader.size());
  return std::equal(buffer.begin(), buffer.begin() + n, kMsHeader.begin());
}

// The buffer must hold at least kMsMessageSize bytes, or this reads past its end.
bool EndFits(const std::vector<std::uint8_t>& buffer) {
  return std::equal(kMsEnd.begin(), kMsEnd.end(), buffer.begin() + kMsEndOffset);
}

}  // namespace

SpectrometerPeer::SpectrometerPeer(const SimConfig& config, SimWorld& world)
    : SimPeer(PeerKind::Spectrometer, kSpectrometerAddress, config.instrumentPort, config, world) {}

void SpectrometerPeer::RunSession() {
  // Local to the session, so half a message from a lost connection is never joined to bytes from
  // the next.
  std::vector<std::uint8_t> buffer;
  std::array<std::uint8_t, kReadChunk> chunk{};
  while (!Leaving()) {
    if (m_socket.Wait(std::nullopt) != WaitResult::Readable) continue;
    const std::size_t n = m_socket.Receive(chunk);
    if (n == 0) return;
    buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + n);
    TakeMessages(buffer);
  }
}

void SpectrometerPeer::TakeMessages(std::vector<std::uint8_t>& buffer) {
  while (!buffer.empty()) {
    // The size test must stand before EndFits. Dropping one byte, not a whole message length,
    // still finds a message that begins inside the rejected bytes.
    if (!HeaderFits(buffer) || (buffer.size() >= kMsMessageSize && !EndFits(buffer))) {
      buffer.erase(buffer.begin());
      continue;
    }
    if (buffer.size() < kMsMessageSize) return;
    // The span points into the buffer, so the message must be taken before the erase below.
    m_world.TakeSpectrometerMessage(std::span(buffer).first(kMsMessageSize));
    buffer.erase(buffer.begin(), buffer.begin() + kMsMessageSize);
  }
}

}  // namespace kivsim
