#include "SimOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kivsim {
namespace {

using Args = std::vector<std::string>;
using Environment = std::map<std::string, std::string>;

SimOptions Parse(const Args& args, const Environment& env = {}) {
  return ParseSimOptions(args, [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(SimOptionsTest, OptionsFillTheConfiguration) {
  const SimOptions o =
      Parse({"--host", "127.0.0.2", "--instrument-port", "6013", "--flow-port=6031",
             "--spectrometer", "--relay", "--samples-per-poll", "0", "--seed", "42"});
  ASSERT_EQ(o.error, "");
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.config.host, "127.0.0.2");
  EXPECT_EQ(o.config.instrumentPort, 6013);
  EXPECT_EQ(o.config.flowPort, 6031);
  EXPECT_TRUE(o.config.spectrometer && o.config.relayStation);
  EXPECT_TRUE(o.config.instrument && o.config.flowModule);
  EXPECT_EQ(o.config.samplesPerPoll, 0);
  EXPECT_EQ(o.config.seed, 42u);
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(SimOptionsTest, PortsDefaultToTheEnvironmentAndOptionsWin) {
  const Environment env = {{"KIV_INSTRUMENT_PORT", "7013"}, {"KIV_FLOW_PORT", "7031"}};
  EXPECT_EQ(Parse({}).config.instrumentPort, 5013);
  EXPECT_EQ(Parse({}).config.flowPort, 5031);
  EXPECT_EQ(Parse({}, env).config.instrumentPort, 7013);
  EXPECT_EQ(Parse({}, env).config.flowPort, 7031);
  EXPECT_EQ(Parse({"--flow-port", "8031"}, env).config.flowPort, 8031);
  EXPECT_EQ(Parse({}, {{"KIV_FLOW_PORT", ""}}).config.flowPort, 5031) << "empty means unset";
}

TEST(SimOptionsTest, BadValuesAreRefusedWithTheirName) {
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
      {{"extra"}, "unknown option"},
  };
  for (const auto& [args, named] : cases) {
    const std::string error = Parse(args).error;
    EXPECT_NE(error.find(named), std::string::npos) << args[0] << ": " << error;
  }
  EXPECT_NE(Parse({}, {{"KIV_INSTRUMENT_PORT", "abc"}}).error.find("KIV_INSTRUMENT_PORT"),
            std::string::npos);
}

}  // namespace
}  // namespace kivsim
