/*
 * Runs a whole command line: it settles the language, answers help and version requests, and
 * passes the remaining words to the command named first. The language comes first because its
 * option may stand anywhere and has to be gone before the first word is taken as the command.
 * Commands report through the ToolOutput they are given, and their status is returned unchanged.
 */
#include <QCoreApplication>
#include <QLocale>
#include <functional>
#include <map>

#include "KivVersion.h"
#include "Language.h"
#include "ToolCommands.h"
#include "ToolHelp.h"
#include "ToolInput.h"

namespace {

// The usage is split in two so that RunTool can put the export line between the halves; its format
// list is only known at run time.
const char kHelpHead[] =
    "usage: kiv7000-tool COMMAND ARGS...\n"
    "The program's files and reports without a window; results as JSON on\n"
    "standard output.\n"
    "  inspect FILE [--as KIND]             every field of a file the program writes\n"
    "  area FILE --range S:E                peak area of a data file's range\n"
    "  pulse ...                            pulse chemisorption results\n"
    "  desorption ...                       desorption results\n"
    "  fit X,Y X,Y ...                      the fit page's line fit\n";
const char kHelpTail[] =
    "  report FILE.rept --as KIND --pdf OUT the PDF of a saved report\n"
    "  analyze FILE... --method M.json      baselines, peak fits and pulse results\n"
    "  simulate T.uae --sample K --out OUT  a template run on the simulated instrument\n"
    "Option, before or after the COMMAND:\n"
    "  --lang zh|en   language of the PDFs, spreadsheets and text exports\n"
    "                 (default: $KIV_LANG, else the system's: Chinese under a\n"
    "                 Chinese locale or none, else English)\n"
    "kiv7000-tool COMMAND --help tells more. Exit: 0 done, 1 a file cannot be\n"
    "read or written, 2 usage, 3 a damaged file (\"complete\": false).\n"
    "kiv7000-tool --version prints the version.\n";

using Command = std::function<int(const QStringList&, ToolOutput&)>;

const std::map<QString, Command>& Commands() {
  // Built on the first call and kept. The keys are the exact words accepted as commands.
  static const std::map<QString, Command> commands{
      {QStringLiteral("inspect"), RunInspect},   {QStringLiteral("area"), RunArea},
      {QStringLiteral("pulse"), RunPulse},       {QStringLiteral("desorption"), RunDesorption},
      {QStringLiteral("fit"), RunFit},           {QStringLiteral("export"), RunExport},
      {QStringLiteral("report"), RunReport},     {QStringLiteral("analyze"), RunAnalyze},
      {QStringLiteral("simulate"), RunSimulate},
  };
  return commands;
}

// Takes "--lang CODE" or "--lang=CODE" out of args, wherever it stands, into
// *code. Returns what is wrong with it (no value, given twice, no language).
QString TakeLanguageOption(QStringList& args, QString* code) {
  const QString name = QStringLiteral("--lang");
  bool given = false;
  // The index moves only past words that stay, because removing the option shifts the next word
  // into its place. In "pulse --lang en x" two words go at index 1, and the search continues at
  // index 1 with "x".
  for (qsizetype i = 0; i < args.size();) {
    const QString arg = args[i];
    const bool joined = arg.startsWith(name + u'=');
    if (arg != name && !joined) {
      ++i;
      continue;
    }
    if (given) return QStringLiteral("--lang given twice");
    // Whatever word follows --lang is taken as its value, even one that looks like an option; only
    // the end of the line counts as no value.
    if (!joined && i + 1 >= args.size()) return QStringLiteral("--lang needs a value");
    given = true;
    *code = joined ? arg.mid(name.size() + 1) : args[i + 1];
    args.remove(i, joined ? 1 : 2);
  }
  if (given && !LanguageFromCode(*code))
    return QStringLiteral("--lang: not zh or en: %1").arg(*code);
  return {};
}

// The language the written files speak: --lang, else $KIV_LANG, else the
// system's. Only English needs a translator; it is installed only in a
// process that has an application (the tool always has; some tests do not).
// False after a usage error.
bool ChooseToolLanguage(QStringList& args, LanguageInstall& install, ToolOutput& out) {
  QString code;
  if (const QString wrong = TakeLanguageOption(args, &code); !wrong.isEmpty()) {
    UsageError(out, {}, wrong);
    return false;
  }
  // The variable is read only when the option gave no code, so --lang also overrides an unusable
  // KIV_LANG. Without the option such a value stops the tool, even for --help.
  if (code.isEmpty()) code = qEnvironmentVariable("KIV_LANG");
  if (!code.isEmpty() && !LanguageFromCode(code)) {
    UsageError(out, {}, QStringLiteral("KIV_LANG: not zh or en: %1").arg(code));
    return false;
  }
  const Language language = ChooseLanguage(code, QString(), QLocale::system());
  // The other language needs nothing installed, and without an application there is nothing to
  // install a translator into.
  if (language != Language::English || !QCoreApplication::instance()) return true;
  // A failure here is only a message in out.err, and the run goes on. A later UsageError or
  // FileError replaces that message.
  QString error;
  install = InstallLanguage(language, TranslationsFolderFor(QCoreApplication::applicationDirPath()),
                            &error);
  // The files are still written, in Chinese, and the reason is said.
  if (!error.isEmpty()) out.err = QStringLiteral("kiv7000-tool: %1\n").arg(error);
  return true;
}

}  // namespace

int RunTool(const QStringList& commandLine, ToolOutput& out) {
  // A copy, because the language option is cut out of it: "--lang en fit 1,2" becomes "fit 1,2".
  QStringList args = commandLine;
  // Declared here so that the installed language object lives until the command has returned.
  LanguageInstall language;
  if (!ChooseToolLanguage(args, language, out)) return kExitUsage;
  if (args.isEmpty()) return UsageError(out, {}, QStringLiteral("give a COMMAND"));
  // Only the first word is tested, so "pulse --help" reaches the pulse command, which has its own
  // usage.
  if (args.front() == QStringLiteral("--help") || args.front() == QStringLiteral("help")) {
    out.out = kHelpHead +
              CommandLine(QStringLiteral("  export FILE --to %1 OUT").arg(ExportFormatsHelp()),
                          "a data file for other programs") +
              kHelpTail;
    return kExitOk;
  }
  if (args.front() == QStringLiteral("--version")) {
    out.out = QByteArray("kiv7000-tool ") + kProgramVersion + "\n";
    return kExitOk;
  }
  const auto command = Commands().find(args.front());
  if (command == Commands().end())
    return UsageError(out, {}, QStringLiteral("unknown command %1").arg(args.front()));
  // The command sees neither its own name nor the language option.
  return command->second(args.mid(1), out);
}
