#include "CompareSpreadsheet.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "CCompareDoc.h"
#include "SafeFileWriter.h"
#include "TextExports.h"
#include "ZipParts.h"

namespace {

// The same in every language: a name, not a caption.
constexpr char kSheetName[] = "DSO_DX";
// The sheet's own limit, header row included.
constexpr std::int64_t kMaxSheetRows = LXW_ROW_MAX;

std::int64_t StepOf(const CCompareDoc& doc) {
  return std::max<std::int64_t>(doc.m_exportStep, 0) + 1;
}

std::size_t LongestCurve(const CCompareDoc& doc) {
  std::size_t longest = 0;
  for (std::size_t k = 0; k < doc.m_curveVolt.size(); ++k)
    longest =
        std::max(longest, std::min(doc.m_curveVolt[k].size(),
                                   k < doc.m_curveTemp.size() ? doc.m_curveTemp[k].size() : 0));
  return longest;
}

bool WriteHeader(lxw_worksheet* sheet, int curves) {
  for (int k = 0; k < curves; ++k) {
    const QByteArray volt =
        QCoreApplication::translate("CompareSpreadsheet", "电压%1（uv）").arg(k + 1).toUtf8();
    const QByteArray temp =
        QCoreApplication::translate("CompareSpreadsheet", "温度%1（℃）").arg(k + 1).toUtf8();
    if (worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(2 * k), volt.constData(),
                               nullptr) != LXW_NO_ERROR ||
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(2 * k + 1), temp.constData(),
                               nullptr) != LXW_NO_ERROR)
      return false;
  }
  return true;
}

// The temperature as "%.1f" shows it, so that the sheet holds what the
// other exports print. A value that is no number leaves its cell empty.
bool WriteSample(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, std::int32_t volt,
                 float temp) {
  if (worksheet_write_number(sheet, row, col, volt, nullptr) != LXW_NO_ERROR) return false;
  if (!std::isfinite(temp)) return true;
  const double rounded = RoundedToTenths(temp);
  return worksheet_write_number(sheet, row, col + 1, rounded, nullptr) == LXW_NO_ERROR;
}

bool WriteRows(lxw_worksheet* sheet, const CCompareDoc& doc, int curves) {
  const std::size_t longest = LongestCurve(doc);
  const std::int64_t step = StepOf(doc);
  std::int64_t row = 1;
  for (std::int64_t r = 0; r < static_cast<std::int64_t>(longest); r += step, ++row) {
    for (int k = 0; k < curves; ++k) {
      const auto& volt = doc.m_curveVolt[k];
      const auto& temp = doc.m_curveTemp[k];
      if (static_cast<std::size_t>(r) >= std::min(volt.size(), temp.size())) continue;
      if (!WriteSample(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(2 * k), volt[r],
                       temp[r]))
        return false;
    }
  }
  return true;
}

int CurveCount(const CCompareDoc& doc) {
  return static_cast<int>(std::min(doc.m_curveVolt.size(), doc.m_curveTemp.size()));
}

// A sheet cut off at its last row or column would pass for the whole.
bool FitsOnOneSheet(const CCompareDoc& doc) {
  const auto longest = static_cast<std::int64_t>(LongestCurve(doc));
  const std::int64_t rows = (longest + StepOf(doc) - 1) / StepOf(doc);
  return rows + 1 <= kMaxSheetRows && 2LL * CurveCount(doc) <= LXW_COL_MAX;
}

// The name of the first element, after the declaration and any comments;
// nothing while the bytes so far do not settle it (more may follow).
std::optional<QByteArray> SettledRootName(const QByteArray& xml) {
  qsizetype at = xml.indexOf('<');
  while (at >= 0 && at + 1 < xml.size() && (xml[at + 1] == '?' || xml[at + 1] == '!'))
    at = xml.indexOf('<', at + 1);
  if (at < 0 || at + 1 >= xml.size()) return std::nullopt;
  qsizetype end = at + 1;
  while (end < xml.size() && !QByteArrayView(" \t\r\n/>").contains(xml[end])) ++end;
  if (end >= xml.size()) return std::nullopt;
  return xml.mid(at + 1, end - at - 1);
}

// The same on the whole part.
QByteArray RootName(const QByteArray& xml) {
  if (auto name = SettledRootName(xml)) return *name;
  qsizetype at = xml.indexOf('<');
  while (at >= 0 && at + 1 < xml.size() && (xml[at + 1] == '?' || xml[at + 1] == '!'))
    at = xml.indexOf('<', at + 1);
  return at < 0 ? QByteArray() : xml.mid(at + 1);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether an XML part closes its root element, seen a chunk at a time: the
// root's name from its first bytes, and the bytes before any blanks at its
// end, which must be the closing tag. Only the head until the name is
// settled and a short tail are kept.
class RootCloseCheck {
 public:
  void Add(QByteArrayView chunk) {
    if (!m_name) {
      m_head += chunk;
      m_name = SettledRootName(m_head);
      if (m_name) Keep(m_head);
      return;
    }
    Keep(chunk);
  }
  bool Closes() const {
    const QByteArray name = m_name ? *m_name : RootName(m_head);
    const QByteArray& tail = m_name ? m_tail : m_head;
    return !name.isEmpty() && tail.trimmed().endsWith("</" + name + '>');
  }

 private:
  // m_tail: the last bytes up to the last one that is no blank, at least
  // the closing tag's length; m_window: the last bytes of all.
  void Keep(QByteArrayView chunk) {
    const qsizetype room = m_name->size() + 3;
    qsizetype last = chunk.size() - 1;
    while (last >= 0 && IsBlank(chunk[last])) --last;
    if (last >= 0) m_tail = Joined(m_window, chunk.first(last + 1), room);
    m_window = Joined(m_window, chunk, room);
  }
  // The last size bytes of before followed by after.
  static QByteArray Joined(const QByteArray& before, QByteArrayView after, qsizetype size) {
    const QByteArrayView end = after.last(std::min(size, after.size()));
    return (before + end.toByteArray()).right(size);
  }

  QByteArray m_head;
  std::optional<QByteArray> m_name;
  QByteArray m_window;
  QByteArray m_tail;
};

bool IsXmlPart(const QString& name) {
  return name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
}

}  // namespace

bool IsWholeWorkbook(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  int parts = 0;
  bool closed = true;
  std::optional<RootCloseCheck> check;
  const auto finishPart = [&] {
    if (check && !check->Closes()) closed = false;
    check.reset();
  };
  const bool whole = ScanZipParts(
      file,
      [&](const QString& name) {
        finishPart();
        ++parts;
        if (IsXmlPart(name)) check.emplace();
      },
      [&](QByteArrayView chunk) {
        if (check) check->Add(chunk);
      });
  finishPart();
  return whole && parts > 0 && closed;
}

namespace {

bool WriteWorkbook(const CCompareDoc& doc, const QString& path) {
  const int curves = CurveCount(doc);
  const QByteArray file = QFile::encodeName(path);
  // Rows go out as they are written, so a long curve needs little memory.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.constData(), &options);
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
  const bool written = sheet && WriteHeader(sheet, curves) && WriteRows(sheet, doc, curves);
  // Closing writes the file and frees the workbook in every case.
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  if (!written || !closed) return false;
  // Not whole although every call succeeded: its writes were cut short.
  if (IsWholeWorkbook(path)) return true;
  SetLastWriteError({WriteError::Cause::Incomplete});
  return false;
}

}  // namespace

double RoundedToTenths(float value) {
  return std::nearbyint(static_cast<double>(value) * 10.0) / 10.0;
}

bool WriteCompareSpreadsheet(const CCompareDoc& doc, const QString& path) {
  if (!FitsOnOneSheet(doc)) {
    SetLastWriteError({WriteError::Cause::SheetRowLimit, kMaxSheetRows});
    return false;
  }
  return WriteFileSafelyByPath(
      path, [&](const QString& tempPath) { return WriteWorkbook(doc, tempPath); });
}

CompareSaveChoice CompareSaveChoiceFor(const QString& chosen) {
  if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
    return {FileKind::Spreadsheet, chosen};
  if (chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
    return {FileKind::Spreadsheet, chosen + (chosen.back().isUpper() ? u'X' : u'x')};
  switch (CompareFileKindOf(chosen)) {
    case FileKind::Pdf:
      return {FileKind::Pdf, chosen};
    case FileKind::Spreadsheet:
      return {FileKind::Spreadsheet, chosen + QStringLiteral(".xlsx")};
    default:
      return {};
  }
}
