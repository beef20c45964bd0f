/*
 * Turns a typed or scheduled line into a ConsoleCommand or an error message, without touching the
 * simulator. ParseConsoleCommand cuts the line into lower-case words and picks a parser by the
 * first one; that parser checks the word count before it reads an argument. ParseTimedCommand
 * splits off the time, turns its separators into blanks and hands the rest to ParseConsoleCommand,
 * so both ways in accept the same commands. Numbers count only when the whole word is used up.
 */
#include "ConsoleCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace kivsim {
namespace {

constexpr std::size_t kQuotedLimit = 40;
constexpr int kFirstHighAlarm = 32;
constexpr int kLastHighAlarm = 35;
constexpr int kLastLowAlarm = 16;
constexpr char kFirstSensor = 'a';
constexpr char kLastSensor = 's';

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for a negative value, which a byte above 127 gives
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    // Trailing blanks leave i equal to start, so no empty word is added and an all-blank line
    // gives an empty list.
    if (i > start) words.push_back(Lower(line.substr(start, i - start)));
  }
  return words;
}

// Text from outside shown back safely: printable ASCII only, and short.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text.substr(0, kQuotedLimit))
    out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  // A 45-character text is shown as its first 40 characters and three dots.
  if (text.size() > kQuotedLimit) out += "...";
  return out + "'";
}

ConsoleParse Fail(std::string error) {
  return {std::nullopt, std::move(error)};
}

ConsoleParse Ok(ConsoleCommand command) {
  return {command, {}};
}

std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank or plus sign and stops at the first foreign character: '4x'
  // gives 4 with ptr short of end, which is refused below, as is a value too big for int.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> Seconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads 'inf' and 'nan', hence the isfinite test; '1e3' passes as 1000.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

std::optional<PeerKind> Peer(const std::string& word) {
  if (word == "instrument") return PeerKind::Instrument;
  if (word == "flow") return PeerKind::FlowModule;
  if (word == "spectrometer") return PeerKind::Spectrometer;
  if (word == "relay") return PeerKind::RelayStation;
  return std::nullopt;
}

bool IsSensorLetter(const std::string& word) {
  return word.size() == 1 && word[0] >= kFirstSensor && word[0] <= kLastSensor;
}

ConsoleParse ParseAlarm(const std::vector<std::string>& w) {
  if (w.size() != 2) return Fail("alarm: give one code, e.g. 'alarm 4' ('alarm 0' clears)");
  const auto code = WholeNumber(w[1]);
  // IsAlarmCode says no to 0, so the clearing code has to be let through here.
  if (!code || (*code != 0 && !IsAlarmCode(*code)))
    return Fail("alarm: " + Quoted(w[1]) + " is not an alarm code (0 clears; 1..16, 32..35)");
  return Ok({.action = ConsoleAction::Alarm, .code = *code});
}

ConsoleParse ParseSensor(const std::vector<std::string>& w, ConsoleAction action) {
  const std::string& name = w[0];
  if (w.size() != 2) return Fail(name + ": give one reading letter a..s, e.g. '" + name + " b'");
  // Tested before the letter check, which would refuse 'all' for its length; 'fault all' gets no
  // such exception and fails.
  if (action == ConsoleAction::Clear && w[1] == "all")
    return Ok({.action = ConsoleAction::ClearAll});
  if (!IsSensorLetter(w[1]))
    return Fail(name + ": " + Quoted(w[1]) + " is not a reading letter (a..s)");
  return Ok({.action = action, .letter = w[1][0]});
}

ConsoleParse ParsePeerCommand(const std::vector<std::string>& w, ConsoleAction action) {
  const std::string& name = w[0];
  // The count includes the verb. Only 'silent' may have three words, so the seconds branch below
  // never runs for talk or drop.
  const std::size_t most = action == ConsoleAction::Silent ? 3 : 2;
  if (w.size() < 2 || w.size() > most)
    return Fail(name + ": usage '" + name + " PEER" +
                (action == ConsoleAction::Silent ? " [SECONDS]" : "") +
                "', PEER one of instrument, flow, spectrometer, relay");
  const auto peer = Peer(w[1]);
  if (!peer)
    return Fail(name + ": unknown peer " + Quoted(w[1]) +
                " (instrument, flow, spectrometer, relay)");
  ConsoleCommand command{.action = action, .peer = *peer};
  // Without a third word seconds stays 0, which means until 'talk'; 'silent flow 0' therefore
  // gives the same command as 'silent flow'.
  if (w.size() == 3) {
    const auto seconds = Seconds(w[2]);
    if (!seconds || *seconds > kMaxSilenceS)
      return Fail(name + ": " + Quoted(w[2]) + " is not a number of seconds (0..86400)");
    command.seconds = *seconds;
  }
  return Ok(command);
}

ConsoleParse Bare(const std::vector<std::string>& w, ConsoleAction action) {
  if (w.size() != 1) return Fail(w[0] + ": takes nothing after it");
  return Ok({.action = action});
}

}  // namespace

bool IsAlarmCode(int code) {
  // The two blocks leave 17..31 out: 16 and 32 pass, 17 and 31 do not.
  return (code >= 1 && code <= kLastLowAlarm) ||
         (code >= kFirstHighAlarm && code <= kLastHighAlarm);
}

ConsoleParse ParseConsoleCommand(std::string_view line) {
  const std::vector<std::string> w = Words(line);
  // Has to come before w[0] is read, since an empty list has no first word.
  if (w.empty()) return {};
  const std::string& verb = w[0];
  if (verb == "help" || verb == "?") return Bare(w, ConsoleAction::Help);
  if (verb == "status") return Bare(w, ConsoleAction::Status);
  if (verb == "quit" || verb == "exit") return Bare(w, ConsoleAction::Quit);
  if (verb == "alarm") return ParseAlarm(w);
  if (verb == "fault") return ParseSensor(w, ConsoleAction::Fault);
  if (verb == "clear") return ParseSensor(w, ConsoleAction::Clear);
  if (verb == "silent") return ParsePeerCommand(w, ConsoleAction::Silent);
  if (verb == "talk") return ParsePeerCommand(w, ConsoleAction::Talk);
  if (verb == "drop") return ParsePeerCommand(w, ConsoleAction::Drop);
  if (verb == "reset") {
    if (w.size() == 1 || (w.size() == 2 && w[1] == "sample"))
      return Ok({.action = ConsoleAction::ResetSample});
    return Fail("reset: usage 'reset sample'");
  }
  return Fail("unknown command " + Quoted(w[0]) + "; type 'help'");
}

std::string ConsoleHelp() {
  return "Commands (one per line):\n"
         "  help                      this list\n"
         "  status                    readings, settings, alarms and faults\n"
         "  alarm N                   raise alarm code N (1..16, 32..35); 'alarm 0' clears all\n"
         "  fault L                   the sensor of reading letter L (a..s) reports a fault,\n"
         "                            e.g. 'fault b' TCD block, 'fault l' pressure sensor 1\n"
         "  clear L                   that sensor reads good again; 'clear all' clears\n"
         "                            every sensor fault and alarm\n"
         "  silent PEER [SECONDS]     PEER stays connected but sends nothing, for SECONDS\n"
         "                            or until 'talk PEER'\n"
         "  talk PEER                 ends a silence\n"
         "  drop PEER                 closes PEER's connection; it dials again\n"
         "  reset sample              a fresh sample in the tube\n"
         "  quit                      stop the simulator\n"
         "PEER is one of instrument, flow, spectrometer, relay.\n";
}

std::optional<TimedCommand> ParseTimedCommand(std::string_view written, std::string& error) {
  // Only the first colon splits the text. '45:silent=instrument,10' gives the time 45 and
  // 'silent=instrument,10', which becomes 'silent instrument 10' and parses to a ten-second
  // silence of the instrument.
  const std::size_t colon = written.find(':');
  if (colon == std::string_view::npos) {
    error = "--fault: expected T:COMMAND, e.g. 30:alarm=4, not " + Quoted(written);
    return std::nullopt;
  }
  const auto at = Seconds(std::string(written.substr(0, colon)));
  if (!at) {
    error = "--fault: " + Quoted(written.substr(0, colon)) + " is not a time in seconds";
    return std::nullopt;
  }
  std::string text(written.substr(colon + 1));
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '=' || c == ','; }, ' ');
  const ConsoleParse parsed = ParseConsoleCommand(text);
  if (!parsed.command) {
    // No command and no error means there was nothing after the colon, as in '30:', so the message
    // has to be supplied here.
    error = "--fault: " + (parsed.error.empty() ? "no command after the time" : parsed.error);
    return std::nullopt;
  }
  return TimedCommand{*at, *parsed.command, text};
}

}  // namespace kivsim
