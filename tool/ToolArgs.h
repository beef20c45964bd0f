#pragma once
// The arguments of one command: positional words and "--name value" options
// (also "--name=value"). Only words starting with "--" are options, so a
// negative number such as "-1,2" stays a positional word. An unknown option,
// a repeated one or one without its value is an error.
//
// Threads: any; plain data.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class ToolArgs {
 public:
  ToolArgs(const QStringList& args, const QStringList& valueOptions);

  bool Ok() const { return m_error.isEmpty(); }
  const QString& Error() const { return m_error; }
  bool Help() const { return m_help; }
  const QStringList& Positional() const { return m_positional; }
  bool Has(const QString& name) const { return m_values.count(name) > 0; }
  std::optional<QString> Value(const QString& name) const;

 private:
  bool m_help = false;
  QStringList m_positional;
  std::map<QString, QString> m_values;
  QString m_error;
};

// A finite decimal number (C locale, nothing after it).
std::optional<double> ParseNumber(const QString& text);
// A decimal integer inside int32.
std::optional<std::int32_t> ParseInt32(const QString& text);
// "START:END", two int32.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseRange(const QString& text);
