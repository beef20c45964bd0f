/*
 * Sorts the words of a command into positional words and option values, and turns option text into
 * numbers. The constructor keeps the first error and stops there, so callers look at Help and Ok
 * before using the values; the parse functions answer bad text with nullopt.
 */
#include "ToolArgs.h"

#include <cmath>

ToolArgs::ToolArgs(const QStringList& args, const QStringList& valueOptions) {
  for (qsizetype i = 0; i < args.size() && m_error.isEmpty(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QStringLiteral("--"))) {
      m_positional << arg;
      continue;
    }
    if (arg == QStringLiteral("--help")) {
      m_help = true;
      continue;
    }
    // Only the first "=" divides: "--out=a=b" gives the value "a=b".
    const qsizetype equals = arg.indexOf(u'=');
    const QString name = equals < 0 ? arg : arg.left(equals);
    if (!valueOptions.contains(name)) {
      m_error = QStringLiteral("unknown option %1").arg(name);
    } else if (m_values.count(name) > 0) {
      m_error = QStringLiteral("%1 given twice").arg(name);
    } else if (equals >= 0) {
      m_values[name] = arg.mid(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next word whatever it looks like, even one starting with "--", and steps past
      // it.
      m_values[name] = args[++i];
    } else {
      m_error = QStringLiteral("%1 needs a value").arg(name);
    }
  }
}

std::optional<QString> ToolArgs::Value(const QString& name) const {
  const auto it = m_values.find(name);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

std::optional<double> ParseNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseInt32(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<std::pair<std::int32_t, std::int32_t>> ParseRange(const QString& text) {
  const QStringList parts = text.split(u':');
  // The order of the ends is not checked: "9:3" gives {9, 3}.
  if (parts.size() != 2) return std::nullopt;
  const auto start = ParseInt32(parts[0]);
  const auto end = ParseInt32(parts[1]);
  if (!start || !end) return std::nullopt;
  return std::pair{*start, *end};
}
