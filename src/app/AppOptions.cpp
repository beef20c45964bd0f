#include "AppOptions.h"

#include <QCommandLineParser>
#include <QDir>

namespace {
std::optional<std::uint16_t> ParsePort(const QString& text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok);
  if (!ok || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

bool TakePort(const QString& text, const QString& what, std::uint16_t* port, QString* error) {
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

QString SystemEnv(const char* name) {
  return qEnvironmentVariable(name);
}

std::optional<AppOptions> ParseAppOptions(const QStringList& arguments, const EnvLookup& env,
                                          QString* error) {
  QCommandLineParser parser;
  QCommandLineOption root("data-root", "Folder that holds the data folder.", "DIR");
  QCommandLineOption instrument("instrument-port", "Port of the instrument listener.", "N");
  QCommandLineOption flow("flow-port", "Port of the flow module listener.", "N");
  parser.addOptions({root, instrument, flow});
  // Options we do not know belong to Qt (-platform, -style ...) and are left to it.
  if (!parser.parse(arguments) && parser.unknownOptionNames().isEmpty()) {
    *error = parser.errorText();
    return std::nullopt;
  }

  AppOptions options;
  options.dataRoot = parser.isSet(root) ? parser.value(root) : env("KIV_DATA_ROOT");
  if (options.dataRoot.isEmpty()) options.dataRoot = QDir::homePath();

  const QString instrumentText =
      parser.isSet(instrument) ? parser.value(instrument) : env("KIV_INSTRUMENT_PORT");
  const QString flowText = parser.isSet(flow) ? parser.value(flow) : env("KIV_FLOW_PORT");
  if (!TakePort(instrumentText, "instrument port", &options.instrumentPort, error) ||
      !TakePort(flowText, "flow port", &options.flowPort, error))
    return std::nullopt;
  return options;
}
