/*
 * Cuts a byte stream into whole frames, however the bytes were split on arrival. Feed appends to
 * one buffer, and Next takes frames off its front until it returns nothing. The first byte gives
 * the expected length and the trailer confirms it; bytes that fit no frame are dropped one at a
 * time and counted. On the instrument stream one letter is both a one-byte poll and the start of a
 * zone frame, so the bytes behind it decide.
 */
#include "CommandParser.h"

#include "SimFrames.h"

namespace kivsim {
namespace {

constexpr std::size_t kPollSize = 1;
constexpr std::size_t kZoneMarkOffset = 3;
constexpr std::size_t kZoneTrailerOffset = 4;

bool IsZoneMark(std::uint8_t b) {
  return b == kZoneOnMark || b == kZoneOffMark;
}

}  // namespace

void CommandParser::Feed(std::span<const std::uint8_t> bytes) {
  m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void CommandParser::Reset() {
  m_buffer.clear();
  m_skipped = 0;
}

std::size_t CommandParser::FrameLength(std::uint8_t letter) const {
  if (letter == kLinkLetter) return kShortFrameSize;
  if (m_stream == CommandStream::FlowModule) {
    switch (letter) {
      case kFlowLetter:
        return kLongFrameSize;
      case kPurgeLetter:
        return kShortFrameSize;
      case kFlowRangeLetter:
        return kZoneFrameSize;
      default:
        return 0;
    }
  }
  switch (letter) {
    case kValveLetter:
    case kPortValveLetter:
    case kTcdLetter:
    case kFurnaceLetter:
    case kOvershootLetter:
    case kBridgeVoltageLetter:
      return kShortFrameSize;
    case kHeatLetter:
      return kLongFrameSize;
    case kZoneALetter:
    case kZoneALetter + 1:
    case kZoneALetter + 2:
    case kPollLetter:  // zone D; a poll is told apart before this is asked
    case kColdTrapLetter:
      return kZoneFrameSize;
    default:
      return 0;
  }
}

CommandParser::PollGuess CommandParser::ClassifyPollLetter() const {
  if (m_stream == CommandStream::FlowModule) return PollGuess::Poll;
  // Each test uses only bytes already here, so a wrong mark shows a poll after four bytes without
  // waiting for the rest of a zone frame.
  const std::size_t have = m_buffer.size();
  if (have > kZoneMarkOffset && !IsZoneMark(m_buffer[kZoneMarkOffset])) return PollGuess::Poll;
  if (have > kZoneTrailerOffset && m_buffer[kZoneTrailerOffset] != kTrailerHigh)
    return PollGuess::Poll;
  if (have >= kZoneFrameSize)
    return m_buffer[kZoneFrameSize - 1] == kTrailerLow ? PollGuess::ZoneFrame : PollGuess::Poll;
  return PollGuess::NotYet;
}

// While this holds, Next returns nothing unless it is called with settled true.
bool CommandParser::Undecided() const {
  return !m_buffer.empty() && m_buffer[0] == kPollLetter &&
         ClassifyPollLetter() == PollGuess::NotYet;
}

std::optional<std::vector<std::uint8_t>> CommandParser::Next(bool settled) {
  while (!m_buffer.empty()) {
    const std::uint8_t letter = m_buffer[0];
    if (letter == kPollLetter) {
      const PollGuess guess = ClassifyPollLetter();
      // When settled, a letter still open counts as a poll; otherwise it stays in the buffer until
      // more bytes decide.
      if (guess == PollGuess::Poll || (guess == PollGuess::NotYet && settled))
        return Take(kPollSize);
      if (guess == PollGuess::NotYet) return std::nullopt;
    }
    const std::size_t length = FrameLength(letter);
    if (length == 0) {
      Skip();
      continue;
    }
    if (m_buffer.size() < length) return std::nullopt;
    if (m_buffer[length - 2] != kTrailerHigh || m_buffer[length - 1] != kTrailerLow) {
      // Only the first byte goes, so a real frame that begins inside the false one can still be
      // found.
      Skip();
      continue;
    }
    return Take(length);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> CommandParser::Take(std::size_t length) {
  std::vector<std::uint8_t> frame(m_buffer.begin(), m_buffer.begin() + length);
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + length);
  return frame;
}

void CommandParser::Skip() {
  m_buffer.erase(m_buffer.begin());
  ++m_skipped;
}

}  // namespace kivsim
