/*
 * Checks that FlowCommandStream passes whole flow-module commands on unchanged, holds an
 * unfinished one until its remaining bytes arrive, and drops bytes that form no command. PassedOn
 * feeds a byte sequence in pieces of a chosen size and joins what comes out, so the same
 * expectation can be tested for different splits.
 */
#include "FlowCommandStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t FF = 0xFF;
constexpr std::uint8_t FC = 0xFC;

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Every command the flow module takes.
const Bytes kSetFlow{0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, FF, FC};
const Bytes kFlowOff{0x4A, 0x02, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, FF, FC};
const Bytes kPoll{0x44};
const Bytes kHello{0xEE, 0x37, FF, FC};
const Bytes kBye{0xEE, 0x48, FF, FC};
const Bytes kPurgeStart{0x3D, 0x11, FF, FC};
const Bytes kPurgeStop{0x3D, 0x21, FF, FC};
const Bytes kRange{0x3E, 0x12, 0x01, 0xF4, FF, FC};
const Bytes kEveryCommand =
    Join({kSetFlow, kPoll, kHello, kPurgeStart, kRange, kFlowOff, kPurgeStop, kPoll, kBye});

// What the stream passes on when bytes arrive in pieces of the given size.
Bytes PassedOn(const Bytes& bytes, std::size_t piece) {
  // One stream serves all the pieces, since a command cut by a piece boundary is completed from
  // bytes held since an earlier Feed.
  FlowCommandStream stream;
  Bytes out;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    // The last piece may be shorter than the others, and subspan must not reach past the end.
    const auto commands =
        stream.Feed(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    out.insert(out.end(), commands.begin(), commands.end());
  }
  return out;
}

TEST(FlowCommandStream, PassesEveryCommandOnUnchangedHoweverTheBytesArrive) {
  // The sequence is 44 bytes long, so the sizes run from single bytes to everything at once and
  // each command gets cut at every inner position.
  for (std::size_t piece = 1; piece <= kEveryCommand.size(); ++piece)
    EXPECT_EQ(PassedOn(kEveryCommand, piece), kEveryCommand) << "pieces of " << piece;
}

TEST(FlowCommandStream, GivesOnlyWholeCommandsAndHoldsTheRestForLater) {
  FlowCommandStream stream;
  const Bytes bytes = Join({kPurgeStart, kSetFlow});
  // Seven bytes are the 4 of the purge command plus the first 3 of the flow command, which must
  // wait.
  const auto first = stream.Feed(std::span(bytes).first(7));
  EXPECT_EQ(Bytes(first.begin(), first.end()), kPurgeStart);
  const auto second = stream.Feed(std::span(bytes).subspan(7));
  EXPECT_EQ(Bytes(second.begin(), second.end()), kSetFlow);
}

TEST(FlowCommandStream, DropsWhatTheFlowModuleWouldSkipAndKeepsTheCommandsAround) {
  struct Case {
    std::string name;
    Bytes bytes;
    Bytes passed;
  };
  // In CommandCutShort the first 4A would span ten bytes, reaching into the good command, and
  // finds no FF FC at its end. The search must resume right after that first letter; skipping all
  // ten bytes would lose the good command.
  const Case cases[] = {
      {"StrayBytes", Join({{0x01, 0xFF, 0xFC}, kPurgeStart, {0x99}, kPoll}),
       Join({kPurgeStart, kPoll})},
      {"InstrumentCommand", Join({{0x3A, 0x13, FF, FC}, kHello}), kHello},
      {"ReadingFrame", Join({{0x70, 0x00, 0x00, 0x7D, FF, FC}, kBye}), kBye},
      {"WrongTrailer", Join({{0x3E, 0x10, 0x00, 0xC8, FF, 0xFD}, kRange}), kRange},
      {"CommandCutShort", Join({{0x4A, 0x00, 0x03}, kSetFlow}), kSetFlow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PassedOn(c.bytes, c.bytes.size()), c.passed) << c.name;
    EXPECT_EQ(PassedOn(c.bytes, 1), c.passed) << c.name << ", byte by byte";
  }
}

}  // namespace
