/*
 * Converts analysis methods between JSON and the Method structure, and reads step logs from JSON.
 * Reading wraps the parsed object in a Node that knows its own path, and nested readers pull out
 * values, check them and throw a Fault at the first one that doesn't fit. Caught turns that Fault
 * into a Refusal at the public entry points, so callers get an Outcome with a reason naming the
 * offending key. Writing runs the other way through the functions ending in Json, which leave out
 * values the readers fill in or would refuse. A key added on one side therefore needs its
 * counterpart on the other.
 */
#include "MethodFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>

#include "PulseReport.h"
#include "SafeFileWriter.h"

using namespace analysis;

namespace {

// Reading stops at the first fault; its reason travels up as this.
struct Fault {
  std::string reason;
};

// The top object has an empty path, so its keys stand alone: "cut" at the top, but "peaks.max" one
// level down.
QString Join(const QString& path, const QString& key) {
  return path.isEmpty() ? key : path + u'.' + key;
}

[[noreturn]] void Refuse(const QString& key, const QString& what) {
  throw Fault{QStringLiteral("\"%1\": %2").arg(key, what).toStdString()};
}

// Joins the choices for a message: pt, pd, rh and ni become "pt, pd, rh or ni", while a single
// name stays as it is.
QString Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromLatin1(name);
  return list.size() < 2 ? list.join(QString())
                         : list.mid(0, list.size() - 1).join(QStringLiteral(", ")) +
                               QStringLiteral(" or ") + list.back();
}

// One JSON object of the file, known by its path ("peaks.components[0]").
class Node {
 public:
  Node(QJsonObject object, QString path) : m_object(std::move(object)), m_path(std::move(path)) {}

  const QString& Path() const { return m_path; }
  QString Key(const QString& key) const { return Join(m_path, key); }
  // A key whose value is null counts as present, so it fails the type check of its reader instead
  // of quietly taking the default.
  bool Has(const char* key) const { return m_object.contains(QLatin1StringView(key)); }
  QStringList Keys() const { return m_object.keys(); }

  // Every key must be one of known.
  void Only(std::initializer_list<const char*> known) const {
    // The keys come sorted, so of several unknown ones the alphabetically first is reported,
    // wherever it stands in the text.
    for (const QString& key : m_object.keys()) {
      if (std::none_of(known.begin(), known.end(),
                       [&](const char* name) { return key == QLatin1StringView(name); })) {
        throw Fault{QStringLiteral("unknown key \"%1\"").arg(Key(key)).toStdString()};
      }
    }
  }

  QJsonValue Value(const QString& key) const {
    // A missing key gives Undefined, which differs from a JSON null; null passes here and is
    // refused by the typed readers.
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined()) Refuse(Key(key), QStringLiteral("is missing"));
    return value;
  }

  double Number(const QString& key) const {
    const QJsonValue value = Value(key);
    if (!value.isDouble()) Refuse(Key(key), QStringLiteral("a number is wanted"));
    return value.toDouble();
  }
  // The fallback covers absence alone; a key that is present must still hold a number. Callers
  // pass the field's current value to keep its default, or nullopt to leave an optional field
  // unset.
  std::optional<double> Number(const char* key, std::optional<double> otherwise) const {
    return Has(key) ? Number(QString::fromLatin1(key)) : otherwise;
  }

  // JSON numbers arrive as doubles, so 3.0 is accepted as 3 and 2.5 is refused. The limit of
  // 2147483647 either way comes before the cast because converting a double that doesn't fit into
  // an int is undefined behaviour.
  int Whole(const QString& key) const {
    const double value = Number(key);
    if (std::trunc(value) != value || std::abs(value) > std::numeric_limits<std::int32_t>::max())
      Refuse(Key(key), QStringLiteral("a whole number is wanted"));
    return static_cast<int>(value);
  }
  std::optional<int> Whole(const char* key, std::optional<int> otherwise) const {
    return Has(key) ? Whole(QString::fromLatin1(key)) : otherwise;
  }

  QString Text(const QString& key) const {
    const QJsonValue value = Value(key);
    if (!value.isString()) Refuse(Key(key), QStringLiteral("a text is wanted"));
    return value.toString();
  }

  // The child takes the extended path along, so that a fault deep inside still names its full
  // place from the top.
  Node Child(const QString& key) const {
    const QJsonValue value = Value(key);
    if (!value.isObject()) Refuse(Key(key), QStringLiteral("an object is wanted"));
    return {value.toObject(), Key(key)};
  }

  QJsonArray List(const QString& key) const {
    const QJsonValue value = Value(key);
    if (!value.isArray()) Refuse(Key(key), QStringLiteral("a list is wanted"));
    return value.toArray();
  }

  // A text that must be one of names; the index of the one it is.
  int Choice(const char* key, std::initializer_list<const char*> names) const {
    const QString text = Text(QString::fromLatin1(key));
    // The result is a position in the list passed in. Callers cast it to an enum or index an array
    // with it, so reordering their names changes the meaning of a file.
    int index = 0;
    for (const char* name : names) {
      if (text == QLatin1StringView(name)) return index;
      ++index;
    }
    // Refuse is marked noreturn, which is why no return value follows the loop.
    Refuse(Key(QString::fromLatin1(key)), QStringLiteral("use %1").arg(Names(names)));
  }

 private:
  QJsonObject m_object;
  QString m_path;
};

QString Indexed(const QString& key, qsizetype index) {
  return QStringLiteral("%1[%2]").arg(key).arg(index);
}

// An element of a list, as the object it must be.
Node Element(const Node& parent, const QString& key, const QJsonArray& list, qsizetype index) {
  const QString path = Indexed(parent.Key(key), index);
  if (!list[index].isObject()) Refuse(path, QStringLiteral("an object is wanted"));
  return {list[index].toObject(), path};
}

void RequirePositive(const Node& node, const char* key, double value) {
  // Written as a negated comparison so that a NaN would be refused along with zero and negative
  // values.
  if (!(value > 0.0))
    Refuse(node.Key(QString::fromLatin1(key)), QStringLiteral("must be positive"));
}

void RequireAtLeast(const Node& node, const char* key, double value, double least) {
  if (!(value >= least))
    Refuse(node.Key(QString::fromLatin1(key)), QStringLiteral("must be at least %1").arg(least));
}

// --- The cut.

struct CutKeys {
  const char* from;
  const char* to;
};
constexpr CutKeys kSampleKeys{"start_sample", "end_sample"};
constexpr CutKeys kTimeKeys{"from_s", "to_s"};
constexpr CutKeys kTemperatureKeys{"from_C", "to_C"};
constexpr CutKeys kStepKeys{"from_step", "to_step"};
// ReadCut tells the pairs apart by their address in this array, with samples at 0, time at 1 and
// steps at 3. These are copies, so comparing with the address of kSampleKeys and its siblings
// would not match. Keep the order when adding a pair.
constexpr CutKeys kCutKeys[] = {kSampleKeys, kTimeKeys, kTemperatureKeys, kStepKeys};

// Blames the end key and mentions the start key as the reference. With strictly set, equal ends
// are refused; without it they pass.
void RequireAfter(const Node& node, const CutKeys& keys, double from, double to, bool strictly) {
  if (strictly ? !(to > from) : !(to >= from))
    Refuse(node.Key(QString::fromLatin1(keys.to)),
           QStringLiteral("must lie %1 \"%2\"")
               .arg(strictly ? QStringLiteral("after") : QStringLiteral("at or after"),
                    node.Key(QString::fromLatin1(keys.from))));
}

Cut ReadCut(const Node& node) {
  node.Only({kSampleKeys.from, kSampleKeys.to, kTimeKeys.from, kTimeKeys.to, kTemperatureKeys.from,
             kTemperatureKeys.to, kStepKeys.from, kStepKeys.to});
  std::vector<const CutKeys*> given;
  for (const CutKeys& keys : kCutKeys) {
    // One key of a pair is enough to count it. So start_sample with to_s makes two pairs and is
    // refused below, while from_s alone makes one pair and is later refused because to_s is
    // missing.
    if (node.Has(keys.from) || node.Has(keys.to)) given.push_back(&keys);
  }
  if (given.size() != 1)
    Refuse(node.Path(),
           QStringLiteral("give one of start_sample and end_sample, from_s and to_s, from_C and "
                          "to_C, or from_step and to_step"));
  const CutKeys& keys = *given.front();
  const QString from = QString::fromLatin1(keys.from), to = QString::fromLatin1(keys.to);
  // Samples and steps are counted, so these two pairs must be whole numbers; time and temperature
  // go on to the real-number branch.
  if (&keys == &kCutKeys[0] || &keys == &kCutKeys[3]) {
    const int first = node.Whole(from), last = node.Whole(to);
    const bool steps = &keys == &kCutKeys[3];
    // Samples count from 0 and steps from 1. A step cut may start and end on the same step, so 2
    // to 2 is accepted, whereas a sample cut from 2 to 2 is refused.
    RequireAtLeast(node, keys.from, first, steps ? 1 : 0);
    RequireAfter(node, keys, first, last, !steps);
    if (steps) return StepCut{first, last};
    return SampleCut{first, last};
  }
  const double first = node.Number(from), last = node.Number(to);
  RequireAfter(node, keys, first, last, true);
  if (&keys == &kCutKeys[1]) {
    // Only time has a floor at zero; a temperature in Celsius may well be negative.
    RequireAtLeast(node, keys.from, first, 0.0);
    return TimeCut{first, last};
  }
  return TemperatureCut{first, last};
}

// --- The baseline.

constexpr const char* kBaselineKinds[] = {"none", "linear", "poly", "als", "arpls"};

std::vector<SampleRange> ReadRegions(const Node& node) {
  const QString key = QStringLiteral("regions");
  const QJsonArray list = node.List(key);
  std::vector<SampleRange> regions;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Node region = Element(node, key, list, i);
    region.Only({kSampleKeys.from, kSampleKeys.to});
    const int first = region.Whole(QString::fromLatin1(kSampleKeys.from));
    const int last = region.Whole(QString::fromLatin1(kSampleKeys.to));
    RequireAtLeast(region, kSampleKeys.from, first, 0);
    // Not strict, so a region may consist of a single sample, such as 5 to 5.
    RequireAfter(region, kSampleKeys, first, last, false);
    regions.push_back({first, last});
  }
  return regions;
}

BaselineMethod ReadBaseline(const Node& node) {
  // The position found here becomes the BaselineKind, the row of kParameters and the index into
  // kBaselineKinds. All these orders have to agree, or a file would select one method and be
  // checked against the parameters of another.
  const int kind = node.Choice("kind", {"none", "linear", "poly", "als", "arpls"});
  BaselineMethod method;
  method.kind = static_cast<BaselineKind>(kind);
  // The keys each kind accepts besides "kind" itself. A new parameter has to be entered here as
  // well as read below, or the loop refuses it.
  static const std::vector<std::vector<const char*>> kParameters{
      {},
      {"end_samples"},
      {"degree", "regions"},
      {"lambda", "p", "max_iterations"},
      {"lambda", "tolerance", "max_iterations"}};
  const std::vector<const char*>& own = kParameters[static_cast<std::size_t>(kind)];
  for (const QString& key : node.Keys()) {
    if (key == QLatin1StringView("kind") ||
        std::any_of(own.begin(), own.end(),
                    [&](const char* name) { return key == QLatin1StringView(name); }))
      continue;
    // Separates a misplaced parameter from a misspelt one. With kind "linear", "degree" belongs to
    // another row and gets the message about the linear baseline, while a key found in no row is
    // called unknown.
    const bool other = std::any_of(kParameters.begin(), kParameters.end(), [&](const auto& list) {
      return std::any_of(list.begin(), list.end(),
                         [&](const char* name) { return key == QLatin1StringView(name); });
    });
    if (!other) throw Fault{QStringLiteral("unknown key \"%1\"").arg(node.Key(key)).toStdString()};
    Refuse(node.Key(key), QStringLiteral("the %1 baseline takes no such parameter")
                              .arg(QString::fromLatin1(kBaselineKinds[kind])));
  }
  // By now, keys foreign to the chosen kind have been refused, so the remaining reads can run for
  // every kind and simply keep the defaults. The checks see those defaults too, so a default
  // outside its range would make files fail that never mention the key.
  method.endSamples = node.Whole("end_samples", method.endSamples).value();
  RequireAtLeast(node, "end_samples", method.endSamples, 1);
  method.degree = node.Whole("degree", method.degree).value();
  if (method.degree < 1 || method.degree > 3)
    Refuse(node.Key(QStringLiteral("degree")), QStringLiteral("must be 1, 2 or 3"));
  if (node.Has("regions")) method.regions = ReadRegions(node);
  method.lambda = node.Number("lambda", method.lambda).value();
  RequirePositive(node, "lambda", method.lambda);
  method.asymmetry = node.Number("p", method.asymmetry).value();
  // Both ends are excluded: 0 and 1 are refused, 0.01 passes.
  if (!(method.asymmetry > 0.0 && method.asymmetry < 1.0))
    Refuse(node.Key(QStringLiteral("p")), QStringLiteral("must lie strictly between 0 and 1"));
  method.tolerance = node.Number("tolerance", method.tolerance).value();
  RequirePositive(node, "tolerance", method.tolerance);
  method.maxIterations = node.Whole("max_iterations", method.maxIterations).value();
  RequireAtLeast(node, "max_iterations", method.maxIterations, 1);
  return method;
}

// --- The peaks.

constexpr const char* kShapeNames = "gauss, lorentz, pvoigt, emg or pw";

PeakShape ReadShape(const Node& node, const char* key) {
  const QString name = node.Text(QString::fromLatin1(key));
  const Outcome<PeakShape> shape = ShapeFromName(name.toStdString());
  // The reason inside the failed Outcome is dropped in favour of one that carries the key's path
  // and the usable names.
  if (!shape)
    Refuse(node.Key(QString::fromLatin1(key)),
           QStringLiteral("use %1").arg(QString::fromLatin1(kShapeNames)));
  return *shape;
}

// The index of a parameter of shape by its name, or -1.
int ParameterIndex(PeakShape shape, const QString& name) {
  // A name's position in ParameterNames is also its position in a component's parameter vector, so
  // the index serves for both.
  const std::span<const std::string_view> names = ParameterNames(shape);
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (name.toStdString() == names[j]) return static_cast<int>(j);
  }
  // Left to the callers to report, since one has the name as a key and the other as a list entry.
  return -1;
}

// start, lower or upper: an object of parameter values by name.
void ReadParameterValues(const Node& component, const char* key, PeakShape shape,
                         std::vector<ParameterSetup>& parameters,
                         std::optional<double> ParameterSetup::*field) {
  if (!component.Has(key)) return;
  const Node values = component.Child(QString::fromLatin1(key));
  for (const QString& name : values.Keys()) {
    const int j = ParameterIndex(shape, name);
    if (j < 0)
      throw Fault{QStringLiteral("unknown key \"%1\"").arg(values.Key(name)).toStdString()};
    // The member pointer selects whether start, lower or upper is filled, so one function serves
    // all three. The vector must already have an entry for each parameter of the shape, as the
    // index isn't checked against its size.
    parameters[static_cast<std::size_t>(j)].*field = values.Number(name);
  }
}

void ReadFixed(const Node& component, PeakShape shape, std::vector<ParameterSetup>& parameters) {
  if (!component.Has("fixed")) return;
  const QString key = QStringLiteral("fixed");
  const QJsonArray list = component.List(key);
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QString path = Indexed(component.Key(key), i);
    if (!list[i].isString()) Refuse(path, QStringLiteral("a text is wanted"));
    const int j = ParameterIndex(shape, list[i].toString());
    if (j < 0)
      Refuse(path, QStringLiteral("%1 has no parameter \"%2\"")
                       .arg(QString::fromUtf8(ShapeName(shape)), list[i].toString()));
    ParameterSetup& p = parameters[static_cast<std::size_t>(j)];
    // A fixed parameter is held at its start value, so there must be one. This relies on the
    // "start" object having been read before "fixed".
    if (!p.start)
      Refuse(path, QStringLiteral("\"%1\" needs a start value").arg(list[i].toString()));
    p.fixed = true;
  }
}

void CheckBounds(const Node& component, PeakShape shape,
                 const std::vector<ParameterSetup>& parameters) {
  for (std::size_t j = 0; j < parameters.size(); ++j) {
    const ParameterSetup& p = parameters[j];
    const QString name = QString::fromUtf8(ParameterNames(shape)[j]);
    // Equal bounds pass; a lower bound of 3 with an upper bound of 2 is refused and reported under
    // "lower".
    if (p.lower && p.upper && *p.lower > *p.upper)
      Refuse(component.Key(QStringLiteral("lower.") + name),
             QStringLiteral("lies above its upper bound"));
    // Each bound is tested only if given, and a start lying exactly on a bound is accepted. With
    // bounds 1 and 4, a start of 4 passes and 4.5 doesn't.
    if (p.start && ((p.lower && *p.start < *p.lower) || (p.upper && *p.start > *p.upper)))
      Refuse(component.Key(QStringLiteral("start.") + name),
             QStringLiteral("lies outside its bounds"));
  }
}

ComponentChoice ReadComponent(const Node& component) {
  component.Only({"model", "start", "lower", "upper", "fixed"});
  ComponentChoice choice;
  // The shape comes first because it decides which parameter names exist and how many entries the
  // vector needs. Start values must precede ReadFixed, and CheckBounds has to come last, once
  // starts and bounds are all in place.
  choice.shape = ReadShape(component, "model");
  choice.parameters.resize(static_cast<std::size_t>(ParameterCount(choice.shape)));
  ReadParameterValues(component, "start", choice.shape, choice.parameters, &ParameterSetup::start);
  ReadParameterValues(component, "lower", choice.shape, choice.parameters, &ParameterSetup::lower);
  ReadParameterValues(component, "upper", choice.shape, choice.parameters, &ParameterSetup::upper);
  ReadFixed(component, choice.shape, choice.parameters);
  CheckBounds(component, choice.shape, choice.parameters);
  return choice;
}

TemperatureProgram ReadProgram(const Node& node) {
  TemperatureProgram program;
  const bool linear = node.Choice("source", {"recorded", "linear"}) == 1;
  // The recorded program has no settings of its own, so a start_C or rate_K_per_min beside it is
  // refused as an unknown key rather than ignored.
  if (!linear) {
    node.Only({"source"});
    return program;
  }
  node.Only({"source", "start_C", "rate_K_per_min"});
  program.source = TemperatureProgram::Source::Linear;
  // The start may be left out and then stays unset, but the rate on the next line is required.
  program.startCelsius = node.Number("start_C", std::nullopt);
  program.ratePerMinute = node.Number(QStringLiteral("rate_K_per_min"));
  RequirePositive(node, "rate_K_per_min", program.ratePerMinute);
  return program;
}

PeakSetup ReadPeaks(const Node& node) {
  node.Only({"max", "model", "components", "min_prominence_sigma", "max_iterations",
             "temperature_program"});
  PeakSetup peaks;
  // The two forms fill different alternatives of the same variant: components lists every peak by
  // hand, max and model steer the detection. Mixing them is refused, since one would silently
  // override the other.
  if (node.Has("components")) {
    if (node.Has("max") || node.Has("model"))
      Refuse(node.Path(), QStringLiteral("give max and model, or components, not both"));
    const QString key = QStringLiteral("components");
    const QJsonArray list = node.List(key);
    if (list.isEmpty()) Refuse(node.Key(key), QStringLiteral("needs at least one component"));
    ComponentList components;
    for (qsizetype i = 0; i < list.size(); ++i)
      components.push_back(ReadComponent(Element(node, key, list, i)));
    peaks.components = std::move(components);
  } else {
    // Also the path of an empty "peaks" object, which gives detection with its default settings.
    PeakDetection detection;
    detection.maxPeaks = node.Whole("max", detection.maxPeaks).value();
    RequireAtLeast(node, "max", detection.maxPeaks, 1);
    if (node.Has("model")) detection.shape = ReadShape(node, "model");
    peaks.components = detection;
  }
  // From here on the settings apply to both forms.
  peaks.minProminence = node.Number("min_prominence_sigma", peaks.minProminence).value();
  RequirePositive(node, "min_prominence_sigma", peaks.minProminence);
  peaks.maxIterations = node.Whole("max_iterations", peaks.maxIterations).value();
  RequireAtLeast(node, "max_iterations", peaks.maxIterations, 1);
  if (node.Has("temperature_program"))
    peaks.program = ReadProgram(node.Child(QStringLiteral("temperature_program")));
  return peaks;
}

// --- The pulse quantities.

constexpr const char* kMetalNames[] = {"pt", "pd", "rh", "ni"};

void ReadPulseStandard(const Node& node, PulseQuantities& pulse) {
  // Adds up how many of the three standards are present, from 0 to 3. A file with standard_area
  // and saturated_peaks gives 2 and is refused, as is one with none.
  const int given = int{node.Has("standard_area")} + int{node.Has("saturated_areas")} +
                    int{node.Has("saturated_peaks")};
  if (given != 1)
    Refuse(node.Path(),
           QStringLiteral("give one of standard_area, saturated_areas or saturated_peaks"));
  // Refused rather than ignored, because standard_pulses is read only together with standard_area.
  if (node.Has("standard_pulses") && !node.Has("standard_area"))
    Refuse(node.Key(QStringLiteral("standard_pulses")),
           QStringLiteral("goes with \"%1\"").arg(node.Key(QStringLiteral("standard_area"))));
  if (node.Has("standard_area")) {
    pulse.standardArea = node.Number(QStringLiteral("standard_area"));
    RequirePositive(node, "standard_area", *pulse.standardArea);
    pulse.standardPulses = node.Whole("standard_pulses", 1).value();
    RequireAtLeast(node, "standard_pulses", pulse.standardPulses, 1);
  }
  if (node.Has("saturated_areas")) {
    const QString key = QStringLiteral("saturated_areas");
    const QJsonArray list = node.List(key);
    if (list.isEmpty()) Refuse(node.Key(key), QStringLiteral("needs at least one area"));
    for (qsizetype i = 0; i < list.size(); ++i) {
      // The path includes the position, so a bad third entry is reported as
      // "pulse.saturated_areas[2]".
      const QString path = Indexed(node.Key(key), i);
      if (!list[i].isDouble()) Refuse(path, QStringLiteral("a number is wanted"));
      if (!(list[i].toDouble() > 0.0)) Refuse(path, QStringLiteral("must be positive"));
      pulse.saturatedAreas.push_back(list[i].toDouble());
    }
  }
  if (node.Has("saturated_peaks")) {
    pulse.saturatedPeaks = node.Whole(QStringLiteral("saturated_peaks"));
    RequireAtLeast(node, "saturated_peaks", pulse.saturatedPeaks, 1);
  }
}

// The metal's figures, then the figures given in its place.
void ReadPulseMetal(const Node& node, PulseQuantities& pulse) {
  // The default metal steps in only when no metal is named and at least one figure is missing.
  // With all three figures given and no name, no metal is set at all.
  const bool allFigures = node.Has("atomic_mass_g_per_mol") && node.Has("cross_section_nm2") &&
                          node.Has("density_g_per_ml");
  if (node.Has("metal")) {
    // These names must keep the order of kMetalNames, which is indexed with the result.
    const int index = node.Choice("metal", {"pt", "pd", "rh", "ni"});
    SetPulseMetal(pulse, QString::fromLatin1(kMetalNames[index]));
  } else if (!allFigures) {
    SetPulseMetal(pulse, QString::fromLatin1(kMetalNames[kDefaultMetal]));
  }
  // Must follow SetPulseMetal, which overwrites all three figures. With metal "pd" and a density
  // of 12, mass and cross section come from the table and the density ends up as 12.
  pulse.atomicMass = node.Number("atomic_mass_g_per_mol", pulse.atomicMass).value();
  RequirePositive(node, "atomic_mass_g_per_mol", pulse.atomicMass);
  pulse.crossSectionNm2 = node.Number("cross_section_nm2", pulse.crossSectionNm2).value();
  // Zero is allowed for the cross section, unlike the atomic mass and the density.
  RequireAtLeast(node, "cross_section_nm2", pulse.crossSectionNm2, 0.0);
  pulse.densityGPerMl = node.Number("density_g_per_ml", pulse.densityGPerMl).value();
  RequirePositive(node, "density_g_per_ml", pulse.densityGPerMl);
}

PulseQuantities ReadPulse(const Node& node) {
  node.Only({"standard_area", "standard_pulses", "saturated_areas", "saturated_peaks", "pulses",
             "loop_volume_ml", "mass_g", "metal_fraction", "stoichiometry", "metal",
             "atomic_mass_g_per_mol", "cross_section_nm2", "density_g_per_ml"});
  PulseQuantities pulse;
  ReadPulseStandard(node, pulse);
  // Without the key the count stays unset, which is distinct from any number; a given count must
  // be at least 1.
  pulse.pulseCount = node.Whole("pulses", std::nullopt);
  if (pulse.pulseCount) RequireAtLeast(node, "pulses", *pulse.pulseCount, 1);
  pulse.loopVolumeMl = node.Number(QStringLiteral("loop_volume_ml"));
  RequirePositive(node, "loop_volume_ml", pulse.loopVolumeMl);
  pulse.massG = node.Number(QStringLiteral("mass_g"));
  RequirePositive(node, "mass_g", pulse.massG);
  pulse.metalFraction = node.Number("metal_fraction", pulse.metalFraction).value();
  // Both ends are included here, so 0 and 1 are valid fractions; a percentage such as 5 is
  // refused.
  if (!(pulse.metalFraction >= 0.0 && pulse.metalFraction <= 1.0))
    Refuse(node.Key(QStringLiteral("metal_fraction")), QStringLiteral("must lie between 0 and 1"));
  pulse.stoichiometry = node.Number("stoichiometry", pulse.stoichiometry).value();
  RequirePositive(node, "stoichiometry", pulse.stoichiometry);
  ReadPulseMetal(node, pulse);
  return pulse;
}

InputUncertainties ReadUncertainties(const Node& node) {
  node.Only({"loop_volume_relative", "balance_resolution_g", "metal_fraction_relative",
             "calibration_area_relative"});
  InputUncertainties u;
  // Uses the field's present value as the fallback, so an omitted uncertainty keeps its default.
  // Zero is accepted.
  const auto read = [&](const char* key, double& value) {
    value = node.Number(key, value).value();
    RequireAtLeast(node, key, value, 0.0);
  };
  read("loop_volume_relative", u.loopVolumeRelative);
  read("balance_resolution_g", u.balanceResolutionG);
  read("metal_fraction_relative", u.metalFractionRelative);
  read("calibration_area_relative", u.calibrationAreaRelative);
  return u;
}

Method ReadMethod(const Node& top) {
  // Runs before the schema test, so JSON of another kind may be refused for an unknown key first.
  // A step log, for one, fails on "steps".
  top.Only({"schema", "version", "cut", "x_axis", "baseline", "peaks", "pulse", "uncertainties",
            "detector_lag_s"});
  if (top.Text(QStringLiteral("schema")) != QLatin1StringView(kMethodSchema))
    Refuse(QStringLiteral("schema"), QStringLiteral("must be \"%1\"").arg(kMethodSchema));
  const int version = top.Whole(QStringLiteral("version"));
  RequireAtLeast(top, "version", version, 1);
  // Versions from 1 up to kMethodVersion are read by the same code; a newer one is refused because
  // its keys could mean something this reader doesn't know.
  if (version > kMethodVersion)
    Refuse(QStringLiteral("version"), QStringLiteral("%1 is newer than this program reads (%2)")
                                          .arg(version)
                                          .arg(kMethodVersion));
  Method method;
  // The one section that must be there. The others are optional and leave the defaults of Method
  // in place.
  method.cut = ReadCut(top.Child(QStringLiteral("cut")));
  if (top.Has("x_axis"))
    method.axis =
        top.Choice("x_axis", {"time", "temperature"}) == 0 ? XAxis::Time : XAxis::Temperature;
  if (top.Has("baseline")) method.baseline = ReadBaseline(top.Child(QStringLiteral("baseline")));
  if (top.Has("peaks")) method.peaks = ReadPeaks(top.Child(QStringLiteral("peaks")));
  if (top.Has("pulse")) {
    method.pulse = ReadPulse(top.Child(QStringLiteral("pulse")));
    // Tests the axis in effect, so x_axis has to be read earlier; if the key is missing, the
    // default axis decides. Faults within the pulse section itself are reported before this one.
    if (method.axis != XAxis::Time)
      Refuse(QStringLiteral("pulse"), QStringLiteral("needs \"x_axis\": \"time\""));
  }
  if (top.Has("uncertainties"))
    method.uncertainties = ReadUncertainties(top.Child(QStringLiteral("uncertainties")));
  if (top.Has("detector_lag_s")) {
    method.detectorLagSeconds = top.Number(QStringLiteral("detector_lag_s"));
    RequireAtLeast(top, "detector_lag_s", method.detectorLagSeconds, 0.0);
  }
  return method;
}

// --- Writing.

QJsonObject CutJson(const Cut& cut) {
  if (const auto* c = std::get_if<SampleCut>(&cut))
    return {{kSampleKeys.from, c->startSample}, {kSampleKeys.to, c->endSample}};
  if (const auto* c = std::get_if<TimeCut>(&cut))
    return {{kTimeKeys.from, c->fromSeconds}, {kTimeKeys.to, c->toSeconds}};
  if (const auto* c = std::get_if<TemperatureCut>(&cut))
    return {{kTemperatureKeys.from, c->fromCelsius}, {kTemperatureKeys.to, c->toCelsius}};
  // The last alternative is fetched without a test. A further kind of cut needs its own branch
  // above, since std::get throws std::bad_variant_access for anything but a StepCut.
  const auto& c = std::get<StepCut>(cut);
  return {{kStepKeys.from, c.fromStep}, {kStepKeys.to, c.toStep}};
}

QJsonObject ComponentJson(const ComponentChoice& choice) {
  QJsonObject start, lower, upper;
  QJsonArray fixed;
  for (std::size_t j = 0; j < choice.parameters.size(); ++j) {
    const ParameterSetup& p = choice.parameters[j];
    const QString name = QString::fromUtf8(ParameterNames(choice.shape)[j]);
    // Unset values are skipped rather than written as null, which the reader would refuse as not
    // being a number.
    if (p.start) start[name] = *p.start;
    if (p.lower) lower[name] = *p.lower;
    if (p.upper) upper[name] = *p.upper;
    if (p.fixed) fixed.append(name);
  }
  QJsonObject json{{"model", QString::fromUtf8(ShapeName(choice.shape))}};
  if (!start.isEmpty()) json["start"] = start;
  if (!lower.isEmpty()) json["lower"] = lower;
  if (!upper.isEmpty()) json["upper"] = upper;
  if (!fixed.isEmpty()) json["fixed"] = fixed;
  return json;
}

QJsonObject PeaksJson(const PeakSetup& peaks) {
  QJsonObject json{{"min_prominence_sigma", peaks.minProminence},
                   {"max_iterations", peaks.maxIterations}};
  if (const auto* detection = std::get_if<PeakDetection>(&peaks.components)) {
    json["max"] = detection->maxPeaks;
    json["model"] = QString::fromUtf8(ShapeName(detection->shape));
  } else {
    QJsonArray components;
    for (const ComponentChoice& choice : std::get<ComponentList>(peaks.components))
      components.append(ComponentJson(choice));
    json["components"] = components;
  }
  // A recorded program is left out, because ReadPeaks keeps the default program when the key is
  // absent and ReadProgram returns that same default for "recorded".
  if (peaks.program.source == TemperatureProgram::Source::Linear) {
    QJsonObject program{{"source", "linear"}, {"rate_K_per_min", peaks.program.ratePerMinute}};
    if (peaks.program.startCelsius) program["start_C"] = *peaks.program.startCelsius;
    json["temperature_program"] = program;
  }
  return json;
}

QJsonObject PulseJson(const PulseQuantities& pulse) {
  QJsonObject json{{"loop_volume_ml", pulse.loopVolumeMl},
                   {"mass_g", pulse.massG},
                   {"metal_fraction", pulse.metalFraction},
                   {"stoichiometry", pulse.stoichiometry}};
  // Writes at most one standard, as ReadPulseStandard refuses two. If several are set, the
  // saturated peaks win over the saturated areas, and those over the standard area.
  if (pulse.saturatedPeaks > 0) {
    json["saturated_peaks"] = pulse.saturatedPeaks;
  } else if (!pulse.saturatedAreas.empty()) {
    QJsonArray areas;
    for (const double area : pulse.saturatedAreas) areas.append(area);
    json["saturated_areas"] = areas;
  } else if (pulse.standardArea) {
    json["standard_area"] = *pulse.standardArea;
    // One pulse is what the reader assumes, so it isn't written.
    if (pulse.standardPulses != 1) json["standard_pulses"] = pulse.standardPulses;
  }
  if (pulse.pulseCount) json["pulses"] = *pulse.pulseCount;
  // The metal's name, and the figures that differ from its own.
  PulseQuantities named;
  // Fills a scratch object with the table's figures for comparison. An empty or unknown name makes
  // this false, and then all three figures are written without a name, a form ReadPulseMetal
  // accepts.
  const bool metal =
      !pulse.metal.empty() && SetPulseMetal(named, QString::fromStdString(pulse.metal));
  if (metal) json["metal"] = QString::fromStdString(pulse.metal);
  // Exact comparison works here because untouched figures came from the same table through the
  // same conversion. For "pd" with only the density changed, the output holds the name and the
  // density.
  if (!metal || named.atomicMass != pulse.atomicMass)
    json["atomic_mass_g_per_mol"] = pulse.atomicMass;
  if (!metal || named.crossSectionNm2 != pulse.crossSectionNm2)
    json["cross_section_nm2"] = pulse.crossSectionNm2;
  if (!metal || named.densityGPerMl != pulse.densityGPerMl)
    json["density_g_per_ml"] = pulse.densityGPerMl;
  return json;
}

QJsonObject UncertaintiesJson(const InputUncertainties& u) {
  return {{"loop_volume_relative", u.loopVolumeRelative},
          {"balance_resolution_g", u.balanceResolutionG},
          {"metal_fraction_relative", u.metalFractionRelative},
          {"calibration_area_relative", u.calibrationAreaRelative}};
}

template <typename T>
Outcome<T> Caught(const std::function<T()>& read) {
  // Only Fault is caught; any other exception, such as a failed allocation, passes through to the
  // caller.
  try {
    return read();
  } catch (const Fault& fault) {
    return Refusal{fault.reason};
  }
}

QJsonDocument ParsedObject(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    throw Fault{QStringLiteral("not JSON: %1 at byte %2")
                    .arg(error.errorString())
                    .arg(error.offset)
                    .toStdString()};
  // Valid JSON may also have a list at the top, which parses without error but has no keys to
  // read.
  if (!document.isObject()) throw Fault{"not JSON: an object is wanted"};
  return document;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // Throws instead of returning empty bytes, so the reason names the path and not a JSON error.
  // Call it inside Caught.
  if (!file.open(QIODevice::ReadOnly))
    throw Fault{QStringLiteral("cannot read %1").arg(path).toStdString()};
  return file.readAll();
}

StepLog ReadSteps(const QByteArray& json) {
  // Unlike ReadMethod, this never calls Only, so extra keys in the log or in its steps are
  // ignored.
  const Node top(ParsedObject(json).object(), QString());
  if (top.Text(QStringLiteral("schema")) != QLatin1StringView(kStepLogSchema))
    Refuse(QStringLiteral("schema"), QStringLiteral("must be \"%1\"").arg(kStepLogSchema));
  const int version = top.Whole(QStringLiteral("version"));
  RequireAtLeast(top, "version", version, 1);
  if (version > kStepLogVersion)
    Refuse(QStringLiteral("version"), QStringLiteral("%1 is newer than this program reads (%2)")
                                          .arg(version)
                                          .arg(kStepLogVersion));
  const QString key = QStringLiteral("steps");
  const QJsonArray list = top.List(key);
  StepLog log;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Node step = Element(top, key, list, i);
    StepLogEntry entry;
    entry.step = step.Whole(QStringLiteral("step"));
    RequireAtLeast(step, "step", entry.step, 1);
    entry.type = step.Text(QStringLiteral("type"));
    entry.startSample = step.Whole(QStringLiteral("start_sample"));
    // Start samples must not go backwards: after a step starting at 120, another 120 is accepted
    // and 119 is refused. The first step may start at 0. Step numbers have no such order and need
    // only be at least 1.
    RequireAtLeast(step, "start_sample", entry.startSample,
                   log.steps.empty() ? 0 : log.steps.back().startSample);
    log.steps.push_back(entry);
  }
  return log;
}

}  // namespace

// Used by both directions, to fill in figures when reading and to find changed ones when writing.
// The name must match exactly, so "Pt" isn't found; in that case pulse is left untouched.
bool SetPulseMetal(PulseQuantities& pulse, const QString& name) {
  const auto* found =
      std::find_if(std::begin(kMetalNames), std::end(kMetalNames),
                   [&](const char* metal) { return name == QLatin1StringView(metal); });
  if (found == std::end(kMetalNames)) return false;
  // The position in kMetalNames is taken as the row number, so the two orders must stay the same.
  const MetalRow row = MetalTableRow(static_cast<int>(found - std::begin(kMetalNames)));
  pulse.metal = name.toStdString();
  pulse.atomicMass = row.atomicMass.toDouble();
  pulse.crossSectionNm2 = row.crossSection.toDouble();
  pulse.densityGPerMl = row.density.toDouble();
  return true;
}

QJsonObject BaselineJson(const BaselineMethod& baseline) {
  QJsonObject json{{"kind", kBaselineKinds[static_cast<int>(baseline.kind)]}};
  // Writes just the parameters of the chosen kind, because ReadBaseline refuses those of another.
  // Any addition has to match that kind's row in kParameters.
  switch (baseline.kind) {
    case BaselineKind::None:
      break;
    case BaselineKind::Linear:
      json["end_samples"] = baseline.endSamples;
      break;
    case BaselineKind::Polynomial: {
      json["degree"] = baseline.degree;
      QJsonArray regions;
      for (const SampleRange& r : baseline.regions)
        regions.append(QJsonObject{{kSampleKeys.from, r.first}, {kSampleKeys.to, r.last}});
      // Without regions the key is dropped and the reader keeps its default.
      if (!regions.isEmpty()) json["regions"] = regions;
      break;
    }
    case BaselineKind::Als:
      json["lambda"] = baseline.lambda;
      json["p"] = baseline.asymmetry;
      json["max_iterations"] = baseline.maxIterations;
      break;
    case BaselineKind::ArPls:
      json["lambda"] = baseline.lambda;
      json["tolerance"] = baseline.tolerance;
      json["max_iterations"] = baseline.maxIterations;
      break;
  }
  return json;
}

Outcome<Method> MethodFromJson(const QByteArray& json) {
  return Caught<Method>([&] { return ReadMethod(Node(ParsedObject(json).object(), QString())); });
}

Outcome<Method> ReadMethodFile(const QString& path) {
  // Opening and parsing happen inside the lambda, so that their faults are caught too and come
  // back as a Refusal.
  return Caught<Method>(
      [&] { return ReadMethod(Node(ParsedObject(ReadAll(path)).object(), QString())); });
}

QJsonObject MethodJson(const Method& method) {
  // The current version is written even if the method was read from an older one. Baseline and
  // peaks are written in full too, so a file that left them out gains its defaults when saved
  // again.
  QJsonObject json{{"schema", kMethodSchema},
                   {"version", kMethodVersion},
                   {"cut", CutJson(method.cut)},
                   {"x_axis", method.axis == XAxis::Time ? "time" : "temperature"},
                   {"baseline", BaselineJson(method.baseline)},
                   {"peaks", PeaksJson(method.peaks)}};
  if (method.pulse) json["pulse"] = PulseJson(*method.pulse);
  // Written only when something differs from the defaults, but then with all four values.
  if (!SameUncertainties(method.uncertainties, InputUncertainties{}))
    json["uncertainties"] = UncertaintiesJson(method.uncertainties);
  if (method.detectorLagSeconds != 0.0) json["detector_lag_s"] = method.detectorLagSeconds;
  return json;
}

QByteArray MethodFileBytes(const Method& method) {
  // QJsonObject keeps its keys sorted, so the text doesn't depend on the order in which they were
  // added above.
  return QJsonDocument(MethodJson(method)).toJson(QJsonDocument::Indented);
}

bool WriteMethodFile(const Method& method, const QString& path) {
  return WriteFileSafely(path, MethodFileBytes(method));
}

// One entry per step in log order, repeats included. For a log from ReadStepLog the values never
// decrease.
std::vector<std::int32_t> StepLog::StartSamples() const {
  std::vector<std::int32_t> starts;
  for (const StepLogEntry& entry : steps) starts.push_back(entry.startSample);
  return starts;
}

// The ending is matched in any case and replaced: "run1.dat" and "run1.DAT" both lead to
// "run1.steps.json". Another ending is kept, so "run1.txt" gives "run1.txt.steps.json".
QString StepLogPath(const QString& dataFile) {
  const QString suffix = QStringLiteral(".dat");
  const QString base =
      dataFile.endsWith(suffix, Qt::CaseInsensitive) ? dataFile.chopped(suffix.size()) : dataFile;
  return base + QStringLiteral(".steps.json");
}

Outcome<StepLog> ReadStepLog(const QString& path) {
  return Caught<StepLog>([&] { return ReadSteps(ReadAll(path)); });
}
