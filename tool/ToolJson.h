#pragma once
// The JSON of the files the program writes that are no report files (those
// are their kinds' entries, ReportKinds.h), field by field, under the names
// the program's own structures give them, with the numbers of FieldJson.h.
//
// Threads: any; plain functions.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "FieldJson.h"
#include "UaeStepTypes.h"

class CKIVDoc;
struct ChartRanges;

// "samples", "voltage", "temperature".
QJsonObject SeriesJson(const CKIVDoc& doc);
// "points", "x", "y".
QJsonObject CalibrationJson(const CKIVDoc& doc);
QJsonObject SettingsJson(const CKIVDoc& doc, const ChartRanges& ranges);
// "steps": each {"code", "type", ...the step's record}.
QJsonObject TemplateJson(const CKIVDoc& doc);
// A step type's name there: "gas-path", "heating", "wait", "zeroing",
// "pulse", "loop".
const char* StepTypeName(UaeStepType type);

// Compact, one line, ending in a line feed.
QByteArray JsonLine(const QJsonObject& object);
