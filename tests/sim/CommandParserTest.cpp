/*
 * Feeds byte chunks to a CommandParser and checks which frames come out and how many bytes are
 * dropped. Cut drains the parser after each chunk, and once more as settled if the row asks for
 * it; it checks the dropped count itself and leaves the frames to the caller. The hard case is
 * 0x44, which on the instrument stream is either a lone poll or the start of a six-byte zone D
 * frame, so the answer can depend on later bytes or on silence.
 */
#include "CommandParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ParseCase {
  std::string name;
  CommandStream stream;
  std::vector<Bytes> chunks;  // as they arrive, each followed by Next(false) until empty
  bool settleAtEnd;           // then Next(true): nothing more is coming
  std::vector<Bytes> frames;
  // Bytes thrown away while looking for a frame. A byte still held back does not count, so the
  // lone 0x44 that waits gives no frame and 0 skipped.
  std::size_t skipped;
};

std::vector<Bytes> Cut(const ParseCase& c) {
  CommandParser parser(c.stream);
  std::vector<Bytes> out;
  // Repeats until Next comes back empty, because one chunk can complete several frames.
  auto drain = [&](bool settled) {
    while (auto frame = parser.Next(settled)) out.push_back(*frame);
  };
  for (const Bytes& chunk : c.chunks) {
    parser.Feed(chunk);
    drain(false);
  }
  if (c.settleAtEnd) drain(true);
  EXPECT_EQ(parser.SkippedBytes(), c.skipped) << c.name;
  return out;
}

constexpr auto kInstrument = CommandStream::Instrument;
constexpr auto kFlow = CommandStream::FlowModule;

TEST(CommandParserTest, CutsTheStreamIntoFrames) {
  const Bytes heat = {0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC};
  const Bytes zoneD = {0x44, 0x00, 0x78, 0x30, 0xFF, 0xFC};
  const Bytes setFlow = {0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, 0xFF, 0xFC};
  // When the bytes after 0x44 cannot make a zone D frame, it is cut as a poll and reading goes on
  // at the next byte: 0x44 0x44 0x00 0x78 0x30 0xFF 0xFC gives a poll, then zone D. The flow
  // stream does not wait, so zone D's six bytes give one poll and 5 skipped.
  const std::vector<ParseCase> cases = {
      {"4-byte frames back to back",
       kInstrument,
       {{0x3A, 0x13, 0xFF, 0xFC, 0x38, 0x11, 0xFF, 0xFC, 0xEE, 0x37, 0xFF, 0xFC}},
       false,
       {{0x3A, 0x13, 0xFF, 0xFC}, {0x38, 0x11, 0xFF, 0xFC}, {0xEE, 0x37, 0xFF, 0xFC}},
       0},
      {"10-byte heat frame split",
       kInstrument,
       {{0x40, 0x02, 0x01}, {0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC}},
       false,
       {heat},
       0},
      {"6-byte zone and cold trap frames",
       kInstrument,
       {{0x41, 0x00, 0x64, 0x30, 0xFF, 0xFC, 0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC}},
       false,
       {{0x41, 0x00, 0x64, 0x30, 0xFF, 0xFC}, {0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC}},
       0},
      {"zone D in one write is no poll", kInstrument, {zoneD}, false, {zoneD}, 0},
      {"zone D split is still zone D",
       kInstrument,
       {{0x44, 0x00}, {0x78, 0x30, 0xFF, 0xFC}},
       false,
       {zoneD},
       0},
      {"lone 0x44 waits for more", kInstrument, {{0x44}}, false, {}, 0},
      {"lone 0x44 settles as a poll", kInstrument, {{0x44}}, true, {{0x44}}, 0},
      {"poll then valve frame",
       kInstrument,
       {{0x44, 0x3A, 0x10, 0xFF, 0xFC}},
       false,
       {{0x44}, {0x3A, 0x10, 0xFF, 0xFC}},
       0},
      {"poll then zone D",
       kInstrument,
       {{0x44, 0x44, 0x00, 0x78, 0x30, 0xFF, 0xFC}},
       false,
       {{0x44}, zoneD},
       0},
      {"two polls, then silence", kInstrument, {{0x44, 0x44}}, true, {{0x44}, {0x44}}, 0},
      {"garbage before a frame",
       kInstrument,
       {{0x00, 0x13, 0x3A, 0x10, 0xFF, 0xFC}},
       false,
       {{0x3A, 0x10, 0xFF, 0xFC}},
       2},
      {"wrong trailer resyncs",
       kInstrument,
       {{0x3A, 0x10, 0xFF, 0xFD, 0x3A, 0x11, 0xFF, 0xFC}},
       false,
       {{0x3A, 0x11, 0xFF, 0xFC}},
       4},
      {"flow letters are garbage to the instrument",
       kInstrument,
       {{0x3D, 0x10, 0xFF, 0xFC}},
       false,
       {},
       4},
      {"flow module frames",
       kFlow,
       {setFlow, {0x3D, 0x11, 0xFF, 0xFC, 0x3E, 0x12, 0x00, 0x64, 0xFF, 0xFC, 0x44}},
       false,
       {setFlow, {0x3D, 0x11, 0xFF, 0xFC}, {0x3E, 0x12, 0x00, 0x64, 0xFF, 0xFC}, {0x44}},
       0},
      {"0x44 is always a poll to the flow module", kFlow, {zoneD}, false, {{0x44}}, 5},
      {"instrument letters are garbage to the flow module",
       kFlow,
       {{0x3A, 0x10, 0xFF, 0xFC}},
       false,
       {},
       4},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Cut(c), c.frames) << c.name;
}

TEST(CommandParserTest, UndecidedOnlyWhileTheBytesFitZoneD) {
  CommandParser parser(kInstrument);
  parser.Feed(Bytes{0x44, 0x00, 0x78});
  EXPECT_FALSE(parser.Next(false));
  EXPECT_TRUE(parser.Undecided());
  // The byte sits where a zone frame has its mark, so the doubt ends before a trailer arrives, and
  // Next(false) hands out the poll without being told of silence.
  parser.Feed(Bytes{0x32});  // not a zone mark: it was a poll after all
  EXPECT_FALSE(parser.Undecided());
  EXPECT_EQ(parser.Next(false), Bytes{0x44});
}

}  // namespace
}  // namespace kivsim
