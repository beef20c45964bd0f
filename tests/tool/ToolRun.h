#pragma once
// Runs kiv7000-tool's commands in-process and reads back what they print.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "ToolCommands.h"

struct ToolRun {
  int status = -1;
  QByteArray out;
  QString err;
  QJsonObject json;
};

inline ToolRun RunToolWith(const QStringList& args) {
  ToolOutput output;
  ToolRun run;
  run.status = RunTool(args, output);
  run.out = output.out;
  run.err = output.err;
  run.json = QJsonDocument::fromJson(output.out).object();
  return run;
}

// A usage or file error is one line on standard error and nothing on standard output.
inline bool IsOneLineError(const ToolRun& run) {
  return run.out.isEmpty() && run.err.endsWith(u'\n') && run.err.count(u'\n') == 1;
}

inline QJsonArray Ints(std::initializer_list<int> values) {
  QJsonArray array;
  for (int value : values) array.append(value);
  return array;
}
