#pragma once
// The summary of an analyze run: one row per data file, a value column and
// an error column per result ("D", "D_err", ..., "peak1_area",
// "peak1_area_err", ...), as CSV (UTF-8, comma, a header row) or as an .xlsx
// workbook. Both are written through a temporary and rename.
//
// Threads: any; one summary per thread.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct SummaryTable {
  QStringList columns;
  std::vector<std::vector<QJsonValue>> rows;  // null: an empty cell
};

// The rows from the files' JSON lines (AnalyzeJson.h), in their order; the
// peak columns run to the most peaks any file has, the pulse columns are
// there when any file has pulse results.
SummaryTable SummaryOf(const std::vector<QJsonObject>& analyses);

enum class SummaryFormat { Csv, Xlsx };
// By the name's ending (any case): ".csv" or ".xlsx"; nothing for another.
std::optional<SummaryFormat> SummaryFormatOf(const QString& path);

QByteArray SummaryCsv(const SummaryTable& table);
// False with the folder as it was when the file cannot be written.
bool WriteSummary(const SummaryTable& table, SummaryFormat format, const QString& path);
