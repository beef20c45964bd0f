// analyze: a method, from a method file or from the options, carried out on
// data files, all of them at once on every core, each file's result printed
// in the order the files were given.

#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "AnalyzeJson.h"
#include "AnalyzeSummary.h"
#include "Method.h"
#include "MethodFile.h"
#include "SeriesFiles.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolInput.h"
#include "ToolJson.h"

using namespace analysis;

namespace {

const QString kCommand = QStringLiteral("analyze");
const QString kPulseFlag = QStringLiteral("--pulse");

const char kHelp[] =
    "usage: kiv7000-tool analyze FILE... (--method M.json | --range S:E\n"
    "         [--x time|temperature] [--baseline none|linear|poly:N|als|arpls]\n"
    "         [--peaks K | --models gauss,lorentz,pvoigt,emg,pw])\n"
    "         [--pulse (--std-area A | --saturated-areas A,A,... | --saturated-peaks K)\n"
    "          --std-volume V --weight W [--pulses N] [--metal pt|pd|rh|ni] [--fraction f]\n"
    "          [--factor F] [--atomic-mass M] [--cross-section SIGMA] [--density RHO]]\n"
    "         [--summary OUT.csv|OUT.xlsx] [--threads N]\n"
    "Cuts each data file, subtracts the baseline and fits its peaks, as the method\n"
    "file says (see the README's \"Analysis methods\") or the options: samples S..E,\n"
    "the linear baseline, up to K peaks found (default 3 Gaussians) or one\n"
    "component per model named. One JSON line per file, in the order given:\n"
    "{\"file\", \"complete\", \"cut\", \"x\", \"baseline\", \"peaks\": [{\"model\", \"center_s\",\n"
    "\"tm_C\", \"height\", \"fwhm_s\", \"area\", \"area_err\", \"fraction\", ...}], \"r2\",\n"
    "\"rchi2\", \"converged\", \"warnings\"}; areas are signal (uV) x the x axis' unit.\n"
    "--pulse adds the pulse results from the peaks' areas, with their standard\n"
    "uncertainties: \"D\", \"S\", \"d\", \"q_mmol\", each with \"_err\" (A and the\n"
    "saturated areas in mV x samples, as the pulse command takes them; the fitted\n"
    "peaks are the N pulses unless --pulses says otherwise).\n"
    "A file that cannot be read or analysed prints {\"file\", \"error\"} and makes\n"
    "the exit status 1. --summary writes one row per file, values and errors in\n"
    "columns. --threads: files analysed at once (default: every core); the output\n"
    "is the same whatever the number.\n";

// The options that take a value; --pulse has none and is taken out by TakeFlag before this list is
// used. Of the 20 here, --method, --summary and --threads stand apart; the other 17 are also in
// kMethodOptions or kPulseOptions, which decide what they may be combined with. A new option of
// either kind belongs in both places.
const QStringList kValueOptions{QStringLiteral("--method"),
                                QStringLiteral("--range"),
                                QStringLiteral("--x"),
                                QStringLiteral("--baseline"),
                                QStringLiteral("--peaks"),
                                QStringLiteral("--models"),
                                QStringLiteral("--std-area"),
                                QStringLiteral("--saturated-areas"),
                                QStringLiteral("--saturated-peaks"),
                                QStringLiteral("--std-volume"),
                                QStringLiteral("--weight"),
                                QStringLiteral("--pulses"),
                                QStringLiteral("--metal"),
                                QStringLiteral("--fraction"),
                                QStringLiteral("--factor"),
                                QStringLiteral("--atomic-mass"),
                                QStringLiteral("--cross-section"),
                                QStringLiteral("--density"),
                                QStringLiteral("--summary"),
                                QStringLiteral("--threads")};
// The options that make a method without a method file.
const QStringList kMethodOptions{QStringLiteral("--range"), QStringLiteral("--x"),
                                 QStringLiteral("--baseline"), QStringLiteral("--peaks"),
                                 QStringLiteral("--models")};
const QStringList kPulseOptions{
    QStringLiteral("--std-area"),        QStringLiteral("--saturated-areas"),
    QStringLiteral("--saturated-peaks"), QStringLiteral("--std-volume"),
    QStringLiteral("--weight"),          QStringLiteral("--pulses"),
    QStringLiteral("--metal"),           QStringLiteral("--fraction"),
    QStringLiteral("--factor"),          QStringLiteral("--atomic-mass"),
    QStringLiteral("--cross-section"),   QStringLiteral("--density")};

// Takes the flag out of args; true when it was there.
bool TakeFlag(QStringList& args, const QString& flag) {
  const qsizetype before = args.size();
  args.removeAll(flag);
  return args.size() != before;
}

// One option's value checked: the first error is kept, later reads are no-ops.
class Reading {
 public:
  // An error in the arguments themselves becomes the first error, so it is the one reported. args
  // is held by reference and has to outlive the Reading.
  explicit Reading(const ToolArgs& args) : m_args(args) {
    if (!args.Ok()) m_error = args.Error();
  }
  const QString& Error() const { return m_error; }
  bool Ok() const { return m_error.isEmpty(); }
  void Require(bool condition, const QString& error) {
    if (Ok() && !condition) m_error = error;
  }
  bool Has(const QString& name) const { return m_args.Has(name); }
  QString Text(const QString& name) const { return m_args.Value(name).value_or(QString()); }

  // A number at least least (above it when strictly).
  std::optional<double> Number(const QString& name, double least, bool strictly) {
    if (!Has(name)) return std::nullopt;
    const std::optional<double> value = ParseNumber(Text(name));
    // With least at 0, an input of 0 passes for --fraction, which is read with strictly false, and
    // fails for --weight, which is read with strictly true. Text that is no number fails either
    // way.
    const bool fits = value && (strictly ? *value > least : *value >= least);
    Require(fits, QStringLiteral("%1 takes a number %2 %3")
                      .arg(name, strictly ? QStringLiteral("above") : QStringLiteral("of at least"))
                      .arg(least));
    // Nothing comes back for a bad value just as for an absent one, so callers can fall back to a
    // default and go on; the error kept by Require stops the run later.
    return fits ? value : std::nullopt;
  }
  std::optional<int> Count(const QString& name) {
    if (!Has(name)) return std::nullopt;
    const std::optional<std::int32_t> value = ParseInt32(Text(name));
    Require(value && *value >= 1, QStringLiteral("%1 takes a whole number of 1 or more").arg(name));
    return value && *value >= 1 ? value : std::nullopt;
  }

 private:
  const ToolArgs& m_args;
  QString m_error;
};

// Leaves components as PeakSetup makes them when neither option is given. --peaks 2 gives a
// PeakDetection of 2 with the Gaussian shape, while --models gauss,emg gives a list of two
// components in that order.
PeakSetup PeaksFromOptions(Reading& in) {
  PeakSetup peaks;
  in.Require(!(in.Has(QStringLiteral("--peaks")) && in.Has(QStringLiteral("--models"))),
             QStringLiteral("give --peaks or --models, not both"));
  if (const auto count = in.Count(QStringLiteral("--peaks")))
    peaks.components = PeakDetection{*count, PeakShape::Gauss};
  if (in.Has(QStringLiteral("--models"))) {
    ComponentList components;
    for (const QString& name : in.Text(QStringLiteral("--models")).split(u',')) {
      const Outcome<PeakShape> shape = ShapeFromName(name.trimmed().toStdString());
      in.Require(shape.ok(), QStringLiteral("--models: %1 is none of gauss, lorentz, pvoigt, "
                                            "emg or pw")
                                 .arg(name));
      if (!shape) break;
      components.push_back(
          {*shape, std::vector<ParameterSetup>(static_cast<std::size_t>(ParameterCount(*shape)))});
    }
    peaks.components = std::move(components);
  }
  return peaks;
}

Method MethodFromOptions(Reading& in) {
  Method method;
  // A missing --range is parsed as empty text. The check for its presence comes before the one for
  // its form, so the user is asked for the option and not told that its value is malformed.
  const std::optional<std::pair<std::int32_t, std::int32_t>> range =
      ParseRange(in.Text(QStringLiteral("--range")));
  in.Require(in.Has(QStringLiteral("--range")),
             QStringLiteral("give --method M.json or --range S:E"));
  in.Require(range.has_value(), QStringLiteral("--range takes START:END"));
  if (range) {
    // 100:200 passes; 200:100 and 100:100 fail, since the end has to be larger than the start. The
    // cut is stored even then, but RunAnalyze stops on the error before it uses the method.
    in.Require(range->first >= 0 && range->second > range->first,
               QStringLiteral("--range: END must lie after START, START at 0 or more"));
    method.cut = SampleCut{range->first, range->second};
  }
  if (in.Has(QStringLiteral("--x"))) {
    const QString axis = in.Text(QStringLiteral("--x"));
    in.Require(axis == QStringLiteral("time") || axis == QStringLiteral("temperature"),
               QStringLiteral("--x takes time or temperature"));
    method.axis = axis == QStringLiteral("temperature") ? XAxis::Temperature : XAxis::Time;
  }
  if (in.Has(QStringLiteral("--baseline"))) {
    const Outcome<BaselineMethod> baseline =
        BaselineMethodFromName(in.Text(QStringLiteral("--baseline")).toStdString());
    in.Require(baseline.ok(), QStringLiteral("--baseline takes none, linear, poly:1, poly:2, "
                                             "poly:3, als or arpls"));
    if (baseline) method.baseline = *baseline;
  }
  method.peaks = PeaksFromOptions(in);
  return method;
}

// Reads the pulse options over the defaults of PulseQuantities. A mistake does not stop the
// reading: the error stays in the Reading and the fields below are still filled, so the result
// counts only while in.Ok() holds.
PulseQuantities PulseFromOptions(Reading& in) {
  PulseQuantities pulse;
  // Counts how many of the three sources of the standard area are given: none gives 0, --std-area
  // with --saturated-peaks gives 2, and just 1 is accepted.
  const int standards = int{in.Has(QStringLiteral("--std-area"))} +
                        int{in.Has(QStringLiteral("--saturated-areas"))} +
                        int{in.Has(QStringLiteral("--saturated-peaks"))};
  in.Require(standards == 1, QStringLiteral("--pulse needs one of --std-area, --saturated-areas or "
                                            "--saturated-peaks"));
  pulse.standardArea = in.Number(QStringLiteral("--std-area"), 0.0, true);
  if (in.Has(QStringLiteral("--saturated-areas"))) {
    for (const QString& text : in.Text(QStringLiteral("--saturated-areas")).split(u',')) {
      const std::optional<double> area = ParseNumber(text);
      in.Require(area && *area > 0.0,
                 QStringLiteral("--saturated-areas takes positive numbers A,A,..."));
      if (area) pulse.saturatedAreas.push_back(*area);
    }
  }
  pulse.saturatedPeaks = in.Count(QStringLiteral("--saturated-peaks")).value_or(0);
  in.Require(in.Has(QStringLiteral("--std-volume")) && in.Has(QStringLiteral("--weight")),
             QStringLiteral("--pulse needs --std-volume V and --weight W"));
  // Both options are required above and have to be larger than 0, so the fallback of 0.0 is
  // reached only when an error is already held.
  pulse.loopVolumeMl = in.Number(QStringLiteral("--std-volume"), 0.0, true).value_or(0.0);
  pulse.massG = in.Number(QStringLiteral("--weight"), 0.0, true).value_or(0.0);
  pulse.pulseCount = in.Count(QStringLiteral("--pulses"));
  const QString metal =
      in.Has(QStringLiteral("--metal")) ? in.Text(QStringLiteral("--metal")) : QStringLiteral("pt");
  // The metal goes in before the options below, as --factor, --atomic-mass, --cross-section and
  // --density fall back to what pulse holds at that point and override it when given.
  in.Require(SetPulseMetal(pulse, metal), QStringLiteral("--metal takes pt, pd, rh or ni"));
  // A fraction left out counts as 1. Number checks the lower bound and the next line the upper
  // one: 1.5 passes the first and fails the second.
  pulse.metalFraction = in.Number(QStringLiteral("--fraction"), 0.0, false).value_or(1.0);
  in.Require(pulse.metalFraction <= 1.0, QStringLiteral("--fraction takes a number from 0 to 1"));
  pulse.stoichiometry =
      in.Number(QStringLiteral("--factor"), 0.0, true).value_or(pulse.stoichiometry);
  pulse.atomicMass =
      in.Number(QStringLiteral("--atomic-mass"), 0.0, true).value_or(pulse.atomicMass);
  pulse.crossSectionNm2 =
      in.Number(QStringLiteral("--cross-section"), 0.0, false).value_or(pulse.crossSectionNm2);
  pulse.densityGPerMl =
      in.Number(QStringLiteral("--density"), 0.0, true).value_or(pulse.densityGPerMl);
  return pulse;
}

// --- One file.

struct FileResult {
  int status = kExitOk;
  QJsonObject json;
};

struct LoadedRun {
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  bool complete = true;
};

std::optional<LoadedRun> LoadRun(const QString& path) {
  DataFileReader reader;
  if (!reader.Open(path)) return std::nullopt;
  LoadedRun run;
  run.complete = !reader.Found().damaged;
  const std::int64_t count = reader.Count();
  run.voltage.reserve(static_cast<std::size_t>(count));
  run.temperature.reserve(static_cast<std::size_t>(count));
  std::span<const std::int32_t> voltage;
  std::span<const float> temperature;
  // The loop allows for a Read that hands back fewer samples than asked for, so the step is the
  // length of the block just received: with 1000 samples and a first block of 600, the next read
  // starts at 600 and asks for 400. The samples are copied at once, as the next Read sets both
  // spans anew.
  for (std::int64_t i = 0; i < count; i += static_cast<std::int64_t>(voltage.size())) {
    if (!reader.Read(i, count - i, voltage, temperature)) return std::nullopt;
    run.voltage.insert(run.voltage.end(), voltage.begin(), voltage.end());
    run.temperature.insert(run.temperature.end(), temperature.begin(), temperature.end());
  }
  return run;
}

FileResult Failed(const QString& file, const QString& reason) {
  return {kExitUnreadable, AnalysisErrorJson(file, reason)};
}

FileResult AnalyseFile(const QString& file, const Method& method) {
  const std::optional<LoadedRun> run = LoadRun(file);
  if (!run) return Failed(file, QStringLiteral("cannot read %1").arg(file));
  // series is built on run and later on starts, which both live until the function returns, so
  // they are there for as long as ApplyMethod needs them.
  RunSeries series{run->voltage, run->temperature, std::nullopt};
  std::vector<std::int32_t> starts;
  const QString logPath = StepLogPath(file);
  // The log is looked up for a step cut alone. When there is none, stepStarts stays empty and
  // ApplyMethod gets the series without it; a log that exists but cannot be read fails the file
  // instead of being passed over.
  if (std::holds_alternative<StepCut>(method.cut) && QFileInfo::exists(logPath)) {
    const Outcome<StepLog> log = ReadStepLog(logPath);
    if (!log)
      return Failed(
          file,
          QStringLiteral("step log %1: %2").arg(logPath, QString::fromStdString(log.reason())));
    starts = log->StartSamples();
    series.stepStarts = starts;
  }
  const Outcome<MethodResult> result = ApplyMethod(series, method);
  if (!result) return Failed(file, QString::fromStdString(result.reason()));
  return {DoneStatus(run->complete), AnalysisJson(file, run->complete, *result)};
}

// Called from the worker threads, where an exception that got out would end the whole program
// through std::terminate.
FileResult AnalyseFileSafely(const QString& file, const Method& method) {
  try {
    return AnalyseFile(file, method);
  } catch (const std::exception& e) {
    // A file too large for the memory left is one file lost, not the run.
    return Failed(file, QStringLiteral("cannot analyse %1: %2").arg(file, e.what()));
  }
}

// Each file on its own; the results in the files' order.
std::vector<FileResult> AnalyseAll(const QStringList& files, const Method& method, int threads) {
  // Sized up front so that each thread writes to its own elements: no lock is needed, no element
  // moves, and a file's place does not depend on when it was finished.
  std::vector<FileResult> results(static_cast<std::size_t>(files.size()));
  std::atomic<qsizetype> next{0};
  const auto work = [&] {
    // next++ gives each index to one thread alone, so a thread held up by a large file leaves the
    // rest to the others. A thread stops at the first index it gets past the end.
    for (qsizetype i = next++; i < files.size(); i = next++)
      results[static_cast<std::size_t>(i)] = AnalyseFileSafely(files[i], method);
  };
  const auto count = std::min<qsizetype>(threads, files.size());
  std::vector<std::thread> pool;
  // The calling thread works too, so one thread fewer is started: 8 threads allowed for 3 files
  // make a count of 3 and a pool of 2.
  for (qsizetype t = 1; t < count; ++t) pool.emplace_back(work);
  work();
  // The workers use next, results and the arguments by reference, so they have to end before the
  // function returns.
  for (std::thread& thread : pool) thread.join();
  return results;
}

// Unreadable is worse than damaged, which is worse than done.
int Worse(int a, int b) {
  // Goes by rank, not by the numbers of the exit codes. Any code other than done and damaged ranks
  // 2, and on a tie a is kept, so the code met first wins.
  const auto rank = [](int status) {
    return status == kExitOk ? 0 : status == kExitDamaged ? 1 : 2;
  };
  return rank(a) >= rank(b) ? a : b;
}

int DefaultThreads() {
  // hardware_concurrency may return 0 when the number of cores is not known.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// Checks the options, settles the method, analyses the files, prints the lines and writes the
// summary, in that order. Most checks go on after a mistake and the first error is reported for
// all of them, so no data file is touched until the whole command line has been accepted.
int RunAnalyze(const QStringList& commandArgs, ToolOutput& out) {
  QStringList args = commandArgs;
  const bool pulse = TakeFlag(args, kPulseFlag);
  const ToolArgs parsed(args, kValueOptions);
  if (parsed.Help()) {
    out.out = kHelp;
    return kExitOk;
  }
  Reading in(parsed);
  const QStringList files = parsed.Positional();
  in.Require(!files.isEmpty(), QStringLiteral("give one FILE or more"));
  const bool fromFile = parsed.Has(QStringLiteral("--method"));
  for (const QString& option : kMethodOptions)
    in.Require(!fromFile || !parsed.Has(option),
               QStringLiteral("%1 goes without --method: the method file holds it").arg(option));
  for (const QString& option : kPulseOptions)
    in.Require(pulse || !parsed.Has(option), QStringLiteral("%1 needs --pulse").arg(option));
  const std::optional<int> threads = in.Count(QStringLiteral("--threads"));
  const std::optional<QString> summary = parsed.Value(QStringLiteral("--summary"));
  // The format follows from the file's ending and is checked now, so a wrong ending does not come
  // to light after a long analysis.
  const std::optional<SummaryFormat> format = summary ? SummaryFormatOf(*summary) : std::nullopt;
  in.Require(!summary || format, QStringLiteral("--summary takes OUT.csv or OUT.xlsx"));

  Method method;
  if (in.Ok() && fromFile) {
    const QString path = *parsed.Value(QStringLiteral("--method"));
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
      return FileError(out, QStringLiteral("cannot read %1").arg(path));
    const Outcome<Method> read = ReadMethodFile(path);
    if (!read)
      return UsageError(out, kCommand,
                        QStringLiteral("%1: %2").arg(path, QString::fromStdString(read.reason())));
    method = *read;
  } else if (in.Ok()) {
    method = MethodFromOptions(in);
  }
  // --pulse replaces any pulse quantities the method file brought; without the flag those stay in
  // force. The check on the axis below therefore covers both sources.
  if (in.Ok() && pulse) method.pulse = PulseFromOptions(in);
  in.Require(!method.pulse || method.axis == XAxis::Time,
             QStringLiteral("the pulse results need the time axis"));
  if (!in.Ok()) return UsageError(out, kCommand, in.Error());

  const std::vector<FileResult> results =
      AnalyseAll(files, method, threads.value_or(DefaultThreads()));
  int status = kExitOk;
  int failed = 0;
  std::vector<QJsonObject> lines;
  {
    ToolStream stream(out);
    for (const FileResult& result : results) {
      stream.Put(JsonLine(result.json).constData());
      status = Worse(status, result.status);
      failed += result.status == kExitUnreadable ? 1 : 0;
      if (summary) lines.push_back(result.json);
    }
  }
  if (failed > 0)
    out.err = QStringLiteral("%1 %2: %3 of %4 files could not be analysed\n")
                  .arg(QString::fromLatin1(kToolName), kCommand)
                  .arg(failed)
                  .arg(files.size());
  // Failed files are in lines too and get a row with their error. A summary that cannot be written
  // is weighed against the files' status by Worse.
  if (summary) {
    PrepareOutput(*summary);
    if (!WriteSummary(SummaryOf(lines), *format, *summary))
      return Worse(status, CannotWrite(out, *summary));
  }
  return status;
}
