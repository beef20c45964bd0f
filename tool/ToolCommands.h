#pragma once
// The commands of kiv7000-tool. Each takes the words after its name, fills
// out and returns the exit status (ToolOutput.h). "--help" anywhere among
// them prints the command's usage and changes nothing.
//
// Threads: main thread; a QCoreApplication need not exist.

#include <QStringList>

#include "ToolOutput.h"

int RunInspect(const QStringList& args, ToolOutput& out);
int RunArea(const QStringList& args, ToolOutput& out);
int RunPulse(const QStringList& args, ToolOutput& out);
int RunDesorption(const QStringList& args, ToolOutput& out);
int RunFit(const QStringList& args, ToolOutput& out);
int RunExport(const QStringList& args, ToolOutput& out);
// The formats export --to takes, as the usage names them: "csv|txt|xlsx".
QString ExportFormatsHelp();
int RunReport(const QStringList& args, ToolOutput& out);
int RunAnalyze(const QStringList& args, ToolOutput& out);
int RunSimulate(const QStringList& args, ToolOutput& out);

// The whole command line after the program's name.
int RunTool(const QStringList& args, ToolOutput& out);
