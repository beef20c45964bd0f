/*
 * Turns the command line and the environment into one AppOptions, or into an error text.
 * ParseAppOptions picks a source for each setting, checks the text and leaves the struct's default
 * where the text is empty. The environment comes in as a function, so a caller can supply its own
 * variables in place of SystemEnv. Help and version are only recorded as flags; their texts are
 * built by separate functions for the caller to print.
 */
#include "AppOptions.h"

#include <QCommandLineParser>
#include <QDir>

#include "KivVersion.h"
#include "Language.h"

namespace {
// Accepts decimal text with blanks around it: " 8080 " gives 8080, while "-1", "80a" and "65536"
// give nothing. The range check must come before the cast, which would wrap 65536 to 0.
std::optional<std::uint16_t> ParsePort(const QString& text) {
  bool ok = false;
  // toUInt also returns 0 on failure, and 0 is a valid port here, so only ok tells the two apart.
  const uint value = text.trimmed().toUInt(&ok);
  if (!ok || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Returns false only for text that is present but bad; *port then keeps its value and *error names
// the setting through what.
bool TakePort(const QString& text, const QString& what, std::uint16_t* port, QString* error) {
  // Empty text means not set, so the default already in *port stands.
  if (text.isEmpty()) return true;
  auto value = ParsePort(text);
  if (!value) {
    *error = QStringLiteral("%1: not a port number: %2").arg(what, text);
    return false;
  }
  *port = *value;
  return true;
}
}  // namespace

// The table's columns are kept as they print.
// clang-format off
QString AppOptionsHelp() {
  // The two arg() calls fill %1 and then %2, so the instrument port must come first.
  return QStringLiteral(
      "Usage: kiv7000 [options]\n"
      "The control program of the KIV-7000(V2) chemisorption analyzer.\n"
      "\n"
      "  --data-root DIR       folder that holds \"KIV-7000 Data\" (default: $KIV_DATA_ROOT,\n"
      "                        else the home directory)\n"
      "  --instrument-port N   port the instrument controller dials (default:\n"
      "                        $KIV_INSTRUMENT_PORT, else %1; 0 picks a free port)\n"
      "  --flow-port N         port the flow module dials (default: $KIV_FLOW_PORT,\n"
      "                        else %2; 0 picks a free port)\n"
      "  --lang zh|en          language of the windows and reports (default: $KIV_LANG,\n"
      "                        else the settings dialog's choice, else the system's)\n"
      "  --version             print the version and the licence\n"
      "  -h, --help            print this text\n"
      "\n"
      "Qt's own options (-platform, -style ...) are passed on to Qt.\n")
      .arg(kDefaultInstrumentPort)
      .arg(kDefaultFlowPort);
}
// clang-format on

QString AppVersionText() {
  return QStringLiteral("kiv7000 %1\nLicensed under the Apache License, Version 2.0.\n")
      .arg(QString::fromLatin1(kProgramVersion));
}

// An unset variable comes back as an empty string, which the parser treats as no choice.
QString SystemEnv(const char* name) {
  return qEnvironmentVariable(name);
}

// On failure *error holds the first problem met, in the order of the checks: command line,
// language, instrument port, flow port.
std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, const EnvLookup& env,
                                          QString* error) {
  QCommandLineParser parser;
  QCommandLineOption root("data-root", "Folder that holds the data folder.", "DIR");
  QCommandLineOption instrument("instrument-port", "Port of the instrument listener.", "N");
  QCommandLineOption flow("flow-port", "Port of the flow module listener.", "N");
  QCommandLineOption lang("lang", "Language: zh or en.", "zh|en");
  QCommandLineOption help({"h", "help"}, "Print the options.");
  QCommandLineOption version("version", "Print the version.");
  parser.addOptions({root, instrument, flow, lang, help, version});
  // Options we do not know belong to Qt (-platform, -style ...) and are left to it.
  if (!parser.parse(arguments) && parser.unknownOptionNames().isEmpty()) {
    *error = parser.errorText();
    return std::nullopt;
  }

  AppOptions options;
  options.showHelp = parser.isSet(help);
  options.showVersion = parser.isSet(version);
  // An option that is given wins even when its value is empty: the variable is then not consulted,
  // and the home directory is used.
  options.dataRoot = parser.isSet(root) ? parser.value(root) : env("KIV_DATA_ROOT");
  if (options.dataRoot.isEmpty()) options.dataRoot = QDir::homePath();
  options.language = parser.isSet(lang) ? parser.value(lang) : env("KIV_LANG");
  // An empty language is passed on as it is, so the caller can tell that nobody chose one.
  if (!options.language.isEmpty()) {
    if (!LanguageFromCode(options.language)) {
      *error = QStringLiteral("--lang: not zh or en: %1").arg(options.language);
      return std::nullopt;
    }
  }

  const QString instrumentText =
      parser.isSet(instrument) ? parser.value(instrument) : env("KIV_INSTRUMENT_PORT");
  const QString flowText = parser.isSet(flow) ? parser.value(flow) : env("KIV_FLOW_PORT");
  // The || stops at the first bad port, so a second one does not overwrite its message.
  if (!TakePort(instrumentText, "instrument port", &options.instrumentPort, error) ||
      !TakePort(flowText, "flow port", &options.flowPort, error))
    return std::nullopt;
  return options;
}
