/*
 * Checks how command-line arguments and environment variables become a simulator configuration,
 * and how bad input is reported. Every case goes through Parse, which hands the parser a map in
 * place of the process environment, so results do not depend on the machine the tests run on. A
 * refused input shows up as text in the error field, which is empty on success; tests that go on
 * to read many fields therefore assert on it first.
 */
#include "SimOptions.h"

#include "InstrumentPhysics.h"
#include "KivVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kivsim {
namespace {

using Args = std::vector<std::string>;
using Environment = std::map<std::string, std::string>;

SimOptions Parse(const Args& args, const Environment& env = {}) {
  // The lookup follows getenv: a null pointer means the variable is not set, which differs from
  // set but empty. The returned pointer belongs to the map entry, so it is good only as long as
  // env lives.
  return ParseSimOptions(args, [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(SimOptionsTest, OptionsFillTheConfiguration) {
  // Values are accepted both as a separate argument and after an equals sign, and the two forms
  // may be mixed. Zero samples per poll is a legal setting, not a missing one.
  const SimOptions o =
      Parse({"--host", "127.0.0.2", "--instrument-port", "6013", "--flow-port=6031",
             "--spectrometer", "--relay", "--samples-per-poll", "0", "--seed", "42"});
  ASSERT_EQ(o.error, "");
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.config.host, "127.0.0.2");
  EXPECT_EQ(o.config.instrumentPort, 6013);
  EXPECT_EQ(o.config.flowPort, 6031);
  EXPECT_TRUE(o.config.spectrometer && o.config.relayStation);
  // Asking for the spectrometer and the relay adds peers; the instrument and the flow module stay
  // on without being named.
  EXPECT_TRUE(o.config.instrument && o.config.flowModule);
  EXPECT_EQ(o.config.samplesPerPoll, 0);
  EXPECT_EQ(o.config.seed, 42u);
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(SimOptionsTest, VersionIsAFlagThatNamesTheBuildsVersion) {
  EXPECT_TRUE(Parse({"--version"}).version);
  EXPECT_FALSE(Parse({}).version);
  // A flag takes no value, so the whole argument, with its "=1", is reported as unknown.
  EXPECT_EQ(Parse({"--version=1"}).error, "unknown option --version=1");
  EXPECT_EQ(SimVersion(), std::string("kiv7000-sim ") + kProgramVersion + "\n");
}

TEST(SimOptionsTest, SampleSpeedAndFaultsHaveOptionsAndDefaults) {
  const SimOptions defaults = Parse({});
  EXPECT_EQ(defaults.config.sample, SampleKind::Platinum);
  // Zero can only come from leaving the option out, since "--mass 0" is refused below. That keeps
  // it free to stand for the default.
  EXPECT_EQ(defaults.config.sampleMassG, 0.0) << "the sample's own mass";
  EXPECT_EQ(defaults.config.loopVolumeMl, 0.5);
  EXPECT_EQ(defaults.config.speed, 1.0);
  EXPECT_TRUE(defaults.config.timedCommands.empty());
  EXPECT_TRUE(defaults.console);

  const SimOptions o =
      Parse({"--sample", "cuo", "--mass=0.05", "--loop-volume", "1", "--speed", "10", "--fault",
             "30:alarm=4", "--fault=45:drop=flow", "--no-console"});
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.config.sample, SampleKind::CopperOxide);
  EXPECT_EQ(o.config.sampleMassG, 0.05);
  EXPECT_EQ(o.config.loopVolumeMl, 1.0);
  EXPECT_EQ(o.config.speed, 10.0);
  // The size is asserted, not expected, because the lines below index the list. "30:alarm=4"
  // splits into the time 30 and a command with code 4, and the entries keep the order in which
  // they were given.
  ASSERT_EQ(o.config.timedCommands.size(), 2u);
  EXPECT_EQ(o.config.timedCommands[0].atS, 30.0);
  EXPECT_EQ(o.config.timedCommands[0].command.code, 4);
  EXPECT_EQ(o.config.timedCommands[1].command.action, ConsoleAction::Drop);
  EXPECT_EQ(o.config.timedCommands[1].command.peer, PeerKind::FlowModule);
  EXPECT_FALSE(o.console);
  EXPECT_EQ(Parse({"--sample", "acid"}).config.sample, SampleKind::Acid);
  EXPECT_EQ(Parse({"--sample=pt"}).config.sample, SampleKind::Platinum);
  EXPECT_EQ(Parse({"--sample", "cuo-supported"}).config.sample, SampleKind::SupportedCopperOxide);
}

TEST(SimOptionsTest, EverySampleIsChosenByItsNameAndNamedInTheHelp) {
  const std::string refused = Parse({"--sample", "gold"}).error;
  for (SampleKind kind : kSampleKinds) {
    const std::string name = SampleName(kind);
    EXPECT_EQ(Parse({"--sample", name}).config.sample, kind) << name;
    EXPECT_NE(refused.find(name), std::string::npos) << refused;
    // The " (" after the name keeps a short name from being found inside a longer one: "cuo" must
    // have its own entry and cannot pass on the strength of "cuo-supported".
    EXPECT_NE(SimUsage().find(name + " ("), std::string::npos) << name;
  }
}

TEST(SimOptionsTest, TheDetectorIsRealUnlessEachPartIsSwitchedOff) {
  const SimConfig defaults = Parse({}).config;
  EXPECT_EQ(defaults.realism, DetectorRealism{});
  EXPECT_TRUE(defaults.realism.drift && defaults.realism.bumps && defaults.realism.bedTemperature &&
              defaults.realism.nonlinearMixing && defaults.realism.loopConditions);
  EXPECT_EQ(defaults.inert, Gas::Ar);
  EXPECT_EQ(Parse({"--clean-baseline"}).config.realism, DetectorRealism::Clean());
  // Each switch may turn off its own part alone, so the parts that were not named are checked to
  // be still on.
  const SimConfig some = Parse({"--no-drift", "--no-bumps", "--inert=He"}).config;
  EXPECT_FALSE(some.realism.drift);
  EXPECT_FALSE(some.realism.bumps);
  EXPECT_TRUE(some.realism.bedTemperature);
  EXPECT_EQ(some.inert, Gas::He);
  const DetectorRealism rest =
      Parse({"--no-bed-baseline", "--linear-mixing", "--ideal-loop"}).config.realism;
  EXPECT_TRUE(rest.drift && rest.bumps);
  EXPECT_FALSE(rest.bedTemperature || rest.nonlinearMixing || rest.loopConditions);
  // The options only take effect if they reach the physics, so the conversion to its configuration
  // is checked as well.
  EXPECT_EQ(PhysicsConfig::From(some).realism, some.realism);
  EXPECT_EQ(PhysicsConfig::From(some).inert, Gas::He);
}

TEST(SimOptionsTest, PortsDefaultToTheEnvironmentAndOptionsWin) {
  // Precedence runs from the built-in port, through the environment, to the option: 5031, then
  // 7031, then 8031 for the flow module.
  const Environment env = {{"KIV_INSTRUMENT_PORT", "7013"}, {"KIV_FLOW_PORT", "7031"}};
  EXPECT_EQ(Parse({}).config.instrumentPort, 5013);
  EXPECT_EQ(Parse({}).config.flowPort, 5031);
  EXPECT_EQ(Parse({}, env).config.instrumentPort, 7013);
  EXPECT_EQ(Parse({}, env).config.flowPort, 7031);
  EXPECT_EQ(Parse({"--flow-port", "8031"}, env).config.flowPort, 8031);
  EXPECT_EQ(Parse({}, {{"KIV_FLOW_PORT", ""}}).config.flowPort, 5031) << "empty means unset";
}

TEST(SimOptionsTest, BadValuesAreRefusedWithTheirName) {
  // Each case pairs arguments with text that the error must contain. The numeric cases sit just
  // outside a limit (0 and 65536 for a port, 1001 and -1 for samples), or have trailing or
  // non-numeric text.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--instrument-port", "0"}, "--instrument-port"},
      {{"--instrument-port", "65536"}, "--instrument-port"},
      {{"--flow-port", "50x"}, "--flow-port"},
      {{"--flow-port"}, "needs a value"},
      {{"--host", "localhost"}, "--host"},
      {{"--samples-per-poll", "1001"}, "--samples-per-poll"},
      {{"--samples-per-poll", "-1"}, "--samples-per-poll"},
      {{"--seed", "many"}, "--seed"},
      {{"--relay=yes"}, "unknown option"},
      {{"--no-console=1"}, "unknown option"},
      {{"--sample", "gold"}, "--sample"},
      {{"--sample"}, "needs a value"},
      {{"--speed", "0"}, "--speed"},
      {{"--speed", "5000"}, "--speed"},
      {{"--speed", "fast"}, "--speed"},
      {{"--mass", "0"}, "--mass"},
      {{"--loop-volume", "-1"}, "--loop-volume"},
      {{"--fault", "30"}, "--fault"},
      {{"--fault", "x:alarm=4"}, "--fault"},
      {{"--fault", "30:alarm=77"}, "not an alarm code"},
      {{"extra"}, "unknown option"},
      {{"--inert", "Xe"}, "--inert"},
      {{"--inert"}, "needs a value"},
      {{"--no-drift=1"}, "unknown option"},
  };
  for (const auto& [args, named] : cases) {
    const std::string error = Parse(args).error;
    // Only a fragment is compared, so the wording may change as long as the culprit is still
    // named. args[0] in the message means that a case needs at least one argument.
    EXPECT_NE(error.find(named), std::string::npos) << args[0] << ": " << error;
  }
  // A bad value from the environment is reported under the variable's name, since the user typed
  // no option that could be named.
  EXPECT_NE(Parse({}, {{"KIV_INSTRUMENT_PORT", "abc"}}).error.find("KIV_INSTRUMENT_PORT"),
            std::string::npos);
}

}  // namespace
}  // namespace kivsim
