/*
 * Decodes the bytes of a saved file as one chosen kind, shows its fields as JSON and says whether
 * the file is whole; it also looks kinds up by tool name or by extension. Four kinds share
 * InspectReadable, which decodes, converts with the kind's Json and then notes the damage. The
 * equation kind has its own Inspect because its decoder refuses a bad file instead of reading part
 * of it. Callers can reach each Inspect through the function pointer in kReportKindEntries, the
 * table both lookups walk. No state is kept between calls.
 */
#include "ReportKinds.h"

#include <QJsonArray>

#include "FieldJson.h"

namespace {

// Table order is slot order, so that ReportKindEntryOf indexes by kind.
constexpr bool InSlotOrder() {
  // ReportKindSlot is just the enumerator's value, so this compares the order of the enum with the
  // order of kReportKinds.
  for (std::size_t i = 0; i < kReportKindCount; ++i)
    if (ReportKindSlot(kReportKinds[i]) != i) return false;
  return true;
}
// Swapping two kinds in only one of the lists stops the build here; otherwise ReportKindEntryOf
// would return the entry of another kind.
static_assert(InSlotOrder());

// Marks keep their stored order, and no marks give an empty array, so the key is present either
// way.
QJsonArray MarksJson(const std::vector<ReportMark>& marks) {
  QJsonArray array;
  for (const ReportMark& mark : marks) array.append(QJsonObject{{"x", mark.x}, {"y", mark.y}});
  return array;
}

// What was wrong, beside "complete": false.
void NoteInspectionDamage(FileInspection& result, FileDamage damage) {
  result.complete = damage == FileDamage::None;
  if (!result.complete) result.fields["damage"] = DamageName(damage);
}

// A file whose reader reads what it can and tells what was wrong.
template <ReportKind K>
FileInspection InspectReadable(QByteArrayView bytes) {
  using Info = ReportKindInfo<K>;
  // Starts from the structure's defaults, so in a report cut short the fields after the cut show
  // as 0 or empty text.
  typename Info::File file;
  const FileDamage damage = Info::Decode(bytes, file);
  FileInspection result;
  result.fields = Info::Json(file);
  // Must follow the assignment of fields, which replaces the whole object and would drop the
  // "damage" entry.
  NoteInspectionDamage(result, damage);
  return result;
}

}  // namespace

// Weight, pulse count and the other typed values are strings in the file and go out as typed, not
// parsed into numbers.
QJsonObject ReportKindInfo<ReportKind::Pulse>::Json(const File& r) {
  return {{"voltage", IntArrayJson(r.voltages)},
          {"sampleName", r.sampleName},
          {"operatorName", r.operatorName},
          {"titrationTemperature", r.temperature},
          {"weight", r.weight},
          {"amountMl", FloatJson(r.amountMl)},
          {"amountMmol", FloatJson(r.amountMmol)},
          {"stdPeakArea", r.stdPeakArea},
          {"stdPeakVolume", FloatJson(r.stdPeakVolume)},
          {"pulseCount", r.pulseCount},
          {"residualArea", r.residualArea},
          {"residualVolume", FloatJson(r.residualVolume)},
          {"adsorbedVolume", FloatJson(r.adsorbedVolume)},
          {"atomicMass", r.atomicMass},
          {"crossSection", r.crossSection},
          {"massFraction", r.massFraction},
          {"stoichiometry", r.stoichiometry},
          {"dispersion", FloatJson(r.dispersion)},
          {"surfaceArea", FloatJson(r.surfaceArea)}};
}

FileInspection ReportKindInfo<ReportKind::Pulse>::Inspect(QByteArrayView bytes) {
  return InspectReadable<ReportKind::Pulse>(bytes);
}

// The two curves stay separate arrays paired by index: temperature i belongs to voltage i.
QJsonObject ReportKindInfo<ReportKind::Heat>::Json(const File& r) {
  return {{"voltage", IntArrayJson(r.voltages)}, {"temperature", FloatArrayJson(r.temperatures)},
          {"stdPeakArea", r.stdPeakArea},        {"peakArea", r.peakArea},
          {"amount", FloatJson(r.amount)},       {"marks", MarksJson(r.marks)}};
}

FileInspection ReportKindInfo<ReportKind::Heat>::Inspect(QByteArrayView bytes) {
  return InspectReadable<ReportKind::Heat>(bytes);
}

QJsonObject ReportKindInfo<ReportKind::Desorption>::Json(const File& r) {
  return {{"voltage", IntArrayJson(r.voltages)},
          {"sampleName", r.sampleName},
          {"operatorName", r.operatorName},
          {"desorptionTemperature", r.temperature},
          {"weight", r.weight},
          {"amountMl", FloatJson(r.amountMl)},
          {"amountMmol", FloatJson(r.amountMmol)},
          {"stdPeakArea", r.stdPeakArea},
          {"stdPeakVolume", FloatJson(r.stdPeakVolume)},
          {"peakArea", r.peakArea},
          {"desorbedVolume", FloatJson(r.desorbedVolume)}};
}

FileInspection ReportKindInfo<ReportKind::Desorption>::Inspect(QByteArrayView bytes) {
  return InspectReadable<ReportKind::Desorption>(bytes);
}

QJsonObject ReportKindInfo<ReportKind::Concentration>::Json(const File& f) {
  return {{"curve", FloatArrayJson(f.curve)},
          {"sampleName", f.sampleName},
          {"operatorName", f.operatorName},
          {"area", f.area},
          {"amount", FloatJson(f.amount)},
          {"weight", f.weight},
          {"year", f.year},
          {"month", f.month},
          {"day", f.day},
          {"flow", f.flow},
          {"unitLabel", f.unitLabel}};
}

FileInspection ReportKindInfo<ReportKind::Concentration>::Inspect(QByteArrayView bytes) {
  return InspectReadable<ReportKind::Concentration>(bytes);
}

QJsonObject ReportKindInfo<ReportKind::Equation>::Json(const File& line) {
  return {{"k", FloatJson(line.k)}, {"b", FloatJson(line.b)}};
}

// Whole only when the file holds just its 8 bytes and both are numbers; a
// refused line shows no numbers.
FileInspection ReportKindInfo<ReportKind::Equation>::Inspect(QByteArrayView bytes) {
  EquationLine line;
  const bool decoded = Decode(bytes, line);
  FileInspection result;
  if (decoded) result.fields = Json(line);
  // Judges the size alone, so 8 bytes that do not hold two numbers pass this step.
  NoteInspectionDamage(result, EquationDamage(bytes.size()));
  // Comes after the size check, which sets complete itself. A line refused for its values thus
  // ends as incomplete with no "damage" entry.
  if (!decoded) result.complete = false;
  return result;
}

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// and is not the caller's to free.
const ReportKindEntry* FindReportKind(const QString& toolName) {
  for (const ReportKindEntry& entry : kReportKindEntries)
    if (toolName == QLatin1String(entry.toolName)) return &entry;
  return nullptr;
}

// "rept" or "REPT" gives pulse, heat and desorption, since the extension cannot tell these apart;
// ".rept" with its dot gives an empty list.
std::vector<const ReportKindEntry*> ReportKindsWithExtension(const QString& extension) {
  std::vector<const ReportKindEntry*> kinds;
  for (const ReportKindEntry& entry : kReportKindEntries)
    if (extension.compare(QLatin1String(entry.extension), Qt::CaseInsensitive) == 0)
      kinds.push_back(&entry);
  return kinds;
}
