/*
 * Checks how typed console lines and timed command arguments turn into ConsoleCommand values.
 * ParseConsoleCommand has three outcomes: a command with an empty error, no command with a
 * message, or, for a blank line, neither. Expected commands are compared whole, so fields a row
 * does not mention must keep their defaults. ParseTimedCommand puts a time in front of the same
 * commands and reports trouble through its error argument.
 */
#include "ConsoleCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivsim {
namespace {

using A = ConsoleAction;

TEST(ConsoleCommandTest, CommandsAreReadForgivingCaseAndBlanks) {
  // Reading letters come out in lower case, and a trailing carriage return counts as a blank. Bare
  // reset means reset sample, and silent without a number leaves seconds at its default.
  const std::vector<std::pair<std::string, ConsoleCommand>> cases = {
      {"help", {.action = A::Help}},
      {"  ?  ", {.action = A::Help}},
      {"status\r", {.action = A::Status}},
      {"alarm 4", {.action = A::Alarm, .code = 4}},
      {"ALARM\t0", {.action = A::Alarm, .code = 0}},
      {"alarm 35", {.action = A::Alarm, .code = 35}},
      {"fault b", {.action = A::Fault, .letter = 'b'}},
      {"Fault L", {.action = A::Fault, .letter = 'l'}},
      {"clear s", {.action = A::Clear, .letter = 's'}},
      {"clear all", {.action = A::ClearAll}},
      {"silent instrument 10", {.action = A::Silent, .peer = PeerKind::Instrument, .seconds = 10}},
      {"silent flow 2.5", {.action = A::Silent, .peer = PeerKind::FlowModule, .seconds = 2.5}},
      {"silent relay", {.action = A::Silent, .peer = PeerKind::RelayStation}},
      {"talk instrument", {.action = A::Talk, .peer = PeerKind::Instrument}},
      {"drop flow", {.action = A::Drop, .peer = PeerKind::FlowModule}},
      {"drop spectrometer", {.action = A::Drop, .peer = PeerKind::Spectrometer}},
      {"reset sample", {.action = A::ResetSample}},
      {"reset", {.action = A::ResetSample}},
      {"quit", {.action = A::Quit}},
  };
  for (const auto& [line, expected] : cases) {
    const ConsoleParse p = ParseConsoleCommand(line);
    ASSERT_TRUE(p.command) << line << ": " << p.error;
    EXPECT_EQ(*p.command, expected) << line;
    EXPECT_EQ(p.error, "") << line;
  }
}

TEST(ConsoleCommandTest, BadInputGetsAMessageThatNamesTheTrouble) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"alarm", "alarm: give one code"},
      {"alarm 17", "'17' is not an alarm code"},
      {"alarm -1", "'-1' is not an alarm code"},
      {"alarm 4x", "'4x' is not an alarm code"},
      {"alarm 99999999999999999999", "is not an alarm code"},
      {"alarm 4 5", "alarm: give one code"},
      {"fault", "fault: give one reading letter"},
      {"fault t", "'t' is not a reading letter"},
      {"fault bb", "'bb' is not a reading letter"},
      {"clear 7", "'7' is not a reading letter"},
      {"silent", "silent: usage"},
      {"silent toaster", "unknown peer 'toaster'"},
      {"silent instrument -3", "'-3' is not a number of seconds"},
      {"silent instrument nan", "'nan' is not a number of seconds"},
      {"silent instrument 1e9", "is not a number of seconds"},
      {"talk instrument 5", "talk: usage"},
      {"drop", "drop: usage"},
      {"status now", "status: takes nothing"},
      {"reset everything", "reset: usage"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"\x01\xff",
       "unknown command '?"
       "?'"},
      {std::string(500, 'x'), "..."},
  };
  for (const auto& [line, named] : cases) {
    const ConsoleParse p = ParseConsoleCommand(line);
    EXPECT_FALSE(p.command) << line;
    // Looks for a part of the message only, so the wording around it may change.
    EXPECT_NE(p.error.find(named), std::string::npos) << line << " -> " << p.error;
    EXPECT_LT(p.error.size(), 200u) << "outside text is shown short";
  }
  for (const std::string blank : {"", "   ", "\t\r"}) {
    const ConsoleParse p = ParseConsoleCommand(blank);
    EXPECT_FALSE(p.command);
    EXPECT_EQ(p.error, "") << "an empty line is no error";
  }
}

TEST(ConsoleCommandTest, TimedCommandsTakeATimeAndACommandWithoutBlanks) {
  std::string error;
  // The colon ends the time, and = and , stand in for blanks: 2.5:silent=instrument,10 reads as
  // silent instrument 10. Real blanks are accepted too, as is a time of 0.
  const auto a = ParseTimedCommand("30:alarm=4", error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->atS, 30.0);
  // The extra parentheses keep the macro from taking the comma inside the braces as an argument
  // separator.
  EXPECT_EQ(a->command, (ConsoleCommand{.action = A::Alarm, .code = 4}));
  const auto b = ParseTimedCommand("2.5:silent=instrument,10", error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->command,
            (ConsoleCommand{.action = A::Silent, .peer = PeerKind::Instrument, .seconds = 10}));
  EXPECT_TRUE(ParseTimedCommand("0:drop flow", error));

  for (const char* bad : {"alarm=4", "x:alarm=4", "-1:alarm=4", "30:", "30:alarm=99"}) {
    // Without this, a message left by the previous bad argument could pass for this one's.
    error.clear();
    EXPECT_FALSE(ParseTimedCommand(bad, error)) << bad;
    EXPECT_NE(error.find("--fault"), std::string::npos) << bad << " -> " << error;
  }
}

}  // namespace
}  // namespace kivsim
