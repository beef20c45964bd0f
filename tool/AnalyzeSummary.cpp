/*
 * Lays the JSON objects of many analysed files out as one table and writes it as CSV or as an xlsx
 * workbook. SummaryOf goes through the objects twice, first to find the largest number of peaks
 * and whether pulse results occur, then to fill the rows. Columns and Row walk the same key lists
 * in the same order, which is what keeps a value under its heading. WriteSummary then picks the
 * path: CSV text is built whole in memory, while a workbook is written by libxlsxwriter to a
 * temporary path.
 */
#include "AnalyzeSummary.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QJsonArray>
#include <algorithm>
#include <charconv>

#include "CompareSpreadsheet.h"
#include "SafeFileWriter.h"

namespace {

constexpr char kSheetName[] = "summary";

// Headings and JSON keys at once. start_sample and end_sample lie one level down, in cut, and Row
// looks there first.
const char* const kFileColumns[] = {"file", "complete", "error", "start_sample", "end_sample",
                                    "x",    "r2",       "rchi2", "converged"};
const char* const kPulseResults[] = {"D", "S", "d", "q_mmol", "q_ml", "V_a"};
const char* const kPeakResults[] = {"center_s", "tm_C", "height", "fwhm_s", "area", "fraction"};

// Peaks are numbered from 1 in the headings: index 0 with area gives peak1_area.
QString PeakColumn(qsizetype peak, const char* name) {
  return QStringLiteral("peak%1_%2").arg(peak + 1).arg(QLatin1StringView(name));
}

QJsonValue Warnings(const QJsonObject& analysis) {
  if (!analysis.contains(QLatin1StringView("warnings"))) return QJsonValue(QJsonValue::Null);
  QStringList lines;
  for (const QJsonValue& warning : analysis["warnings"].toArray()) lines << warning.toString();
  return lines.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lines.join(u' '));
}

// Gives 9 file cells, 12 pulse cells if asked for, 13 per peak and 1 for the warnings: with pulse
// results and 2 peaks, 9 + 12 + 26 + 1 = 48. Columns has to yield the same number in the same
// order.
std::vector<QJsonValue> Row(const QJsonObject& analysis, bool pulse, qsizetype peaks) {
  std::vector<QJsonValue> row;
  const QJsonObject cut = analysis["cut"].toObject();
  for (const char* key : kFileColumns) {
    const QLatin1StringView name(key);
    const QJsonValue value = cut.contains(name) ? cut[name] : analysis[name];
    row.push_back(value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
  }
  const auto put = [&](const QJsonObject& from, const QString& key) {
    const QJsonValue value = from[key];
    row.push_back(value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
  };
  if (pulse) {
    for (const char* key : kPulseResults) {
      put(analysis, QString::fromLatin1(key));
      put(analysis, QString::fromLatin1(key) + QStringLiteral("_err"));
    }
  }
  const QJsonArray list = analysis["peaks"].toArray();
  for (qsizetype k = 0; k < peaks; ++k) {
    // A file with fewer peaks than the widest one gets an empty object here, and so 13 null cells
    // that keep the later columns in line.
    const QJsonObject peak = k < list.size() ? list[k].toObject() : QJsonObject();
    put(peak, QStringLiteral("model"));
    for (const char* key : kPeakResults) {
      put(peak, QString::fromLatin1(key));
      put(peak, QString::fromLatin1(key) + QStringLiteral("_err"));
    }
  }
  row.push_back(Warnings(analysis));
  return row;
}

QStringList Columns(bool pulse, qsizetype peaks) {
  QStringList columns;
  for (const char* key : kFileColumns) columns << QString::fromLatin1(key);
  if (pulse) {
    for (const char* key : kPulseResults)
      columns << QString::fromLatin1(key) << QString::fromLatin1(key) + QStringLiteral("_err");
  }
  for (qsizetype k = 0; k < peaks; ++k) {
    columns << PeakColumn(k, "model");
    for (const char* key : kPeakResults)
      columns << PeakColumn(k, key) << PeakColumn(k, key) + QStringLiteral("_err");
  }
  columns << QStringLiteral("warnings");
  return columns;
}

QByteArray CsvCell(const QJsonValue& value) {
  if (value.isBool()) return value.toBool() ? "true" : "false";
  if (value.isDouble()) {
    char buffer[32];
    // Writes the shortest digits that read back as the same double, with a point whatever the
    // locale, since a decimal comma would split the cell.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble()).ptr;
    return QByteArray(buffer, end - buffer);
  }
  if (!value.isString()) return {};
  QByteArray text = value.toString().toUtf8();
  // Text without these characters goes out bare. Otherwise it is quoted and quotes inside are
  // doubled: a"b becomes "a""b".
  if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
    return text;
  text.replace("\"", "\"\"");
  return '"' + text + '"';
}

bool WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QJsonValue& value) {
  if (value.isBool())
    return worksheet_write_boolean(sheet, row, col, value.toBool(), nullptr) == LXW_NO_ERROR;
  if (value.isDouble())
    return worksheet_write_number(sheet, row, col, value.toDouble(), nullptr) == LXW_NO_ERROR;
  // Null cells are left blank, which counts as success.
  if (!value.isString()) return true;
  const QByteArray text = value.toString().toUtf8();
  return worksheet_write_string(sheet, row, col, text.constData(), nullptr) == LXW_NO_ERROR;
}

bool WriteSheet(lxw_worksheet* sheet, const SummaryTable& table) {
  for (qsizetype c = 0; c < table.columns.size(); ++c) {
    if (!WriteCell(sheet, 0, static_cast<lxw_col_t>(c), table.columns[c])) return false;
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
      if (!WriteCell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                     table.rows[r][c]))
        return false;
    }
  }
  return true;
}

bool WriteWorkbook(const SummaryTable& table, const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook_options options = {};
  // In this mode libxlsxwriter keeps just the current row in memory and cannot go back to an
  // earlier one, so WriteSheet has to fill the sheet row by row.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.constData(), &options);
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
  const bool written = sheet && WriteSheet(sheet, table);
  // Closing writes the file and frees the workbook in every case.
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  if (!written || !closed) return false;
  if (IsWholeWorkbook(path)) return true;
  SetLastWriteError({WriteError::Cause::Incomplete});
  return false;
}

bool FitsOnOneSheet(const SummaryTable& table) {
  // The 1 is the heading row: of the 1048576 rows a sheet has, 1048575 are left for files.
  if (static_cast<std::int64_t>(table.rows.size()) + 1 > LXW_ROW_MAX) {
    SetLastWriteError({WriteError::Cause::SheetRowLimit, LXW_ROW_MAX});
    return false;
  }
  if (table.columns.size() > LXW_COL_MAX) {
    SetLastWriteError(
        {WriteError::Cause::Described, 0, QStringLiteral("more than %1 columns").arg(LXW_COL_MAX)});
    return false;
  }
  return true;
}

}  // namespace

SummaryTable SummaryOf(const std::vector<QJsonObject>& analyses) {
  bool pulse = false;
  qsizetype peaks = 0;
  for (const QJsonObject& analysis : analyses) {
    // A failed file has neither D nor peaks and so adds no columns.
    pulse = pulse || analysis.contains(QLatin1StringView("D"));
    peaks = std::max(peaks, analysis["peaks"].toArray().size());
  }
  SummaryTable table;
  table.columns = Columns(pulse, peaks);
  for (const QJsonObject& analysis : analyses) table.rows.push_back(Row(analysis, pulse, peaks));
  return table;
}

std::optional<SummaryFormat> SummaryFormatOf(const QString& path) {
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) return SummaryFormat::Csv;
  if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) return SummaryFormat::Xlsx;
  return std::nullopt;
}

QByteArray SummaryCsv(const SummaryTable& table) {
  QByteArray csv;
  for (qsizetype c = 0; c < table.columns.size(); ++c)
    csv += (c ? "," : "") + CsvCell(table.columns[c]);
  csv += '\n';
  for (const std::vector<QJsonValue>& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) csv += (c ? "," : "") + CsvCell(row[c]);
    csv += '\n';
  }
  return csv;
}

bool WriteSummary(const SummaryTable& table, SummaryFormat format, const QString& path) {
  if (format == SummaryFormat::Csv) return WriteFileSafely(path, SummaryCsv(table));
  if (!FitsOnOneSheet(table)) return false;
  // libxlsxwriter opens its output by name, so it is given a temporary path, and WriteWorkbook
  // checks the finished file there before it reports success.
  return WriteFileSafelyByPath(
      path, [&](const QString& tempPath) { return WriteWorkbook(table, tempPath); });
}
