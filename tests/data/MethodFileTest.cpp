/*
 * Checks that analysis methods and step logs are read from JSON as written, and that a bad
 * document is refused with a reason naming the key at fault. A set of sample methods built in code
 * feeds two tests: one writes them and reads them back, the other collects the key paths they
 * produce and looks for those in the README. The README's own JSON examples are parsed as well, so
 * its text and the format have to change together. The refusal tables pair a faulty document with
 * the beginning of the reason it must give, which fixes both the wording and the key paths.
 */
#include "MethodFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "FileBytes.h"
#include "QStringPrinter.h"

using namespace analysis;

namespace {

// Finds the README from this source file's own path, so the source tree must be present when the
// tests run. The heading has to match a whole line and cannot be the first line of the file,
// because the search includes the line breaks on both sides. A heading that is not found gives an
// empty string, which then yields no JSON blocks.
QString ReadmeSection(const QString& heading) {
  const QString readme =
      QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../README.md"));
  const QString text = QString::fromUtf8(FileBytes(readme));
  const qsizetype start = text.indexOf(QStringLiteral("\n## ") + heading + u'\n');
  if (start < 0) return {};
  // Searching from start + 1 steps past the line break that opens this section, or the search
  // would find the same heading again. Subheadings with three hashes do not end the section, since
  // a space must follow the second hash. For the last section there is no next heading, and a
  // length of -1 takes the rest of the text.
  const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
  return text.mid(start, end < 0 ? -1 : end - start);
}

QStringList JsonBlocks(const QString& section) {
  QStringList blocks;
  // The lazy match ends a block at the first closing fence; a greedy one would run from the first
  // block to the end of the last. The dot must match line breaks too, as the examples span several
  // lines.
  static const QRegularExpression block(QStringLiteral("```json\\n(.*?)```"),
                                        QRegularExpression::DotMatchesEverythingOption);
  for (auto match = block.globalMatch(section); match.hasNext();)
    blocks << match.next().captured(1);
  return blocks;
}

// The key paths a written method holds, to the depth the README's table
// lists them: "cut.from_C", "peaks.components[i].lower".
void KeyPaths(const QJsonObject& object, const QString& prefix, int depth,
              std::set<QString>& paths) {
  for (const QString& key : object.keys()) {
    const QString path = prefix.isEmpty() ? key : prefix + u'.' + key;
    paths.insert(path);
    const QJsonValue value = object[key];
    // Components sit in an array, so the elements are walked here and share the one path
    // "peaks.components[i]"; the set merges their keys. Depth 0 records "lower" or "start" but not
    // the parameter names inside them. Other arrays, such as the baseline regions, are recorded by
    // their own path only.
    if (key == QStringLiteral("components")) {
      for (const QJsonValue& element : value.toArray())
        KeyPaths(element.toObject(), path + QStringLiteral("[i]"), 0, paths);
    }
    // Starting from depth 1, the keys directly inside "cut" or "peaks" are recorded, but an object
    // one level further down, such as the temperature program, adds only its own path.
    if (depth > 0 && value.isObject()) KeyPaths(value.toObject(), path, depth - 1, paths);
  }
}

// Sizes the parameter list to the shape's count, so the samples below can set single parameters by
// index and leave the others at their defaults.
ComponentChoice Component(PeakShape shape) {
  return {shape, std::vector<ParameterSetup>(static_cast<std::size_t>(ParameterCount(shape)))};
}

// Methods that use every key between them.
std::vector<Method> VariedMethods() {
  // Pulse quantities need the time axis, as the refusal table checks, so this method on the
  // temperature axis has none and the other three carry them.
  Method temperature;
  temperature.cut = TemperatureCut{150.5, 450.0};
  temperature.axis = XAxis::Temperature;
  temperature.baseline = BaselineMethodFromName("poly:3").value();
  temperature.baseline.regions = {{10, 200}, {900, 1000}};
  ComponentChoice held = Component(PeakShape::PolanyiWigner);
  // One parameter has a start value inside both bounds, the next has a start but no bounds and is
  // held fixed. A fixed parameter without a start value would be refused on reading.
  held.parameters[1] = {120.0, 80.0, 200.0, false};
  held.parameters[2] = {13.0, std::nullopt, std::nullopt, true};
  ComponentChoice free = Component(PeakShape::PseudoVoigt);
  // Only the upper bound is set, so the round trip also covers a parameter with one bound and no
  // start of its own here.
  free.parameters[3].upper = 0.7;
  temperature.peaks.components = ComponentList{held, free};
  temperature.peaks.program = {TemperatureProgram::Source::Linear, 48.25, 7.5};
  temperature.peaks.minProminence = 6.5;
  temperature.peaks.maxIterations = 80;
  temperature.detectorLagSeconds = 16.25;

  Method pulse;
  pulse.cut = StepCut{2, 4};
  pulse.baseline = BaselineMethodFromName("als").value();
  pulse.baseline.lambda = 3.3e6;
  pulse.baseline.asymmetry = 0.02;
  pulse.baseline.maxIterations = 20;
  // The other way to choose peaks: a maximum count and one model in place of a component list. A
  // document that gives both is refused.
  pulse.peaks.components = PeakDetection{12, PeakShape::Emg};
  PulseQuantities q;
  // The pulse size may come from saturated peaks, a standard area or saturated areas, and exactly
  // one is to be given. The three pulse samples take one each.
  q.saturatedPeaks = 3;
  q.loopVolumeMl = 0.0512;
  q.massG = 0.1234;
  q.metalFraction = 0.005;
  q.stoichiometry = 0.5;
  SetPulseMetal(q, QStringLiteral("pd"));
  // Set after SetPulseMetal, so this density stands whatever that call fills in.
  q.densityGPerMl = 11.9;
  pulse.pulse = q;
  pulse.uncertainties.loopVolumeRelative = 0.003;
  // Zero is within the allowed range, which starts at 0, and has to come back as a given value.
  pulse.uncertainties.calibrationAreaRelative = 0.0;

  Method time;
  time.cut = TimeCut{12.2, 600.0};
  time.baseline = BaselineMethodFromName("arpls").value();
  time.baseline.tolerance = 1e-4;
  PulseQuantities given;
  given.standardArea = 1000.5;
  given.standardPulses = 3;
  given.pulseCount = 8;
  given.loopVolumeMl = 0.5;
  given.massG = 0.1;
  // Here the metal is described by its numbers instead of being chosen by name, so these keys are
  // written and read as well.
  given.atomicMass = 63.5;
  given.crossSectionNm2 = 0.0;
  given.densityGPerMl = 8.9;
  time.pulse = given;

  Method samples;
  samples.cut = SampleCut{5, 900};
  samples.baseline = BaselineMethodFromName("none").value();
  PulseQuantities measured;
  measured.saturatedAreas = {1001.5, 998.25, 1003.0};
  measured.loopVolumeMl = 0.05;
  measured.massG = 0.2;
  SetPulseMetal(measured, QStringLiteral("ni"));
  samples.pulse = measured;
  return {temperature, pulse, time, samples};
}

TEST(MethodFileTest, TheReadmesExamplesAreMethods) {
  const QStringList blocks = JsonBlocks(ReadmeSection(QStringLiteral("Analysis methods")));
  // Stops the test before blocks[1] is touched if the README has gained or lost an example. The
  // order matters too: the pulse example comes first, the reduction second.
  ASSERT_EQ(blocks.size(), 2);
  const Outcome<Method> pulse = MethodFromJson(blocks[0].toUtf8());
  ASSERT_TRUE(pulse) << pulse.reason();
  EXPECT_EQ(pulse->cut, Cut(StepCut{3, 3}));
  EXPECT_EQ(pulse->baseline.kind, BaselineKind::Als);
  EXPECT_EQ(pulse->baseline.lambda, 1e7);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(pulse->peaks.components,
            (std::variant<PeakDetection, ComponentList>(PeakDetection{12, PeakShape::Emg})));
  ASSERT_TRUE(pulse->pulse.has_value());
  EXPECT_EQ(pulse->pulse->saturatedPeaks, 4);
  EXPECT_EQ(pulse->pulse->atomicMass, 195.08);
  EXPECT_EQ(pulse->uncertainties.loopVolumeRelative, 0.005);
  // This one must equal the value of a fresh InputUncertainties, while the loop volume's is 0.005.
  EXPECT_EQ(pulse->uncertainties.metalFractionRelative, InputUncertainties{}.metalFractionRelative);

  const Outcome<Method> reduction = MethodFromJson(blocks[1].toUtf8());
  ASSERT_TRUE(reduction) << reduction.reason();
  EXPECT_EQ(reduction->axis, XAxis::Temperature);
  const auto& components = std::get<ComponentList>(reduction->peaks.components);
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[1].parameters[1].lower, 280.0);
  // A start value that is not given stays unset instead of turning into 0, which would be a start
  // value like any other.
  EXPECT_FALSE(components[0].parameters[0].start.has_value());
}

// The check runs from the written keys to the README. A new key is therefore covered only once one
// of the sample methods makes the writer put it out.
TEST(MethodFileTest, TheReadmesTableNamesEveryKeyTheProgramWrites) {
  const QString section = ReadmeSection(QStringLiteral("Analysis methods"));
  std::set<QString> paths;
  for (const Method& method : VariedMethods()) KeyPaths(MethodJson(method), {}, 1, paths);
  // A path such as "peaks.components[i].lower" also passes when the table has just its last part,
  // "`.lower`".
  for (const QString& path : paths) {
    // "`baseline`" stands as "`baseline.kind`", "...lower`, `.upper`" names both.
    EXPECT_TRUE(section.contains(u'`' + path + u'`') || section.contains(u'`' + path + u'.') ||
                (path.contains(QStringLiteral("components[i]")) &&
                 section.contains(QStringLiteral("`.") + path.section(u'.', -1) + u'`')))
        << path.toStdString();
  }
}

TEST(MethodFileTest, AMethodWrittenAndReadBackIsTheSame) {
  QTemporaryDir dir;
  for (const Method& method : VariedMethods()) {
    const Outcome<Method> back = MethodFromJson(MethodFileBytes(method));
    ASSERT_TRUE(back) << back.reason() << "\n" << MethodFileBytes(method).toStdString();
    EXPECT_TRUE(*back == method) << MethodFileBytes(method).toStdString();
  }
  const QString path = dir.filePath(QStringLiteral("m.json"));
  // The same trip through a real file, with the pulse method. VariedMethods builds its values anew
  // on every call, so the comparison below is with an equal method, not the same object.
  ASSERT_TRUE(WriteMethodFile(VariedMethods()[1], path));
  const Outcome<Method> read = ReadMethodFile(path);
  ASSERT_TRUE(read) << read.reason();
  EXPECT_TRUE(*read == VariedMethods()[1]);
}

// Supplies a valid header and cut, so that the fault under test is the one in the added text. That
// text must begin with a comma, and the closing brace is added here.
QByteArray WithCut(const char* rest) {
  return QByteArray(R"({"schema": "kiv7000-method", "version": 1,
                        "cut": {"start_sample": 0, "end_sample": 100})") +
         rest + "}";
}

// Leaves the cut out, for the rows that test the cut itself; an empty body gives a document
// without one.
QByteArray Whole(const char* body) {
  return QByteArray(R"({"schema": "kiv7000-method", "version": 1)") + body + "}";
}

TEST(MethodFileTest, RefusesABadMethodNamingItsKey) {
  // Paths in the reasons join keys with dots and count array elements from 0, so a fault in the
  // second component reads "peaks.components[1]". The row with the steps schema has no cut either,
  // yet must be refused for its schema, so that check has to come first.
  const struct {
    QByteArray json;
    const char* reason;
  } cases[] = {
      {WithCut(R"(, "baseline": {"kind": "als", "lamda": 1e8})"),
       R"(unknown key "baseline.lamda")"},
      {WithCut(R"(, "baselin": {})"), R"(unknown key "baselin")"},
      {WithCut(R"(, "peaks": {"max": "3"})"), R"("peaks.max": a number is wanted)"},
      {WithCut(R"(, "peaks": {"max": 2.5})"), R"("peaks.max": a whole number is wanted)"},
      {WithCut(R"(, "peaks": {"max": 0})"), R"("peaks.max": must be at least 1)"},
      {WithCut(R"(, "peaks": {"model": "voigt"})"), R"("peaks.model": use gauss, lorentz)"},
      {WithCut(R"(, "peaks": {"max": 2, "components": [{"model": "gauss"}]})"),
       R"("peaks": give max and model, or components)"},
      {WithCut(R"(, "peaks": {"components": [{"model": "gauss",
                  "lower": {"fwhm": 10}, "upper": {"fwhm": 5}}]})"),
       R"("peaks.components[0].lower.fwhm": lies above its upper bound)"},
      {WithCut(R"(, "peaks": {"components": [{"model": "gauss"}, {"model": "emg",
                  "start": {"mu": 50}, "lower": {"mu": 60}}]})"),
       R"("peaks.components[1].start.mu": lies outside its bounds)"},
      {WithCut(R"(, "peaks": {"components": [{"model": "gauss", "start": {"width": 3}}]})"),
       R"(unknown key "peaks.components[0].start.width")"},
      {WithCut(R"(, "peaks": {"components": [{"model": "gauss", "fixed": ["fwhm"]}]})"),
       R"("peaks.components[0].fixed[0]": "fwhm" needs a start value)"},
      {WithCut(R"(, "peaks": {"temperature_program": {"source": "linear", "rate_K_per_min": 0}})"),
       R"("peaks.temperature_program.rate_K_per_min": must be positive)"},
      {WithCut(R"(, "baseline": {"kind": "poly", "degree": 4})"),
       R"("baseline.degree": must be 1, 2 or 3)"},
      {WithCut(R"(, "baseline": {"kind": "als", "lambda": 0})"),
       R"("baseline.lambda": must be positive)"},
      {WithCut(R"(, "baseline": {"kind": "als", "p": 1})"),
       R"("baseline.p": must lie strictly between 0 and 1)"},
      {WithCut(R"(, "baseline": {"kind": "linear", "lambda": 1e8})"),
       R"("baseline.lambda": the linear baseline takes no such parameter)"},
      {WithCut(R"(, "baseline": {"kind": "poly", "regions": [{"start_sample": 0,
                  "end_sample": 9}, {"start_sample": 90, "end_sample": 80}]})"),
       R"("baseline.regions[1].end_sample": must lie at or after)"},
      {WithCut(R"(, "x_axis": "temp")"), R"("x_axis": use time or temperature)"},
      {WithCut(R"(, "pulse": {"loop_volume_ml": 0.05, "mass_g": 0.1})"),
       R"("pulse": give one of standard_area, saturated_areas or saturated_peaks)"},
      {WithCut(R"(, "pulse": {"standard_area": 1000, "loop_volume_ml": 0.05})"),
       R"("pulse.mass_g": is missing)"},
      {WithCut(R"(, "pulse": {"standard_area": 1000, "loop_volume_ml": 0.05, "mass_g": 0.1,
                  "metal": "au"})"),
       R"("pulse.metal": use pt, pd, rh or ni)"},
      {WithCut(R"(, "pulse": {"saturated_areas": [1000, -2], "loop_volume_ml": 0.05,
                  "mass_g": 0.1})"),
       R"("pulse.saturated_areas[1]": must be positive)"},
      {WithCut(R"(, "x_axis": "temperature", "pulse": {"standard_area": 1000,
                  "loop_volume_ml": 0.05, "mass_g": 0.1})"),
       R"("pulse": needs "x_axis": "time")"},
      {WithCut(R"(, "uncertainties": {"loop_volume_relative": -0.1})"),
       R"("uncertainties.loop_volume_relative": must be at least 0)"},
      {WithCut(R"(, "detector_lag_s": -2)"), R"("detector_lag_s": must be at least 0)"},
      {WithCut(R"(, "detector_lag_s": "16")"), R"("detector_lag_s": a number is wanted)"},
      {Whole(R"(, "cut": {"start_sample": 100, "end_sample": 50})"),
       R"("cut.end_sample": must lie after "cut.start_sample")"},
      {Whole(R"(, "cut": {"from_C": 100})"), R"("cut.to_C": is missing)"},
      {Whole(R"(, "cut": {"from_s": 1, "to_s": 9, "from_C": 100, "to_C": 200})"),
       R"("cut": give one of)"},
      {Whole(R"(, "cut": {"from_step": 0, "to_step": 2})"),
       R"("cut.from_step": must be at least 1)"},
      {Whole(""), R"("cut": is missing)"},
      {R"({"schema": "kiv7000-method", "version": 2, "cut": {"start_sample": 0, "end_sample": 9}})",
       R"("version": 2 is newer than this program reads (1))"},
      {R"({"schema": "kiv7000-steps", "version": 1})", R"("schema": must be "kiv7000-method")"},
      {R"({"schema": "kiv7000-method", "version": 1,)", "not JSON: "},
      {"[1, 2]", "not JSON: an object is wanted"},
  };
  for (const auto& c : cases) {
    const Outcome<Method> method = MethodFromJson(c.json);
    ASSERT_FALSE(method) << c.reason;
    // Only the beginning is compared, so a row may leave off a tail such as the JSON parser's own
    // message after "not JSON: ".
    EXPECT_TRUE(method.reason().starts_with(c.reason))
        << method.reason() << "\n  wanted: " << c.reason;
  }
}

TEST(StepLogTest, ReadsTheStepsBesideADataFile) {
  // The last suffix is replaced, and a name without one simply gets the new ending.
  EXPECT_EQ(StepLogPath(QStringLiteral("runs/20261218.dat")),
            QStringLiteral("runs/20261218.steps.json"));
  EXPECT_EQ(StepLogPath(QStringLiteral("runs/crash")), QStringLiteral("runs/crash.steps.json"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("run.steps.json"));
  // Steps 2 and 3 both start at sample 300: equal starts are accepted, only a step back is
  // refused. The start in seconds is optional, as steps 1 and 3 show.
  PutFile(path, R"({"schema": "kiv7000-steps", "version": 1, "steps": [
      {"step": 1, "type": "gas", "start_sample": 0},
      {"step": 2, "type": "heat", "start_sample": 300, "start_s": 60},
      {"step": 3, "type": "pulse", "start_sample": 300}]})");
  const Outcome<StepLog> log = ReadStepLog(path);
  ASSERT_TRUE(log) << log.reason();
  ASSERT_EQ(log->steps.size(), 3u);
  EXPECT_EQ(log->steps[1].type, QStringLiteral("heat"));
  EXPECT_EQ(log->StartSamples(), (std::vector<std::int32_t>{0, 300, 300}));
}

TEST(StepLogTest, RefusesADamagedLog) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.steps.json"));
  // In the first row step 2 starts at 10 after a step at 50, and the reason names the previous
  // start as the lower limit.
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"schema": "kiv7000-steps", "version": 1, "steps": [{"step": 1, "type": "a",
          "start_sample": 50}, {"step": 2, "type": "b", "start_sample": 10}]})",
       R"("steps[1].start_sample": must be at least 50)"},
      {R"({"schema": "kiv7000-steps", "version": 3, "steps": []})", R"("version": 3 is newer)"},
      {R"({"schema": "kiv7000-steps", "version": 1, "steps": [{"step": 1, "type": "a"}]})",
       R"("steps[0].start_sample": is missing)"},
      {R"({"schema": "kiv7000-method", "version": 1, "steps": []})", R"("schema": must be)"},
  };
  for (const auto& c : cases) {
    // Each row writes to the same path, so the file must hold this row's text alone when it is
    // read.
    PutFile(path, c.json);
    const Outcome<StepLog> log = ReadStepLog(path);
    ASSERT_FALSE(log) << c.reason;
    EXPECT_TRUE(log.reason().starts_with(c.reason)) << log.reason();
  }
  // A log that does not exist is a failure, not a log with no steps.
  EXPECT_FALSE(ReadStepLog(dir.filePath(QStringLiteral("none.steps.json"))));
}

}  // namespace
