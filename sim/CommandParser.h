#pragma once
// Cuts the byte stream that the program sends to one peer into whole frames.
//
// Frames have a fixed length per letter and end in FF FC, except the poll,
// which is the single byte 'D' (0x44). On the instrument stream zone D's
// ZoneSet/ZoneOff frames begin with the same letter; the program writes each
// frame with one send, so a 0x44 whose following bytes fit "tH tL 30|31 FF FC"
// is zone D and any other 0x44 a poll. While those bytes may still be on their
// way the parser holds the 0x44 back (Undecided); the caller decides it as a
// poll once nothing more has come for a short while (Next(settled = true)).
// Bytes that start no known frame, or a frame whose trailer is wrong, are
// skipped one at a time until the stream lines up again.
//
// Not thread-safe; each peer thread owns its parser.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kivsim {

enum class CommandStream { Instrument, FlowModule };

class CommandParser {
 public:
  explicit CommandParser(CommandStream stream) : m_stream(stream) {}

  void Feed(std::span<const std::uint8_t> bytes);
  // The next whole frame, or nothing until more bytes come.
  std::optional<std::vector<std::uint8_t>> Next(bool settled);
  // True while a leading 0x44 could still be either a poll or zone D.
  bool Undecided() const;
  std::size_t SkippedBytes() const { return m_skipped; }
  void Reset();

 private:
  enum class PollGuess { Poll, ZoneFrame, NotYet };

  std::size_t FrameLength(std::uint8_t letter) const;
  PollGuess ClassifyPollLetter() const;
  std::vector<std::uint8_t> Take(std::size_t length);
  void Skip();

  CommandStream m_stream;
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_skipped = 0;
};

}  // namespace kivsim
