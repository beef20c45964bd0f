#pragma once
// The JSON of every file the program writes, field by field, under the names
// the program's own structures give them. Numbers that are stored as 32-bit
// floats are written with the shortest digits that read back as the same
// float (0.44615385, not 0.4461538493633270); a value that is not a finite
// number is written as null, which JSON has in place of NaN and infinity.
//
// Threads: any; plain functions.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

class CKIVDoc;
struct ChartRanges;
struct ConcFile;
struct DesorptionReportFile;
struct EquationLine;
struct HeatReportFile;
struct PulseReportFile;

QJsonValue FloatJson(float value);
// The characters that JsonLine writes for FloatJson(value) in an array,
// written at `at` (room for 32); returns the end. For the long arrays that
// are written as they are read, without a QJsonValue per number.
char* FormatJsonFloat(char* at, float value);
QJsonValue OptionalFloatJson(const std::optional<float>& value);

// "samples", "voltage", "temperature".
QJsonObject SeriesJson(const CKIVDoc& doc);
// "points", "x", "y".
QJsonObject CalibrationJson(const CKIVDoc& doc);
QJsonObject SettingsJson(const CKIVDoc& doc, const ChartRanges& ranges);
// "steps": each {"code", "type", ...the step's record}.
QJsonObject TemplateJson(const CKIVDoc& doc);
QJsonObject HeatReportJson(const HeatReportFile& report);
QJsonObject PulseReportJson(const PulseReportFile& report);
QJsonObject DesorptionReportJson(const DesorptionReportFile& report);
QJsonObject ConcJson(const ConcFile& file);
QJsonObject EquationJson(const EquationLine& line);

// Compact, one line, ending in a line feed.
QByteArray JsonLine(const QJsonObject& object);
