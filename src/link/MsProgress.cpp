#include "MsProgress.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "FrameSink.h"

namespace {

constexpr std::string_view kMagic = "ZezadEzavAru";
constexpr std::string_view kName = "Meas progress";
constexpr std::string_view kEndMarker = "Done";

// Offsets in the message. Texts are followed by a zero byte, which the zero
// fill provides.
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kSizeFieldAt = 33;
constexpr std::size_t kMeasurementAt = 37;
constexpr std::size_t kRunStateAt = 41;
constexpr std::size_t kMethodAt = 42;
constexpr std::size_t kEndMarkerAt = 101;

// The size that header, data and end marker would have if packed (37 + 6 + 5).
// The message itself stays 106 bytes with the end marker at 101, the layout
// the spectrometer program has always been sent.
constexpr std::uint32_t kPackedSize = 48;
constexpr std::uint32_t kMeasurementNumber = 0;
constexpr std::uint8_t kMethodNumber = 0;

using Message = std::array<std::uint8_t, kMsProgressSize>;

void PutText(Message& message, std::size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), message.begin() + static_cast<std::ptrdiff_t>(at));
}

void PutUint32(Message& message, std::size_t at, std::uint32_t value) {
  message[at] = static_cast<std::uint8_t>(value >> 24);
  message[at + 1] = static_cast<std::uint8_t>(value >> 16);
  message[at + 2] = static_cast<std::uint8_t>(value >> 8);
  message[at + 3] = static_cast<std::uint8_t>(value);
}

}  // namespace

std::array<std::uint8_t, kMsProgressSize> BuildMsProgress(std::uint8_t runState) {
  Message message{};
  PutText(message, kMagicAt, kMagic);
  PutText(message, kNameAt, kName);
  PutUint32(message, kSizeFieldAt, kPackedSize);
  PutUint32(message, kMeasurementAt, kMeasurementNumber);
  message[kRunStateAt] = runState;
  message[kMethodAt] = kMethodNumber;
  PutText(message, kEndMarkerAt, kEndMarker);
  return message;
}

void MsProgress(FrameSink& sink, std::uint8_t runState) {
  sink.Send(Peer::Spectrometer, BuildMsProgress(runState));
}
