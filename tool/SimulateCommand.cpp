/*
 * Runs a template on the simulated instrument and writes the data file, the step log and one JSON
 * line about the run. RunSimulate settles options, method file, template and output places before
 * it starts the run, so these refusals cost no simulated time. The run saves into a temporary
 * folder, and WriteOutputs copies the result to the place asked for once the run has finished; the
 * optional analysis reads that copy and so comes last. Each stage before it hands back an exit
 * status, and the first that is not kExitOk ends the command.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

#include "CKIVDoc.h"
#include "CheckedFiles.h"
#include "Clock.h"
#include "CommandLimits.h"
#include "HeadlessRun.h"
#include "MethodFile.h"
#include "RunChecks.h"
#include "SafeFileWriter.h"
#include "SampleModel.h"
#include "SimOptions.h"
#include "SimulateAnalysis.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolHelp.h"
#include "ToolInput.h"
#include "ToolJson.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

const QString kCommand = QStringLiteral("simulate");
constexpr double kDefaultLimitHours = 48.0;
constexpr double kMaxLimitHours = 10000.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kGasDecimals = 1000.0;  // ml to the µl

// ToolArgs reports an option missing from this list as unknown, so a new option has to be added
// here as well as in ReadSetup. --help takes no value and is handled by ToolArgs itself.
const QStringList kValueOptions = {QStringLiteral("--sample"), QStringLiteral("--mass"),
                                   QStringLiteral("--seed"),   QStringLiteral("--inert"),
                                   QStringLiteral("--out"),    QStringLiteral("--method"),
                                   QStringLiteral("--limit-h")};

// Keeps the order and length of kSampleKinds: ReadSetup finds a name's position in this list and
// uses it as the index into that array, so skipping or sorting names here would select the wrong
// sample.
QStringList SampleNames() {
  QStringList names;
  for (kivsim::SampleKind kind : kivsim::kSampleKinds)
    names << QString::fromLatin1(kivsim::SampleName(kind));
  return names;
}

QByteArray Help() {
  return QStringLiteral(
             "usage: kiv7000-tool simulate TEMPLATE.uae --sample %1\n"
             "         [--mass G] [--seed N] [--inert Ar|He] --out RUN.dat\n"
             "         [--method M.json] [--limit-h H]\n"
             "Runs a user-programmed template on the simulated instrument in instrument\n"
             "time, as the program runs it with the simulator connected, and writes the\n"
             "run's data file RUN.dat and its step log RUN.steps.json. The template is\n"
             "read as the editor opens it and refused (exit 2, naming the step) when the\n"
             "instrument would refuse a command of it, when a step would wait for what\n"
             "the instrument never does, or when the run takes more than H hours of\n"
             "instrument time (default 48). --mass: the sample's grams (default the\n"
             "sample's own); --seed: the detector's noise and drift (default 1); --inert:\n"
             "the gas the flow module's inert code stands for (default Ar).\n"
             "Prints {\"out\", \"duration_s\", \"steps\": [{\"step\", \"type\", \"start_s\"}],\n"
             "\"gas_ml\": [MFC-1, MFC-2, MFC-3] (ml at 0 C and 1 atm), \"boxes\": [{\"at_s\",\n"
             "\"title\", \"text\", \"answer\"}]}; boxes are answered as their default button.\n"
             "With --method, also \"analysis\": the run analysed as analyze does, each peak\n"
             "with \"truth\" (what the simulated sample holds, matched in Tm order) and\n"
             "\"diff\", and \"no_truth\" saying what the simulator holds no truth for.\n")
      .arg(Alternatives(SampleNames()))
      .toUtf8();
}

// The checked options of one call. Fields of physics whose option is absent keep the defaults of
// PhysicsConfig, and an empty method means that no analysis was asked for. The limit is held in
// seconds and turned back into hours for messages.
struct SimulateSetup {
  QString templatePath;
  QString out;
  std::optional<QString> method;
  kivsim::PhysicsConfig physics;
  double limitSeconds = kDefaultLimitHours * kSecondsPerHour;
};

// What is wrong with the options; empty when nothing is.
QString ReadSetup(const ToolArgs& parsed, SimulateSetup& setup) {
  // The checks stop at the first fault and fill setup as they go, so after a message it may be
  // half filled and must not be used.
  if (parsed.Positional().size() != 1) return QStringLiteral("give one TEMPLATE.uae");
  setup.templatePath = parsed.Positional().front();
  const auto out = parsed.Value(QStringLiteral("--out"));
  if (!out || out->isEmpty()) return QStringLiteral("--out RUN.dat is required");
  setup.out = *out;
  setup.method = parsed.Value(QStringLiteral("--method"));

  const auto sample = parsed.Value(QStringLiteral("--sample"));
  if (!sample) return QStringLiteral("--sample is required: %1").arg(OneOf(SampleNames()));
  const qsizetype kind = SampleNames().indexOf(*sample);
  if (kind < 0) return QStringLiteral("--sample takes %1").arg(OneOf(SampleNames()));
  setup.physics.sample = kivsim::kSampleKinds[static_cast<std::size_t>(kind)];

  if (const auto mass = parsed.Value(QStringLiteral("--mass"))) {
    const auto grams = ParseNumber(*mass);
    // Both bounds are allowed values. ParseNumber has already turned away NaN and infinity, which
    // matters because a NaN would pass both comparisons.
    if (!grams || *grams < kivsim::kMinMassG || *grams > kivsim::kMaxMassG)
      return QStringLiteral("--mass: grams in %1..%2")
          .arg(kivsim::kMinMassG)
          .arg(kivsim::kMaxMassG);
    setup.physics.sampleMassG = *grams;
  }
  if (const auto seed = parsed.Value(QStringLiteral("--seed"))) {
    const auto n = ParseInt32(*seed);
    if (!n || *n < 0) return QStringLiteral("--seed: a whole number from 0");
    // The value lies between 0 and 2147483647 here, so the cast to unsigned cannot change it.
    setup.physics.seed = static_cast<std::uint32_t>(*n);
  }
  if (const auto inert = parsed.Value(QStringLiteral("--inert"))) {
    if (*inert != QStringLiteral("Ar") && *inert != QStringLiteral("He"))
      return QStringLiteral("--inert takes Ar or He");
    setup.physics.inert = *inert == QStringLiteral("He") ? kivsim::Gas::He : kivsim::Gas::Ar;
  }
  if (const auto hours = parsed.Value(QStringLiteral("--limit-h"))) {
    const auto h = ParseNumber(*hours);
    // Zero is refused but the upper bound is allowed. At 10000 hours the limit is 36,000,000
    // seconds, well within the integer it is later rounded up to.
    if (!h || *h <= 0 || *h > kMaxLimitHours)
      return QStringLiteral("--limit-h: hours above 0, at most %1").arg(kMaxLimitHours);
    setup.limitSeconds = *h * kSecondsPerHour;
  }
  return {};
}

QString StepName(int step, UaeStepType type) {
  return QStringLiteral("step %1 (%2)").arg(step).arg(QString::fromLatin1(StepTypeName(type)));
}

// "kiv7000-tool simulate: message"; a template the run cannot take.
int TemplateRefused(ToolOutput& out, const QString& message) {
  // The three texts go in through a single arg call, so a "%1" inside message, from a file name
  // for instance, is not taken for a place to fill.
  out.err = QStringLiteral("%1 %2: %3\n").arg(QString::fromLatin1(kToolName), kCommand, message);
  return kExitUsage;
}

// The first step the runner would refuse, named by its place in the program.
QString StepOutsideLimits(const QString& path) {
  // Loads the template a second time, without the limit check and into a document of its own, to
  // find which step is at fault. LoadTemplate calls this only after the checked load has refused
  // the file, and falls back on that load's own text when the answer is empty.
  CKIVDoc read;
  if (!LoadUaeTemplate(read, path, false)) return {};
  for (std::size_t i = 0; i < read.m_uaeProgram.size(); ++i) {
    const auto ref = ReadStepCode(read.m_uaeProgram[i]);
    // A code that cannot be read is passed over but still counts, so the number in the message
    // stays the step's place in the program.
    if (!ref) continue;
    if (const QString why = UaeStepOutsideLimits(read, *ref); !why.isEmpty())
      return QStringLiteral("%1: %2").arg(StepName(static_cast<int>(i) + 1, ref->type), why);
  }
  return {};
}

// Reads the template into the run's document as the editor opens it, and
// refuses what the run could not take. kExitOk when it can run.
int LoadTemplate(const SimulateSetup& setup, CKIVDoc& doc, ToolOutput& out) {
  // The checks build on one another: the path must be readable, the template must load within the
  // limits, and only then is the loaded document searched for a step that cannot end or that
  // passes the time limit. The document belongs to the run, so after kExitOk it is ready to start.
  const QFileInfo file(setup.templatePath);
  if (!file.isFile() || !file.isReadable())
    return FileError(out, QStringLiteral("cannot read %1").arg(setup.templatePath));
  const TemplateLoad load = LoadCheckedUaeTemplate(doc, setup.templatePath, false);
  // A failed load has two causes, told apart by outsideLimits: empty means the file is no whole
  // template, and text means that it was read but holds a command beyond the limits.
  if (!load.loaded && load.outsideLimits.isEmpty())
    return TemplateRefused(out,
                           QStringLiteral("%1 is not a whole template").arg(setup.templatePath));
  if (!load.loaded) {
    const QString step = StepOutsideLimits(setup.templatePath);
    return TemplateRefused(out, QStringLiteral("%1; the instrument would refuse it")
                                    .arg(step.isEmpty() ? load.outsideLimits : step));
  }
  // Asked before the time limit, so a step that would wait forever is reported as such and not as
  // one that takes too long.
  if (const auto stuck = StepThatCannotEnd(doc))
    return TemplateRefused(
        out,
        QStringLiteral("%1 cannot end: %2").arg(StepName(stuck->step, stuck->type), stuck->why));
  if (const auto late = StepPastTimeLimit(doc, setup.limitSeconds)) {
    // Step 0 names no step; it stands for the end of the run.
    const QString where =
        late->step == 0 ? QStringLiteral("the end of the run") : StepName(late->step, late->type);
    return TemplateRefused(out, QStringLiteral("%1 would pass --limit-h %2: %3")
                                    .arg(where)
                                    .arg(setup.limitSeconds / kSecondsPerHour)
                                    .arg(late->why));
  }
  return kExitOk;
}

QString StepOf(const HeadlessRun& run) {
  const int step = run.CurrentStep();
  const CKIVDoc& doc = run.Doc();
  // Steps count from 1. A number outside the program, on either side, is described as the end of
  // the run, and this test also guards the index below.
  if (step <= 0 || step > static_cast<int>(doc.m_uaeProgram.size()))
    return QStringLiteral("the end of the run");
  const auto ref = ReadStepCode(doc.m_uaeProgram[static_cast<std::size_t>(step - 1)]);
  return ref ? StepName(step, ref->type) : QStringLiteral("step %1").arg(step);
}

// Why a run that did not finish stopped, in its own words where it gave them.
int RunFailed(HeadlessRun& run, RunEnd end, const SimulateSetup& setup, ToolOutput& out) {
  // Called only for a run that did not finish. Saving and running out of time have their own
  // messages; whatever else ended the run is explained by the last box it raised. A failed save is
  // a file error, while the other two count as a template the run cannot take.
  if (end == RunEnd::SaveFailed)
    return FileError(
        out,
        QStringLiteral("the run's data file could not be saved: %1").arg(LastWriteError().Text()));
  // The forecast in LoadTemplate found nothing late, yet the run itself reached the limit. The
  // reason it was waiting is added when there is one.
  if (end == RunEnd::OutOfTime) {
    const QString waits =
        run.WaitReason().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(run.WaitReason());
    return TemplateRefused(out, QStringLiteral("%1 had not ended after --limit-h %2 of instrument "
                                               "time%3")
                                    .arg(StepOf(run))
                                    .arg(setup.limitSeconds / kSecondsPerHour)
                                    .arg(waits));
  }
  // The box names the cause on its first line, then the file of the
  // temporary folder that goes with this run.
  const QString box = run.Boxes().empty() ? QString() : run.Boxes().back().text;
  return TemplateRefused(out, QStringLiteral("%1 ended the run early: %2")
                                  .arg(StepOf(run), box.section(u'\n', 0, 0).simplified()));
}

// Gives starts as sample numbers, the unit in which the analysis places steps on the series.
// StepsJson lists the same starts in seconds for the printed line.
QJsonObject StepLogJson(const HeadlessRun& run) {
  QJsonArray steps;
  for (const StepStart& start : run.StepStarts())
    steps.append(QJsonObject{
        {"step", start.step}, {"type", StepTypeName(start.type)}, {"start_sample", start.sample}});
  return {{"schema", kStepLogSchema}, {"version", kStepLogVersion}, {"steps", steps}};
}

QJsonArray StepsJson(const HeadlessRun& run) {
  QJsonArray steps;
  for (const StepStart& start : run.StepStarts())
    steps.append(QJsonObject{
        {"step", start.step}, {"type", StepTypeName(start.type)}, {"start_s", start.second}});
  return steps;
}

QJsonArray GasJson(const HeadlessRun& run) {
  QJsonArray gas;
  // Rounds to three decimals: 1.23456 becomes 1234.56, then 1235, and is printed as 1.235.
  for (double ml : run.GasMl()) gas.append(std::round(ml * kGasDecimals) / kGasDecimals);
  return gas;
}

QString AnswerName(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::Yes:
      return QStringLiteral("yes");
    case PromptAnswer::No:
      return QStringLiteral("no");
    case PromptAnswer::Cancel:
      return QStringLiteral("cancel");
    case PromptAnswer::Ok:
      // Leaves the switch for the shared return, which also gives an answer should the value be
      // none of the enumerators.
      break;
  }
  return QStringLiteral("ok");
}

QJsonArray BoxesJson(const HeadlessRun& run) {
  QJsonArray boxes;
  for (const AnsweredBox& box : run.Boxes())
    boxes.append(QJsonObject{{"at_s", box.second},
                             {"title", box.title},
                             {"text", box.text},
                             {"answer", AnswerName(box.answer)}});
  return boxes;
}

// The saved run and its step log at the places asked for, each whole or not
// at all; a log that cannot be written takes the data file with it.
int WriteOutputs(const HeadlessRun& run, const QString& out, ToolOutput& output) {
  // The whole file is read into memory before anything is written at the place asked for, so a
  // failed open leaves that place untouched.
  QFile saved(run.SavedFile());
  if (!saved.open(QIODevice::ReadOnly))
    return FileError(output, QStringLiteral("the run's data file could not be read back"));
  const QByteArray bytes = saved.readAll();
  if (!WriteFileSafely(out, bytes)) return CannotWrite(output, out);
  const QString log = StepLogPath(out);
  if (!WriteFileSafely(log, QJsonDocument(StepLogJson(run)).toJson(QJsonDocument::Indented))) {
    // The error is reported before the data file is removed, so the removal cannot come between
    // the failed write and its message.
    const int status = CannotWrite(output, log);
    QFile::remove(out);
    return status;
  }
  return kExitOk;
}

// Both outputs can be made where they are asked for; nothing is left behind.
int CheckOutputs(const QString& out, ToolOutput& output) {
  // Run before the simulation starts, so an output that cannot be written is found at once and not
  // after the whole run. The step log is checked too, since WriteOutputs gives up the data file
  // when the log fails.
  PrepareOutput(out);
  for (const QString& path : {out, StepLogPath(out)}) {
    if (QFileInfo(path).isDir()) {
      // No write has failed yet at this point, so the cause is set by hand for CannotWrite to
      // report.
      SetLastWriteError({WriteError::Cause::System, EISDIR});
      return CannotWrite(output, path);
    }
    // Opened only to learn whether it can be; the probe is destroyed at the end of each pass with
    // nothing written to it.
    SafeFileWriter probe(path);
    if (!probe.IsOpen()) return CannotWrite(output, path);
  }
  return kExitOk;
}

}  // namespace

int RunSimulate(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(args, kValueOptions);
  if (parsed.Help()) {
    out.out = Help();
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  SimulateSetup setup;
  if (const QString wrong = ReadSetup(parsed, setup); !wrong.isEmpty())
    return UsageError(out, kCommand, wrong);

  // Stays empty without --method, and that alone decides later whether the run is analysed.
  // Reading it this early lets a faulty method end the command before the run.
  std::optional<analysis::Method> method;
  if (setup.method) {
    const int status = ReadSimulateMethod(*setup.method, method, out);
    if (status != kExitOk) return status;
  }

  // Declared before run, and so destroyed after it: the folder, which QTemporaryDir deletes with
  // itself, outlasts the run that saves into it. The same order keeps the clock alive for the run.
  QTemporaryDir work;  // where the run saves its file, as the program saves it
  if (!work.isValid()) return FileError(out, QStringLiteral("cannot make a temporary folder"));
  const SystemClock clock;
  HeadlessRun run(setup.physics, clock, work.path());
  // Fills the run's own document, so it has to come before Start.
  if (const int status = LoadTemplate(setup, run.Doc(), out); status != kExitOk) return status;
  if (const int status = CheckOutputs(setup.out, out); status != kExitOk) return status;

  if (!run.Start()) return FileError(out, QStringLiteral("the run did not start"));
  // Rounded up so that a tiny limit does not become zero: 0.0001 hours is 0.36 seconds and gives
  // 1.
  const RunEnd end = run.RunToEnd(static_cast<std::int64_t>(std::ceil(setup.limitSeconds)));
  if (end != RunEnd::Finished) return RunFailed(run, end, setup, out);
  if (const int status = WriteOutputs(run, setup.out, out); status != kExitOk) return status;

  QJsonObject json{{"out", setup.out},
                   {"duration_s", run.Seconds()},
                   {"steps", StepsJson(run)},
                   {"gas_ml", GasJson(run)}};
  // The key is left out when no box appeared, so a reader of the line must not count on it.
  if (!run.Boxes().empty()) json["boxes"] = BoxesJson(run);
  int status = kExitOk;
  // Both files are already in place here. A failed analysis changes the exit status, but the files
  // stay and the JSON line is still printed with the reason in it.
  if (method) status = AddSimulatedAnalysis(run, *method, setup.out, json);
  out.out = JsonLine(json);
  return status;
}
