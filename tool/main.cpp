// kiv7000-tool: the program's files and reports from the command line.

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "ToolCommands.h"

int main(int argc, char* argv[]) {
  // Core only: nothing here needs a display.
  QCoreApplication app(argc, argv);
  ToolOutput out;
  // Long answers (a data file's samples) go out as they are made.
  out.stream = stdout;
  const int status = RunTool(QCoreApplication::arguments().mid(1), out);
  std::fwrite(out.out.constData(), 1, static_cast<std::size_t>(out.out.size()), stdout);
  const QByteArray err = out.err.toUtf8();
  std::fwrite(err.constData(), 1, static_cast<std::size_t>(err.size()), stderr);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : kExitUnreadable;
}
