/*
 * Builds a SimOptions from the environment and the argument list. ParseSimOptions reads the
 * environment first, so that later options overwrite it, then splits each argument into a name and
 * an optional value and hands it to the matching helper. The helpers write to the configuration
 * only when their text is valid; otherwise they fill the shared error string. A non-empty error is
 * the one sign of failure, and parsing stops at the first.
 */
#include "SimOptions.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "KivVersion.h"
#include "SampleModel.h"

namespace kivsim {
namespace {

constexpr int kMaxPort = 65535;

// %g keeps the bounds in messages short: 0.1 stays "0.1", where std::to_string would print
// "0.100000".
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Accepts text only if all of it is one decimal integer within the bounds. from_chars skips no
// blanks and takes no plus sign, so " 5" and "+5" fail; "5x" fails because ptr stops before the
// end, and a number too large for int fails through ec.
std::optional<int> ParseInt(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    return std::nullopt;
  return value;
}

bool ReadHost(const std::string& text, std::string& host, std::string& error) {
  in_addr address{};
  // inet_pton takes dotted numbers only, so a name such as "localhost" is refused. The parsed
  // address serves just as a check; the text itself is stored.
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
    error = "--host: not an IPv4 address: '" + text + "'";
    return false;
  }
  host = text;
  return true;
}

// Reads a whole number in low..high from text; names `what` in the error.
bool ReadNumber(const std::string& text, const std::string& what, int low, int high, int& out,
                std::string& error) {
  const auto value = ParseInt(text, low, high);
  if (!value) {
    error = what + ": not a number in " + std::to_string(low) + ".." + std::to_string(high) +
            ": '" + text + "'";
    return false;
  }
  // Written only after the checks, so a bad value leaves the default in place.
  out = *value;
  return true;
}

bool ReadDecimal(const std::string& text, const std::string& what, double low, double high,
                 double& out, std::string& error) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The range test is written as a negation so that NaN fails it: from_chars reads "nan" as a
  // number, and every comparison with NaN is false. "inf" is refused by the upper bound, while
  // "1e2" is read as 100.
  if (text.empty() || ec != std::errc() || ptr != end || !(value >= low && value <= high)) {
    error = what + ": not a number in " + Shown(low) + ".." + Shown(high) + ": '" + text + "'";
    return false;
  }
  out = value;
  return true;
}

bool ReadSample(const std::string& text, SampleKind& sample, std::string& error) {
  std::string names;
  for (SampleKind kind : kSampleKinds) {
    if (text == SampleName(kind)) {
      sample = kind;
      return true;
    }
    // Collects the names passed so far; when no kind matches, the loop has gone through them all
    // and the error can list every choice.
    names += (names.empty() ? "" : ", ") + std::string(SampleName(kind));
  }
  error = "--sample: one of " + names + ", not '" + text + "'";
  return false;
}

bool ReadInert(const std::string& text, Gas& inert, std::string& error) {
  // The match is exact, so "he" or "AR" is refused.
  if (text == "Ar" || text == "He") {
    inert = text == "He" ? Gas::He : Gas::Ar;
    return true;
  }
  error = "--inert: one of Ar, He, not '" + text + "'";
  return false;
}

// The switches of the detector's realism; false when name is none of them.
bool ApplyRealismSwitch(const std::string& name, DetectorRealism& realism) {
  // This replaces the whole struct, including what earlier switches set, while the others change
  // one field each.
  if (name == "--clean-baseline")
    realism = DetectorRealism::Clean();
  else if (name == "--no-drift")
    realism.drift = false;
  else if (name == "--no-bumps")
    realism.bumps = false;
  else if (name == "--no-bed-baseline")
    realism.bedTemperature = false;
  else if (name == "--linear-mixing")
    realism.nonlinearMixing = false;
  else if (name == "--ideal-loop")
    realism.loopConditions = false;
  else
    return false;
  // Tells ParseSimOptions that the name has been dealt with, so it does not go on to report it as
  // unknown.
  return true;
}

// Adds to the list instead of replacing it, which is what lets --fault be repeated. Commands stay
// in the order given, not sorted by time. The caller looks only at error, so ParseTimedCommand has
// to fill it when it returns nothing.
bool ReadTimed(const std::string& text, std::vector<TimedCommand>& timed, std::string& error) {
  auto command = ParseTimedCommand(text, error);
  if (!command) return false;
  timed.push_back(*command);
  return true;
}

bool ReadPort(const std::string& text, const std::string& what, std::uint16_t& port,
              std::string& error) {
  // ReadNumber writes an int, so the port goes through a local one. The bounds 1..65535 make the
  // narrowing below lossless and rule out port 0.
  int value = 0;
  if (!ReadNumber(text, what, 1, kMaxPort, value, error)) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// Applies one option that takes a value; false (with error) when the value is bad.
bool ApplyValue(const std::string& name, const std::string& value, SimConfig& config,
                std::string& error) {
  if (name == "--host") return ReadHost(value, config.host, error);
  if (name == "--instrument-port") return ReadPort(value, name, config.instrumentPort, error);
  if (name == "--flow-port") return ReadPort(value, name, config.flowPort, error);
  // Zero is allowed and gives poll answers that carry readings but no detector samples.
  if (name == "--samples-per-poll")
    return ReadNumber(value, name, 0, kMaxSamplesPerPoll, config.samplesPerPoll, error);
  if (name == "--sample") return ReadSample(value, config.sample, error);
  // The lower bound is above 0, so the default 0, which selects the sample model's own mass, can
  // only be had by leaving the option out.
  if (name == "--mass")
    return ReadDecimal(value, name, kMinMassG, kMaxMassG, config.sampleMassG, error);
  if (name == "--loop-volume")
    return ReadDecimal(value, name, kMinLoopVolumeMl, kMaxLoopVolumeMl, config.loopVolumeMl, error);
  if (name == "--speed") return ReadDecimal(value, name, kMinSpeed, kMaxSpeed, config.speed, error);
  if (name == "--fault") return ReadTimed(value, config.timedCommands, error);
  if (name == "--inert") return ReadInert(value, config.inert, error);
  // Only --seed is left here, because the caller lets through just the names in TakesValue. A name
  // added there needs its own branch above, or its value would be read as the seed.
  int seed = 0;
  // The limit is that of int, which ParseInt works in, so seeds reach 2147483647 although the
  // field is a 32-bit unsigned number.
  if (!ReadNumber(value, name, 0, std::numeric_limits<int>::max(), seed, error)) return false;
  config.seed = static_cast<std::uint32_t>(seed);
  return true;
}

// Has to name the same options as ApplyValue handles; one missing here is reported as unknown
// before its value is looked at.
bool TakesValue(const std::string& name) {
  return name == "--host" || name == "--instrument-port" || name == "--flow-port" ||
         name == "--samples-per-poll" || name == "--seed" || name == "--sample" ||
         name == "--mass" || name == "--loop-volume" || name == "--speed" || name == "--fault" ||
         name == "--inert";
}

void ReadEnvironment(const std::function<const char*(const char*)>& getenv, SimOptions& out) {
  // A variable that is unset or empty leaves the built-in port as it is.
  if (const char* v = getenv("KIV_INSTRUMENT_PORT"); v && *v)
    ReadPort(v, "KIV_INSTRUMENT_PORT", out.config.instrumentPort, out.error);
  // Skipped after a bad instrument port, so that the first error is not overwritten.
  if (const char* v = getenv("KIV_FLOW_PORT"); v && *v && out.error.empty())
    ReadPort(v, "KIV_FLOW_PORT", out.config.flowPort, out.error);
}

}  // namespace

SimOptions ParseSimOptions(std::span<const std::string> args,
                           const std::function<const char*(const char*)>& getenv) {
  SimOptions out;
  ReadEnvironment(getenv, out);
  // A bad port in the environment ends the parse here, before any option is read, even one that
  // would have replaced it.
  if (!out.error.empty()) return out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, since the name is cut at '=' below while the error for an unknown option shows the
    // whole argument.
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first '=' only, so "--fault=30:alarm=4" gives the name "--fault" and the value
    // "30:alarm=4". An argument without the leading dashes is not split.
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      // The value has to be taken before the name is shortened. "--speed=" yields an empty value,
      // which counts as given and is then refused by ReadDecimal.
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (name == "--help" || name == "-h") {
      out.help = true;
    } else if (name == "--version" && !value) {
      out.version = true;
    } else if (name == "--spectrometer" && !value) {
      out.config.spectrometer = true;
    } else if (name == "--relay" && !value) {
      out.config.relayStation = true;
    } else if (name == "--no-console" && !value) {
      out.console = false;
    } else if (!value && ApplyRealismSwitch(name, out.config.realism)) {
    } else if (!TakesValue(name)) {
      // A plain switch given a value also ends here: "--relay=1" fails the tests above for having
      // one and is reported in full.
      out.error = "unknown option " + args[i];
    } else if (!value && i + 1 == args.size()) {
      // Only the last argument can lack a value. Elsewhere the next argument is taken whatever it
      // looks like: in "--mass --speed", "--speed" becomes the mass and is refused as a number.
      out.error = name + " needs a value";
    } else {
      // The index moves on only when the value is a separate argument; with the '=' form the next
      // argument is still an option of its own.
      ApplyValue(name, value ? *value : args[++i], out.config, out.error);
    }
    if (!out.error.empty()) return out;
  }
  return out;
}

// The defaults and ranges in this text are typed by hand, so a change to a constant such as
// kMaxSpeed or kDefaultLoopVolumeMl has to be repeated here.
std::string SimUsage() {
  return "Usage: kiv7000-sim [options]\n"
         "Simulates the KIV-7000(V2) instrument controller and flow module (and on request\n"
         "a mass spectrometer's program and a relayed station). The peers dial the program\n"
         "from 127.0.0.13, .31, .14 and .32, so the program must run on this machine.\n"
         "Runs until interrupted (SIGINT or SIGTERM) or told 'quit'; reads console\n"
         "commands from standard input (type 'help').\n"
         "\n"
         "  --host ADDR             the program's IPv4 address (default 127.0.0.1)\n"
         "  --instrument-port N     the program's instrument port (default $KIV_INSTRUMENT_PORT\n"
         "                          or 5013)\n"
         "  --flow-port N           the program's flow module port (default $KIV_FLOW_PORT\n"
         "                          or 5031)\n"
         "  --spectrometer          also simulate a mass spectrometer's program\n"
         "  --relay                 also simulate a relayed station and its flow channels\n"
         "  --samples-per-poll N    detector samples in each poll answer, 0..1000 (default 10)\n"
         "  --seed N                seed of the readings' noise (default 1)\n"
         "  --sample KIND           the sample in the tube: pt (platinum catalyst, the\n"
         "                          default), cuo (copper oxide, for TPR),\n"
         "                          cuo-supported (copper oxide partly dispersed on the\n"
         "                          support, partly bulk: two overlapping TPR peaks near\n"
         "                          250 and 300 ℃ at 10 ℃/min) or acid (solid acid, for\n"
         "                          NH3-TPD)\n"
         "  --mass G                sample mass in g (default: pt 0.2, cuo and\n"
         "                          cuo-supported 0.05, acid 0.1)\n"
         "  --loop-volume ML        volume of each six-port valve's loop (default 0.5)\n"
         "  --speed N               furnace, zones, gas and chemistry run N times faster,\n"
         "                          0.1..1000 (default 1). The program still samples and\n"
         "                          smooths in real time, so above 1 pulses are narrower\n"
         "                          than its smoothing (their areas come out wrong) and\n"
         "                          peak temperatures lag; keep 1 for numbers to report\n"
         "  --fault T:COMMAND       run a console command T seconds after the start, with\n"
         "                          '=' or ',' for blanks; may be repeated, e.g.\n"
         "                          --fault 30:alarm=4 --fault 60:alarm=0\n"
         "                          --fault 90:silent=instrument,10 --fault 120:drop=flow\n"
         "  --inert GAS             what the flow module's gas code 2 stands for: Ar (the\n"
         "                          default) or He\n"
         "  --no-console            do not read commands from standard input\n"
         "  --version               show the version\n"
         "  --help                  show this text\n"
         "\n"
         "The detector is as awkward as a real one unless told otherwise:\n"
         "  --no-drift              no baseline drift (about 20 µV per hour)\n"
         "  --no-bumps              no baseline bumps (20..200 µV, fading over a few\n"
         "                          seconds) on flow changes and valve switching\n"
         "  --no-bed-baseline       the baseline does not follow the bed temperature\n"
         "                          (0.04 µV/℃)\n"
         "  --linear-mixing         gas conductivities mix linearly\n"
         "  --ideal-loop            a loop holds its volume of gas at 0 ℃ and 1 atm,\n"
         "                          whatever the valve oven's temperature and pressure\n"
         "  --clean-baseline        all five of the above\n";
}

std::string SimVersion() {
  return std::string("kiv7000-sim ") + kProgramVersion + "\n";
}

}  // namespace kivsim
