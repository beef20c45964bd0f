/*
 * Checks the option parser by handing it an argument list and a lookup function that stands in for
 * the process environment. Each call either yields options, whose values are compared, or yields
 * nothing and leaves an error text. Help and version requests come back as flags in the options,
 * so the caller decides what to print.
 */
#include "AppOptions.h"

#include <gtest/gtest.h>
#include <QDir>
#include <map>

#include "KivVersion.h"

namespace {
// When ok is false the last three fields are not looked at.
struct Case {
  QStringList args;
  std::map<std::string, QString> env;
  bool ok;
  QString root;
  std::uint16_t instrument;
  std::uint16_t flow;
};
}  // namespace

TEST(AppOptions, CommandLineWinsOverEnvironmentOverDefaults) {
  const QString home = QDir::homePath();
  // In the third case both sources name a root and an instrument port, and the command line's
  // /data and 6013 win; the flow port is named by neither and falls back to 5031. Port 0 is
  // accepted, 70000 does not fit 16 bits and is refused, and a bad value in the environment fails
  // just as one on the command line does. Qt's own -platform argument is let through.
  const std::vector<Case> cases = {
      {{"kiv"}, {}, true, home, 5013, 5031},
      {{"kiv"},
       {{"KIV_DATA_ROOT", "/tmp/x"}, {"KIV_FLOW_PORT", "6031"}},
       true,
       "/tmp/x",
       5013,
       6031},
      {{"kiv", "--data-root", "/data", "--instrument-port", "6013"},
       {{"KIV_DATA_ROOT", "/tmp/x"}, {"KIV_INSTRUMENT_PORT", "7013"}},
       true,
       "/data",
       6013,
       5031},
      {{"kiv", "--flow-port", "0"}, {}, true, home, 5013, 0},
      {{"kiv", "--flow-port", "70000"}, {}, false, {}, 0, 0},
      {{"kiv", "--instrument-port", "abc"}, {}, false, {}, 0, 0},
      {{"kiv"}, {{"KIV_INSTRUMENT_PORT", "-1"}}, false, {}, 0, 0},
      {{"kiv", "--data-root"}, {}, false, {}, 0, 0},
      {{"kiv", "-platform", "offscreen"}, {}, true, home, 5013, 5031},
  };
  for (const Case& c : cases) {
    QString error;
    auto env = [&](const char* name) {
      auto it = c.env.find(name);
      // A name missing from the map gives a null string, which the parser has to take as not set.
      return it == c.env.end() ? QString() : it->second;
    };
    auto options = ParseAppOptions(c.args, env, &error);
    // Must end the test on a mismatch, since the lines below read through the optional.
    ASSERT_EQ(options.has_value(), c.ok) << c.args.join(' ').toStdString();
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    EXPECT_EQ(options->dataRoot, c.root);
    EXPECT_EQ(options->instrumentPort, c.instrument);
    EXPECT_EQ(options->flowPort, c.flow);
  }
}

TEST(AppOptions, HelpIsAskedForWithEitherSpelling) {
  const auto env = [](const char*) { return QString(); };
  QString error;
  for (const char* flag : {"-h", "--help"}) {
    auto options = ParseAppOptions({"kiv", flag}, env, &error);
    ASSERT_TRUE(options) << flag;
    EXPECT_TRUE(options->showHelp) << flag;
  }
  EXPECT_FALSE(ParseAppOptions({"kiv"}, env, &error)->showHelp);
  EXPECT_TRUE(AppOptionsHelp().contains("--instrument-port N"));
}

// --version names the build's version; a bad option beside it is still an error.
TEST(AppOptions, VersionIsAskedForAndNamesTheBuildsVersion) {
  const auto env = [](const char*) { return QString(); };
  QString error;
  auto options = ParseAppOptions({"kiv", "--version"}, env, &error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->showVersion);
  EXPECT_FALSE(options->showHelp);
  EXPECT_FALSE(ParseAppOptions({"kiv"}, env, &error)->showVersion);
  EXPECT_FALSE(ParseAppOptions({"kiv", "--version", "--flow-port", "x"}, env, &error));
  // The newline is part of the check: the first line ends right after the version number.
  EXPECT_TRUE(AppVersionText().startsWith(QStringLiteral("kiv7000 ") + kProgramVersion + "\n"));
  EXPECT_TRUE(AppVersionText().contains("Apache License, Version 2.0"));
}
