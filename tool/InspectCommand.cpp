#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "BinaryReader.h"
#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "ReportKinds.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolHelp.h"
#include "ToolInput.h"
#include "ToolJson.h"
#include "UaeTemplate.h"

namespace {

const QString kCommand = QStringLiteral("inspect");

const char kHelpHead[] =
    "usage: kiv7000-tool inspect FILE [--as KIND]\n"
    "Prints the kind and every field of a file the program writes, as JSON:\n"
    "  {\"kind\": KIND, \"complete\": true|false, ...fields}\n";
const char kHelpTail[] =
    "A whole template also says whether it is \"valid\" (every value within the limits\n"
    "the program checks it against) and, when it is not, the \"reason\".\n"
    "A damaged file (cut short, with bytes left over, or of another kind) also says\n"
    "what was wrong: \"damage\": cut-short|count-beyond-end|negative-count|trailing-bytes.\n"
    "Data and calibration files count values that are no numbers (NaN, infinity):\n"
    "\"nonFiniteTemperatures\", \"nonFinitePoints\".\n"
    "Without --as the kind follows the name as the program's Open does.\n"
    "Exit: 0 read whole, 1 cannot be read, 2 usage, 3 damaged (what could be read).\n";

using Inspection = FileInspection;

// A reader of one kind: false when the file cannot be read at all.
using Reader = std::function<bool(const QString& path, Inspection& result)>;

bool ReadBytes(const QString& path, QByteArray& bytes) {
  return BinaryReader::LoadFile(path, bytes);
}

const QString kDataKind = QStringLiteral("data");

// The values of one series of the file, comma-separated, a block at a time.
template <typename Format>
bool PutSeries(DataFileReader& reader, ToolStream& json, Format format) {
  const SampleSource samples = ReaderSamples(reader);
  return ForEachRow(SampleRows{0, reader.Count() - 1, 1}, samples,
                    [&](std::int64_t i, std::int32_t volt, float temperature) {
                      char* at = json.At();
                      if (i > 0) *at++ = ',';
                      json.Advance(format(at, volt, temperature));
                    });
}

// A data file may hold weeks of samples, so its JSON is written as the file
// is read, in the order and with the characters JsonLine gives the object
// {kind, complete, nonFiniteTemperatures, samples, temperature, voltage}.
// A NaN or infinite temperature does not make the file damaged (its layout
// is whole), but it is counted, as the program's Open tells of it.
int InspectData(const QString& path, ToolOutput& out) {
  DataFileReader reader;
  bool complete = true;
  if (const int status = OpenDataFile(path, reader, complete, out); status != kExitOk)
    return status;
  std::int64_t nonFinite = 0;
  const bool counted =
      ForEachRow(SampleRows{0, reader.Count() - 1, 1}, ReaderSamples(reader),
                 [&](std::int64_t, std::int32_t, float t) { nonFinite += !std::isfinite(t); });
  if (!counted) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  ToolStream json(out);
  json.Put(complete ? "{\"complete\":true" : "{\"complete\":false");
  json.Put(",\"kind\":\"data\",\"nonFiniteTemperatures\":");
  json.Advance(std::to_chars(json.At(), json.At() + ToolStream::kRoom, nonFinite).ptr);
  json.Put(",\"samples\":");
  json.Advance(std::to_chars(json.At(), json.At() + ToolStream::kRoom, reader.Count()).ptr);
  json.Put(",\"temperature\":[");
  const bool temperatures = PutSeries(
      reader, json, [](char* at, std::int32_t, float t) { return FormatJsonFloat(at, t); });
  json.Put("],\"voltage\":[");
  const bool voltages = PutSeries(reader, json, [](char* at, std::int32_t v, float) {
    return std::to_chars(at, at + ToolStream::kRoom, v).ptr;
  });
  json.Put("]}\n");
  json.Flush();
  if (!temperatures || !voltages) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  return DoneStatus(complete);
}

bool InspectCalibration(const QString& path, Inspection& result) {
  CKIVDoc doc;
  const LoadResult load = LoadCalibration(doc, path);
  result.complete = !load.damaged;
  result.fields = CalibrationJson(doc);
  result.fields["nonFinitePoints"] = load.nonFinite;
  return load.opened;
}

bool InspectSettings(const QString& path, Inspection& result) {
  CKIVDoc doc;
  ChartRanges ranges;
  const SettingsReadResult read = ReadSettingsFileAt(path, doc, ranges);
  result.complete = read.complete;
  result.fields = SettingsJson(doc, ranges);
  return read.opened;
}

// The program refuses a template that is not whole, so a damaged one shows
// no steps. A whole one is valid when every value lies within the limits
// the program checks it against when it opens it.
bool InspectTemplate(const QString& path, Inspection& result) {
  QByteArray bytes;
  if (!ReadBytes(path, bytes)) return false;
  CKIVDoc doc;
  result.complete = LoadUaeTemplate(doc, path, false);
  result.fields = TemplateJson(doc);
  if (!result.complete) return true;
  const QString outside = UaeProgramOutsideLimits(doc);
  result.fields[QStringLiteral("valid")] = outside.isEmpty();
  if (!outside.isEmpty()) result.fields[QStringLiteral("reason")] = outside;
  return true;
}

// The report kinds are read by their entry (ReportKinds.h).
Reader ReportReader(const ReportKindEntry& kind) {
  return [&kind](const QString& path, Inspection& result) {
    QByteArray bytes;
    if (!ReadBytes(path, bytes)) return false;
    result = kind.inspect(bytes);
    return true;
  };
}

// The kinds that are no report files, each with its line in the usage and
// what in a name stands for it: the extension, or the character the
// program's Open goes by (FileKindOf).
struct OtherKind {
  const char* name;
  const char* help;
  const char* extension;  // null: the name's character decides
  FileKind fileKind;
  Reader reader;  // null for the data file, which is written as it is read
};

const std::vector<OtherKind>& OtherKinds() {
  static const std::vector<OtherKind> kinds{
      {"data", "data (.dat)", nullptr, FileKind::Data, nullptr},
      {"calibration", "calibration (.rat)", nullptr, FileKind::Calibration, InspectCalibration},
      {"settings", "settings (setInfo.ssi)", "ssi", FileKind::Other, InspectSettings},
      {"template", "template (.uae)", "uae", FileKind::Other, InspectTemplate},
  };
  return kinds;
}

const std::map<QString, Reader>& Readers() {
  static const std::map<QString, Reader> readers = [] {
    std::map<QString, Reader> all;
    for (const OtherKind& kind : OtherKinds())
      if (kind.reader) all.emplace(QString::fromLatin1(kind.name), kind.reader);
    for (const ReportKindEntry& kind : kReportKindEntries)
      all.emplace(QString::fromLatin1(kind.toolName), ReportReader(kind));
    return all;
  }();
  return readers;
}

QStringList ToolNames(const std::vector<const ReportKindEntry*>& kinds) {
  QStringList names;
  for (const ReportKindEntry* kind : kinds) names.append(QString::fromLatin1(kind->toolName));
  return names;
}

// "KIND: data (.dat), ... equation (.eqt).": the report kinds that share an
// extension are named together, and need --as.
QByteArray Help() {
  QStringList items;
  for (const OtherKind& kind : OtherKinds()) items.append(QString::fromLatin1(kind.help));
  for (std::size_t i = 0; i < kReportKindCount;) {
    const auto sharing =
        ReportKindsWithExtension(QString::fromLatin1(kReportKindEntries[i].extension));
    items.append(QStringLiteral("%1 (.%2%3)")
                     .arg(ToolNames(sharing).join(QStringLiteral(", ")),
                          QString::fromLatin1(kReportKindEntries[i].extension),
                          sharing.size() > 1 ? QStringLiteral(", --as required") : QString()));
    i += sharing.size();
  }
  return kHelpHead + FilledList(QStringLiteral("KIND: "), QStringLiteral("      "), items, 80) +
         kHelpTail;
}

// The kind a name stands for; empty with the reason when it says none.
QString KindOfName(const QString& path, QString& why) {
  const QString name = QFileInfo(path).fileName();
  const QString suffix = QFileInfo(path).suffix().toLower();
  const auto reports = ReportKindsWithExtension(suffix);
  if (reports.size() == 1) return QString::fromLatin1(reports.front()->toolName);
  if (reports.size() > 1) {
    why =
        QStringLiteral("a .%1 file needs --as %2")
            .arg(QString::fromLatin1(reports.front()->extension), Alternatives(ToolNames(reports)));
    return {};
  }
  for (const OtherKind& kind : OtherKinds())
    if (kind.extension && suffix == QLatin1String(kind.extension))
      return QString::fromLatin1(kind.name);
  const FileKind fileKind = FileKindOf(name);
  for (const OtherKind& kind : OtherKinds())
    if (!kind.extension && kind.fileKind == fileKind) return QString::fromLatin1(kind.name);
  why = QStringLiteral("cannot tell the kind of %1; give --as KIND").arg(name);
  return {};
}

}  // namespace

int RunInspect(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(args, {QStringLiteral("--as")});
  if (parsed.Help()) {
    out.out = Help();
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  if (parsed.Positional().size() != 1)
    return UsageError(out, kCommand, QStringLiteral("give one FILE"));
  const QString path = parsed.Positional().front();
  QString why;
  const auto as = parsed.Value(QStringLiteral("--as"));
  const QString kind = as ? *as : KindOfName(path, why);
  if (!as && kind.isEmpty()) return UsageError(out, kCommand, why);
  if (kind == kDataKind) return InspectData(path, out);
  const auto reader = Readers().find(kind);
  if (reader == Readers().end())
    return UsageError(out, kCommand, QStringLiteral("unknown kind %1").arg(kind));
  Inspection result;
  if (!reader->second(path, result))
    return FileError(out, QStringLiteral("cannot read %1").arg(path));
  QJsonObject json{{"kind", kind}, {"complete", result.complete}};
  for (auto it = result.fields.begin(); it != result.fields.end(); ++it)
    json[it.key()] = it.value();
  out.out = JsonLine(json);
  return DoneStatus(result.complete);
}
