#include <functional>
#include <map>

#include "KivVersion.h"
#include "ToolCommands.h"
#include "ToolInput.h"

namespace {

const char kHelp[] =
    "usage: kiv7000-tool COMMAND ARGS...\n"
    "The program's files and reports without a window; results as JSON on\n"
    "standard output.\n"
    "  inspect FILE [--as KIND]             every field of a file the program writes\n"
    "  area FILE --range S:E                peak area of a data file's range\n"
    "  pulse ...                            pulse chemisorption results\n"
    "  desorption ...                       desorption results\n"
    "  fit X,Y X,Y ...                      the fit page's line fit\n"
    "  export FILE --to csv|txt|xlsx OUT    a data file for other programs\n"
    "  report FILE.rept --as KIND --pdf OUT the PDF of a saved report\n"
    "kiv7000-tool COMMAND --help tells more. Exit: 0 done, 1 a file cannot be\n"
    "read or written, 2 usage, 3 a damaged file (\"complete\": false).\n"
    "kiv7000-tool --version prints the version.\n";

using Command = std::function<int(const QStringList&, ToolOutput&)>;

const std::map<QString, Command>& Commands() {
  static const std::map<QString, Command> commands{
      {QStringLiteral("inspect"), RunInspect}, {QStringLiteral("area"), RunArea},
      {QStringLiteral("pulse"), RunPulse},     {QStringLiteral("desorption"), RunDesorption},
      {QStringLiteral("fit"), RunFit},         {QStringLiteral("export"), RunExport},
      {QStringLiteral("report"), RunReport},
  };
  return commands;
}

}  // namespace

int RunTool(const QStringList& args, ToolOutput& out) {
  if (args.isEmpty()) return UsageError(out, {}, QStringLiteral("give a COMMAND"));
  if (args.front() == QStringLiteral("--help") || args.front() == QStringLiteral("help")) {
    out.out = kHelp;
    return kExitOk;
  }
  if (args.front() == QStringLiteral("--version")) {
    out.out = QByteArray("kiv7000-tool ") + kProgramVersion + "\n";
    return kExitOk;
  }
  const auto command = Commands().find(args.front());
  if (command == Commands().end())
    return UsageError(out, {}, QStringLiteral("unknown command %1").arg(args.front()));
  return command->second(args.mid(1), out);
}
