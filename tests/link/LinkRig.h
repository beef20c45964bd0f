#pragma once
// One link on free ports for the link tests, ticked by hand, with the frames
// the tests share. Peers bind to 127.0.0.<octet> to take their roles.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "Link.h"
#include "TestPeer.h"

// A tick that took this long has waited on something; a real tick takes
// microseconds.
inline constexpr std::chrono::milliseconds kTickBudget{100};
// How long a peer listens to make sure nothing arrives.
inline constexpr std::chrono::milliseconds kQuiet{50};

inline const Bytes kHello{0xEE, 0x37, 0xFF, 0xFC};
inline const Bytes kBye{0xEE, 0x48, 0xFF, 0xFC};
inline const Bytes kProbe{0x3A, 0x13, 0xFF, 0xFC};
inline const Bytes kTcd25{0x62, 0x00, 0x00, 0xFA, 0xFF, 0xFC};        // TCD block 25.0 ℃
inline const Bytes kFlow1At12_5{0x70, 0x00, 0x00, 0x7D, 0xFF, 0xFC};  // channel 1, 12.5 ml/min

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class RecordingCaption final : public CaptionTarget {
 public:
  void SetCaption(const std::string& utf8) override { last = utf8; }
  std::string last;
};

// One link on free ports, ticked by hand. Every tick is timed: the main thread
// must never wait on a socket.
class LinkRig {
 public:
  explicit LinkRig(LinkConfig config = {0, 0}) : link(readings, config) {
    link.StartNetwork();
    Tick();
  }
  ~LinkRig() { EXPECT_LT(longestTick, kTickBudget); }

  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) {
      const auto start = std::chrono::steady_clock::now();
      link.ConnectionTick(caption);
      longestTick = std::max(longestTick, std::chrono::steady_clock::now() - start);
    }
  }

  std::uint16_t PortOf(Role role) const {
    return role == Role::Instrument || role == Role::Spectrometer ? link.InstrumentPort()
                                                                  : link.FlowPort();
  }

  // Connects from 127.0.0.<octet> to the port of role, waits for the accept
  // and ticks once, which adopts the peer.
  std::unique_ptr<TestPeer> Adopt(int octet, Role role, int receiveBuffer = 0) {
    auto peer = std::make_unique<TestPeer>(octet, PortOf(role), receiveBuffer);
    if (!peer->Connected()) {
      ADD_FAILURE() << "could not connect from 127.0.0." << octet;
      return nullptr;
    }
    if (!WaitUntil([&] { return link.HasConnection(role); })) {
      ADD_FAILURE() << "127.0.0." << octet << " was not accepted into its role";
      return nullptr;
    }
    Tick();
    return peer;
  }

  // Adopt for the instrument and the flow module, which are greeted.
  std::unique_ptr<TestPeer> AdoptGreeted(int octet, Role role, int receiveBuffer = 0) {
    auto peer = Adopt(octet, role, receiveBuffer);
    if (peer) {
      EXPECT_EQ(peer->Read(kHello.size()), kHello);
    }
    return peer;
  }

  std::string Caption(const char* state) const {
    return std::string(kModelName) + state + std::to_string(link.InstrumentPort());
  }

  LiveReadings readings;
  Link link;
  RecordingCaption caption;
  std::chrono::steady_clock::duration longestTick{};
};
