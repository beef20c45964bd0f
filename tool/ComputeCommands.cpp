// area, pulse, desorption and fit: the report pages' computations on numbers
// given on the command line or on the range of a data file.

#include <QJsonObject>
#include <optional>

#include "CKIVDoc.h"
#include "DesorptionReport.h"
#include "PeakArea.h"
#include "PulseReport.h"
#include "QuantFit.h"
#include "ReportCurve.h"
#include "ReportKindPdfs.h"
#include "SeriesFiles.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolInput.h"
#include "ToolJson.h"

namespace {

const char kAreaHelp[] =
    "usage: kiv7000-tool area FILE --range START:END\n"
    "The peak area of the data file's samples START..END as the report pages\n"
    "compute it (mV x samples): {\"area\": A, \"complete\": true|false}.\n"
    "END 0 (no range) gives -1; START >= END gives 0.\n";

// The defaults in this text (pt, f 1, F 0.6667) are typed by hand, while ReadPulseInputs takes
// them from kDefaultMetal's table row, kDefaultMassFraction and kDefaultStoichiometry, so a change
// there has to be repeated here.
const char kPulseHelp[] =
    "usage: kiv7000-tool pulse --std-area A --std-volume V --pulses N\n"
    "         (--residual-area R | --data FILE --range S:E) --weight W\n"
    "         [--metal pt|pd|rh|ni] [--fraction f] [--factor F] [--atomic-mass M]\n"
    "         [--cross-section SIGMA] [--density RHO] [--pdf OUT]\n"
    "The pulse chemisorption results with the report page's defaults (pt, f 1,\n"
    "F 0.6667): {\"V_r\", \"V_a\", \"q_ml\", \"q_mmol\", \"D\", \"S\", \"d\"}; a result\n"
    "the page would not compute is null. With --data the residual area is the\n"
    "peak area of the range, and --pdf OUT writes the page's PDF of that range.\n";

const char kDesorptionHelp[] =
    "usage: kiv7000-tool desorption --std-area A --std-volume V\n"
    "         (--desorption-area A_d | --data FILE --range S:E) --weight W [--pdf OUT]\n"
    "The desorption results: {\"V_d\", \"q_ml\", \"q_mmol\"}; a result the page\n"
    "would not compute is null. With --data the desorption area is the peak\n"
    "area of the range, and --pdf OUT writes the page's PDF of that range.\n"
    "The temperature-programmed page's amount (H2 consumed in a TPR, gas\n"
    "desorbed in a TPD) is the same q_ml and q_mmol of its peak.\n";

const char kFitHelp[] =
    "usage: kiv7000-tool fit X,Y X,Y ...\n"
    "The fit page's orthogonal line fit y = kx + b through the points:\n"
    "{\"state\": 1 fitted | -1 failed, \"k\", \"b\", \"R2\", \"text\": the page's fit text}.\n"
    "R2 is the least-squares R2 of y on x (0 to 1). Points that define no usable line\n"
    "(R2 below 0.5, one x, one y) keep state 1 and the text says 拟合失败\n"
    "(with --lang en, its English).\n";

const QString kArea = QStringLiteral("area");
const QString kPulse = QStringLiteral("pulse");
const QString kDesorption = QStringLiteral("desorption");
const QString kFit = QStringLiteral("fit");

// One command's parsing: the first error is kept and later reads are no-ops.
class Options {
 public:
  // Takes over a parse error of the ToolArgs first, so it wins over whatever the command checks
  // later. Only a reference to args is kept: the ToolArgs must outlive this object.
  Options(const QString& command, const ToolArgs& args) : m_command(command), m_args(args) {
    if (!args.Ok()) m_error = args.Error();
  }

  bool Ok() const { return m_error.isEmpty(); }
  int Fail(ToolOutput& out) const { return UsageError(out, m_command, m_error); }
  // Since only the first failed condition is kept, the order of the calls decides which message
  // the user sees. The error text must not be empty, because an empty m_error means Ok().
  void Require(bool condition, const QString& error) {
    if (Ok() && !condition) m_error = error;
  }

  // The value is looked up and returned even after an earlier error; only the recording of errors
  // stops. Callers must therefore check Ok() before they rely on what they read.
  std::optional<QString> Text(const char* name, bool required) {
    const auto value = m_args.Value(QString::fromLatin1(name));
    Require(value || !required, QStringLiteral("%1 is required").arg(QString::fromLatin1(name)));
    return value;
  }
  // A number given as text: checked, then passed on as the page's field holds it.
  std::optional<QString> NumberText(const char* name, bool required) {
    const auto value = Text(name, required);
    // An absent option is no error here, as Text has already dealt with a required one. Text that
    // is no number is still returned, with the error recorded.
    if (value) Require(ParseNumber(*value).has_value(), Bad(name, "a number"));
    return value;
  }
  // Empty both for an absent option and for one that is no number; only the second, or a missing
  // required option, records an error.
  std::optional<double> Number(const char* name, bool required) {
    const auto value = NumberText(name, required);
    return value ? ParseNumber(*value) : std::nullopt;
  }
  std::optional<std::int32_t> Integer(const char* name, bool required) {
    const auto value = Text(name, required);
    if (!value) return std::nullopt;
    const auto number = ParseInt32(*value);
    Require(number.has_value(), Bad(name, "an integer"));
    return number;
  }
  // Empty when the option is absent or malformed; ReadAreaSource counts on the malformed case
  // having recorded its error already.
  std::optional<std::pair<std::int32_t, std::int32_t>> Range(bool required) {
    const auto value = Text("--range", required);
    if (!value) return std::nullopt;
    const auto range = ParseRange(*value);
    Require(range.has_value(), QStringLiteral("--range takes START:END"));
    return range;
  }

 private:
  static QString Bad(const char* name, const char* what) {
    return QStringLiteral("%1 takes %2").arg(QString::fromLatin1(name), QString::fromLatin1(what));
  }

  QString m_command;
  const ToolArgs& m_args;
  // The first error's text; empty as long as nothing has failed.
  QString m_error;
};

// An area given as a number or taken from the range of a data file, as the
// pages take the cut on the chart.
struct AreaSource {
  // Once the options are Ok(), either this is set or dataFile and range both are, never both ways
  // at once.
  std::optional<std::int32_t> given;
  std::optional<QString> dataFile;
  std::optional<std::pair<std::int32_t, std::int32_t>> range;
  std::optional<QString> pdf;
};

// Reads the four options first and checks their combination afterwards. A malformed number leaves
// given empty and so fails the first check too, but the user still sees "takes an integer",
// because that error came first.
AreaSource ReadAreaSource(Options& options, const char* areaName) {
  AreaSource source;
  source.given = options.Integer(areaName, false);
  source.dataFile = options.Text("--data", false);
  source.range = options.Range(false);
  source.pdf = options.Text("--pdf", false);
  // Exactly one source: with both the two sides are true and true, with neither false and false,
  // and either way the comparison fails.
  options.Require(
      source.given.has_value() != source.dataFile.has_value(),
      QStringLiteral("give %1 or --data FILE --range S:E").arg(QLatin1StringView(areaName)));
  // Also catches a range beside a typed area: given passes the check above, but dataFile is empty
  // while range is set.
  options.Require(source.dataFile.has_value() == source.range.has_value(),
                  QStringLiteral("--data and --range go together"));
  options.Require(!source.pdf || source.dataFile,
                  QStringLiteral("--pdf needs the curve of --data FILE --range S:E"));
  return source;
}

// The area, with doc holding the data file and its range when one is given.
int ResolveArea(const AreaSource& source, CKIVDoc& doc, std::int32_t& area,
                std::optional<bool>& complete, ToolOutput& out) {
  // complete stays empty here, which makes Finish leave the key out: a typed area has no file that
  // could be damaged.
  if (source.given) {
    area = *source.given;
    return kExitOk;
  }
  bool whole = true;
  if (const int status = LoadDataFile(*source.dataFile, doc, whole, out); status != kExitOk)
    return status;
  // Set only once the file has been loaded. A damaged file still goes on to give an area, and
  // Finish reports the damage.
  complete = whole;
  // The selection has to be put into doc before the area is taken, since SelectionPeakArea gets
  // nothing but doc.
  SelectRange(doc, *source.range);
  // Brought to an integer, the type a typed area has, so both sources feed the same field. RunArea
  // prints the float area instead.
  area = AreaAsInteger(SelectionPeakArea(doc));
  return kExitOk;
}

// Adds "complete" only when a data file was read. Without one the status is that of a whole file;
// with a damaged one the results are still printed, and DoneStatus(false) gives the exit status.
int Finish(ToolOutput& out, QJsonObject json, const std::optional<bool>& complete) {
  if (complete) json["complete"] = *complete;
  out.out = JsonLine(json);
  return DoneStatus(complete.value_or(true));
}

// The position in the list is the index handed to MetalTableRow, so the order here must be that of
// the metal table. The comparison is case-sensitive: "pd" gives 1, "Pd" gives nothing.
std::optional<int> MetalIndex(const QString& name) {
  const QStringList names{QStringLiteral("pt"), QStringLiteral("pd"), QStringLiteral("rh"),
                          QStringLiteral("ni")};
  const qsizetype index = names.indexOf(name);
  if (index < 0) return std::nullopt;
  return static_cast<int>(index);
}

// The page's fields from the options, its defaults where they are not given;
// meaningful only while options are Ok(). The residual area comes apart.
PulseInputs ReadPulseInputs(Options& options) {
  const auto stdArea = options.Integer("--std-area", true);
  const auto stdVolume = options.Number("--std-volume", true);
  const auto pulses = options.Text("--pulses", true);
  // Checked as an integer but passed on as text, because PulseInputs holds the pulse count as
  // text.
  if (pulses)
    options.Require(ParseInt32(*pulses).has_value(), QStringLiteral("--pulses takes an integer"));
  const auto weight = options.NumberText("--weight", true);
  const auto metal = MetalIndex(options.Text("--metal", false).value_or(QStringLiteral("pt")));
  options.Require(metal.has_value(), QStringLiteral("--metal takes pt, pd, rh or ni"));
  // An unknown metal falls back to the default row just so that the reading can go on; its error
  // is already recorded, and the caller stops before the row is used.
  const MetalRow row = MetalTableRow(metal.value_or(kDefaultMetal));
  PulseInputs in;
  // The fallbacks for the required options (area, volume, pulses, weight) are reached only after
  // an error has been recorded, so they never enter a computation.
  in.stdPeakArea = stdArea.value_or(0);
  in.stdPeakVolume = static_cast<float>(stdVolume.value_or(0.0));
  in.pulseCount = pulses.value_or(QString());
  in.weight = weight.value_or(QString());
  in.massFraction = options.NumberText("--fraction", false).value_or(kDefaultMassFraction);
  in.stoichiometry = options.NumberText("--factor", false).value_or(kDefaultStoichiometry);
  // The metal's row supplies these three defaults one by one: "--metal pd --density 12" replaces
  // the density and keeps the row's atomic mass and cross section.
  in.atomicMass = options.NumberText("--atomic-mass", false).value_or(row.atomicMass);
  in.crossSection = options.NumberText("--cross-section", false).value_or(row.crossSection);
  in.density = options.NumberText("--density", false).value_or(row.density);
  return in;
}

// A result that was not computed goes into the report as 0, whereas the JSON of RunPulse shows
// null. The density and particle size are not set here; RunPulse hands them to the PDF writer
// separately.
PulseReportFile PulseReportOf(const PulseInputs& in, const PulseResults& r,
                              const ReportCurve& curve) {
  PulseReportFile report;
  report.voltages = curve.voltage;
  report.weight = in.weight;
  report.amountMl = r.amountMl.value_or(0.0f);
  report.amountMmol = r.amountMmol.value_or(0.0f);
  report.stdPeakArea = in.stdPeakArea;
  report.stdPeakVolume = in.stdPeakVolume;
  report.pulseCount = in.pulseCount;
  report.residualArea = in.residualArea;
  report.residualVolume = r.residualVolume.value_or(0.0f);
  report.adsorbedVolume = r.adsorbedVolume.value_or(0.0f);
  report.atomicMass = in.atomicMass;
  report.crossSection = in.crossSection;
  report.massFraction = in.massFraction;
  report.stoichiometry = in.stoichiometry;
  report.dispersion = r.dispersion.value_or(0.0f);
  report.surfaceArea = r.surfaceArea.value_or(0.0f);
  return report;
}

}  // namespace

int RunArea(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(args, {QStringLiteral("--range")});
  // Help is answered before any error is looked at, so --help works beside missing or wrong
  // options. The other commands here do the same.
  if (parsed.Help()) {
    out.out = kAreaHelp;
    return kExitOk;
  }
  Options options(kArea, parsed);
  const auto range = options.Range(true);
  options.Require(parsed.Positional().size() == 1, QStringLiteral("give one FILE"));
  // From here on range holds a value, as it was required, and there is exactly one FILE.
  if (!options.Ok()) return options.Fail(out);
  // Only the range is read, a block at a time: the file may be weeks long.
  const QString path = parsed.Positional().front();
  DataFileReader reader;
  bool complete = true;
  if (const int status = OpenDataFile(path, reader, complete, out); status != kExitOk)
    return status;
  // Empty means that reading failed. The -1 and 0 named in the help are ordinary results and are
  // printed with the usual exit status.
  const std::optional<float> area = StreamedPeakArea(reader, range->first, range->second);
  if (!area) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  return Finish(out, {{"area", FloatJson(*area)}}, complete);
}

int RunPulse(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(
      args,
      {QStringLiteral("--std-area"), QStringLiteral("--std-volume"), QStringLiteral("--pulses"),
       QStringLiteral("--residual-area"), QStringLiteral("--data"), QStringLiteral("--range"),
       QStringLiteral("--weight"), QStringLiteral("--metal"), QStringLiteral("--fraction"),
       QStringLiteral("--factor"), QStringLiteral("--atomic-mass"),
       QStringLiteral("--cross-section"), QStringLiteral("--density"), QStringLiteral("--pdf")});
  if (parsed.Help()) {
    out.out = kPulseHelp;
    return kExitOk;
  }
  Options options(kPulse, parsed);
  options.Require(parsed.Positional().isEmpty(), QStringLiteral("takes no FILE; use --data FILE"));
  // Both groups of options are read before the one check of Ok(), so an error in the pulse options
  // is reported ahead of one in the area's source.
  PulseInputs in = ReadPulseInputs(options);
  const AreaSource source = ReadAreaSource(options, "--residual-area");
  if (!options.Ok()) return options.Fail(out);

  // Stays empty when the area is typed. ReadAreaSource refuses --pdf in that case, so the report
  // below always has a loaded curve to copy.
  CKIVDoc doc;
  std::optional<bool> complete;
  // Fills in.residualArea by reference, the field ReadPulseInputs leaves open, so it must run
  // before the results are computed.
  if (const int status = ResolveArea(source, doc, in.residualArea, complete, out);
      status != kExitOk)
    return status;
  // A page opened afresh shows no surface area yet.
  const PulseResults r = ComputePulseResults(in, 0.0f);
  if (source.pdf) PrepareOutput(*source.pdf);
  // The PDF is written before the JSON is set: if it fails, the command ends with the write error
  // and prints no results. The writer gets a fresh CKIVDoc; from the loaded one only the copied
  // curve goes into the report.
  if (source.pdf &&
      !ReportKindPdf<ReportKind::Pulse>::Write(*source.pdf, ProgramReportTexts(), CKIVDoc{},
                                               PulseReportOf(in, r, CopyReportCurve(doc)),
                                               {in.density, r.particleSize.value_or(0.0f)}))
    return CannotWrite(out, *source.pdf);
  return Finish(out,
                {{"V_r", OptionalFloatJson(r.residualVolume)},
                 {"V_a", OptionalFloatJson(r.adsorbedVolume)},
                 {"q_ml", OptionalFloatJson(r.amountMl)},
                 {"q_mmol", OptionalFloatJson(r.amountMmol)},
                 {"D", OptionalFloatJson(r.dispersion)},
                 {"S", OptionalFloatJson(r.surfaceArea)},
                 {"d", OptionalFloatJson(r.particleSize)}},
                complete);
}

int RunDesorption(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(
      args, {QStringLiteral("--std-area"), QStringLiteral("--std-volume"),
             QStringLiteral("--desorption-area"), QStringLiteral("--data"),
             QStringLiteral("--range"), QStringLiteral("--weight"), QStringLiteral("--pdf")});
  if (parsed.Help()) {
    out.out = kDesorptionHelp;
    return kExitOk;
  }
  Options options(kDesorption, parsed);
  options.Require(parsed.Positional().isEmpty(), QStringLiteral("takes no FILE; use --data FILE"));
  const auto stdArea = options.Integer("--std-area", true);
  const auto stdVolume = options.Number("--std-volume", true);
  const auto weight = options.NumberText("--weight", true);
  const AreaSource source = ReadAreaSource(options, "--desorption-area");
  if (!options.Ok()) return options.Fail(out);

  CKIVDoc doc;
  // The dereferences rely on the Ok() check above. The 0 is the peak area's place, which
  // ResolveArea fills next.
  DesorptionInputs in{*stdArea, static_cast<float>(*stdVolume), 0, *weight};
  std::optional<bool> complete;
  if (const int status = ResolveArea(source, doc, in.peakArea, complete, out); status != kExitOk)
    return status;
  const DesorptionResults r = ComputeDesorptionResults(in);
  // Uncomputed results become 0 in the PDF but stay null in the JSON, as for the pulse report.
  if (source.pdf) {
    DesorptionReportFile report;
    report.voltages = CopyReportCurve(doc).voltage;
    report.weight = in.weight;
    report.amountMl = r.amountMl.value_or(0.0f);
    report.amountMmol = r.amountMmol.value_or(0.0f);
    report.stdPeakArea = in.stdPeakArea;
    report.stdPeakVolume = in.stdPeakVolume;
    report.peakArea = in.peakArea;
    report.desorbedVolume = r.desorbedVolume.value_or(0.0f);
    PrepareOutput(*source.pdf);
    if (!ReportKindPdf<ReportKind::Desorption>::Write(*source.pdf, ProgramReportTexts(), CKIVDoc{},
                                                      report, {}))
      return CannotWrite(out, *source.pdf);
  }
  return Finish(out,
                {{"V_d", OptionalFloatJson(r.desorbedVolume)},
                 {"q_ml", OptionalFloatJson(r.amountMl)},
                 {"q_mmol", OptionalFloatJson(r.amountMmol)}},
                complete);
}

int RunFit(const QStringList& args, ToolOutput& out) {
  // No options of its own are accepted; the points are the positional arguments.
  const ToolArgs parsed(args, {});
  if (parsed.Help()) {
    out.out = kFitHelp;
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kFit, parsed.Error());
  if (parsed.Positional().isEmpty())
    return UsageError(out, kFit, QStringLiteral("give X,Y points"));
  std::vector<float> x;
  std::vector<float> y;
  for (const QString& point : parsed.Positional()) {
    const QStringList parts = point.split(u',');
    // Exactly two parts are needed: "5" splits into one and "1,2,3" into three, and both are
    // refused as no point. One bad point ends the command before anything is fitted.
    const auto px = parts.size() == 2 ? ParseNumber(parts[0]) : std::nullopt;
    const auto py = parts.size() == 2 ? ParseNumber(parts[1]) : std::nullopt;
    if (!px || !py)
      return UsageError(out, kFit, QStringLiteral("%1 is not a point X,Y").arg(point));
    // Parsed as double and narrowed to float for the fit. Pushing both together keeps x and y the
    // same length.
    x.push_back(static_cast<float>(*px));
    y.push_back(static_cast<float>(*py));
  }
  const QuantFit fit = FitQuantLine(x, y);
  out.out = JsonLine({{"state", fit.state},
                      {"k", FloatJson(fit.k)},
                      {"b", FloatJson(fit.b)},
                      {"R2", FloatJson(fit.r2)},
                      {"text", FitText(fit)}});
  // A failed fit does not change the exit status; a caller has to read "state" and "text" to
  // notice it.
  return kExitOk;
}
