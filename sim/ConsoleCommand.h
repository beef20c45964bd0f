#pragma once
// The simulator's console: what an operator types while it runs (read from
// standard input) or schedules on the command line (--fault T:COMMAND), to
// raise alarms, break sensors, silence or drop a connection and look at the
// simulated instrument. Parsing is forgiving about case and blanks and
// answers bad input with a message, never with an exception.

#include <optional>
#include <string>
#include <string_view>

#include "PeerKind.h"

namespace kivsim {

enum class ConsoleAction {
  Help,
  Status,
  Alarm,        // code 0 clears every alarm
  Fault,        // the sensor of a reading letter reports a fault
  Clear,        // that sensor reads good again
  ClearAll,     // every sensor good, every alarm cleared
  Silent,       // a peer stays connected but sends nothing
  Talk,         // ends a silence
  Drop,         // closes a peer's connection; it dials again
  ResetSample,  // a fresh sample in the tube
  Quit,
};

struct ConsoleCommand {
  ConsoleAction action = ConsoleAction::Help;
  int code = 0;                          // Alarm
  char letter = 0;                       // Fault, Clear: 'a'..'s'
  PeerKind peer = PeerKind::Instrument;  // Silent, Talk, Drop
  double seconds = 0;                    // Silent: how long; 0 until "talk"
  bool operator==(const ConsoleCommand&) const = default;
};

// An empty line gives neither a command nor an error.
struct ConsoleParse {
  std::optional<ConsoleCommand> command;
  std::string error;
};

inline constexpr double kMaxSilenceS = 86400.0;

ConsoleParse ParseConsoleCommand(std::string_view line);
std::string ConsoleHelp();
// True for the alarm codes the program knows: 1..16 and 32..35 (0 clears).
bool IsAlarmCode(int code);

// A command scheduled at a time after the simulator started (wall clock,
// seconds). Written "T:COMMAND", where '=' and ',' may stand for blanks so
// that no quoting is needed: "30:alarm=4", "45:silent=instrument,10".
struct TimedCommand {
  double atS = 0;
  ConsoleCommand command;
  std::string text;  // the command as written, for the log
};

std::optional<TimedCommand> ParseTimedCommand(std::string_view written, std::string& error);

}  // namespace kivsim
