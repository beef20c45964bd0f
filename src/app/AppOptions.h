#pragma once
// Where the program keeps its data and which ports it listens on: the command
// line wins over the environment, the environment over the defaults.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "DefaultPorts.h"

struct AppOptions {
  QString dataRoot;  // the user's home directory unless named
  std::uint16_t instrumentPort = kDefaultInstrumentPort;
  std::uint16_t flowPort = kDefaultFlowPort;
  bool showHelp = false;     // -h or --help: print AppOptionsHelp() and start nothing
  bool showVersion = false;  // --version: print AppVersionText() and start nothing
  QString language;          // --lang zh|en; empty = the settings' choice, else the system's
};

using EnvLookup = std::function<QString(const char* name)>;

// Reads --data-root DIR, --instrument-port N and --flow-port N (N = 0..65535;
// 0 picks a free port), --lang zh|en and the variables KIV_DATA_ROOT,
// KIV_INSTRUMENT_PORT, KIV_FLOW_PORT, KIV_LANG. Returns nothing and sets
// *error on a bad value or option.
std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, const EnvLookup& env,
                                          QString* error);

// What --help prints.
QString AppOptionsHelp();

// What --version prints: the program's name and version, and its licence.
QString AppVersionText();

// The real environment, for the program itself.
QString SystemEnv(const char* name);
