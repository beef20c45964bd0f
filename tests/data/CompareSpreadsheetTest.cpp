/*
 * Exports comparison curves to .xlsx workbooks and reads them back with an independent parser, so
 * the checks rest on the stored XML and not on the writer's own view of it. ThreeCurves builds a
 * document with predictable values, WriteCompareSpreadsheet saves it, and ReadBack runs the
 * embedded Python script and turns its output into a Sheet. Other tests cover failed writes, how a
 * chosen file name maps to a kind and path, and the English headers. The workbook tests need
 * python3 on the search path.
 */
#include "CompareSpreadsheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "CCompareDoc.h"
#include "EnglishLanguage.h"
#include "QStringPrinter.h"
#include "SafeFileWriter.h"

namespace {

// Opens the workbook as any reader does, as a zip of XML parts, and prints
// the sheet's name, then one line per cell: reference, type, value. Python's
// standard library is the reader, so the test needs no spreadsheet package.
const char* const kReader = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
book = ET.fromstring(z.read('xl/workbook.xml'))
sheets = book.findall('m:sheets/m:sheet', ns)
print(len(sheets), sheets[0].get('name'))
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
for c in sheet.iter('{%s}c' % ns['m']):
    t = c.get('t', 'n')
    if t == 's':
        print(c.get('r'), 's', shared[int(c.find('m:v', ns).text)])
    elif t == 'inlineStr':
        print(c.get('r'), 's', ''.join(x.text or '' for x in c.iter('{%s}t' % ns['m'])))
    else:
        v = c.find('m:v', ns)
        print(c.get('r'), t, '' if v is None else v.text)
)";

// What ReadBack found. Numbers are kept as the text in the XML, so a comparison also catches extra
// decimals that a conversion to double would hide. A sheet count of 0 means the workbook could not
// be read.
struct Sheet {
  int sheets = 0;
  QString name;
  QMap<QString, QString> cells;    // "B3" -> text as stored
  QMap<QString, QString> numbers;  // the cells stored as numbers
  int lastRow = 0;
};

// Skips the column letters, however many there are: "B3" gives 3 and "AA12" gives 12.
int RowOf(const QString& ref) {
  int i = 0;
  while (i < ref.size() && ref[i].isLetter()) ++i;
  return ref.mid(i).toInt();
}

Sheet ReadBack(const QString& path) {
  QProcess python;
  // The arguments are passed as a list without a shell, so spaces and Chinese characters in the
  // path need no quoting. After -c, the path is sys.argv[1] in the script.
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
  Sheet sheet;
  // A missing interpreter, a timeout and a script error all end here with an empty Sheet. Callers
  // must therefore check the sheet count or name before they draw anything from cells being
  // absent.
  if (!python.waitForFinished(30000) || python.exitCode() != 0) return sheet;
  const QStringList lines =
      QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return sheet;
  const QStringList head = lines[0].split(' ');
  sheet.sheets = head.value(0).toInt();
  sheet.name = head.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList parts = lines[i].split(' ');
    // Values may contain spaces, as in "Voltage 1 (uv)", so everything after the reference and the
    // type is joined again.
    const QString value = parts.mid(2).join(' ');
    sheet.cells[parts[0]] = value;
    if (parts[1] == "n") sheet.numbers[parts[0]] = value;
    sheet.lastRow = std::max(sheet.lastRow, RowOf(parts[0]));
  }
  return sheet;
}

// Curve k has n samples: signal 1000k + i µV, temperature 100k + i + 0.26 ℃.
CCompareDoc ThreeCurves(std::initializer_list<int> lengths) {
  CCompareDoc doc;
  int k = 1;
  for (int n : lengths) {
    std::vector<std::int32_t> volt;
    std::vector<float> temp;
    for (int i = 0; i < n; ++i) {
      volt.push_back(1000 * k - i);
      temp.push_back(static_cast<float>(100 * k + i) + 0.26f);
    }
    // The four lists are parallel and indexed by curve, so each pass has to add one entry to every
    // one of them.
    doc.m_curveVolt.push_back(volt);
    doc.m_curveTemp.push_back(temp);
    doc.m_curveName.push_back(QStringLiteral("曲线%1").arg(k));
    doc.m_curveColor.push_back(0xFF0000);
    ++k;
  }
  return doc;
}

// The curves lie side by side, two columns each, and the longest one sets the number of rows.
// Sample i stands in row i + 2, below the header.
TEST(CompareSpreadsheetTest, CurvesOfTenTwentyAndFifteenSamplesGiveTwentyNumericRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CCompareDoc doc = ThreeCurves({10, 20, 15});
  const QString path = dir.filePath(QStringLiteral("比较.xlsx"));
  ASSERT_TRUE(WriteCompareSpreadsheet(doc, path));

  const Sheet sheet = ReadBack(path);
  ASSERT_EQ(sheet.sheets, 1) << "python3 could not read the workbook";
  EXPECT_EQ(sheet.name, "DSO_DX");
  const char* header[] = {"电压1（uv）", "温度1（℃）",  "电压2（uv）",
                          "温度2（℃）",  "电压3（uv）", "温度3（℃）"};
  for (int c = 0; c < 6; ++c) {
    const QString ref = QString(QChar('A' + c)) + "1";
    EXPECT_EQ(sheet.cells.value(ref), QString::fromUtf8(header[c])) << c;
  }
  EXPECT_EQ(sheet.lastRow, 21);  // the header and 20 rows
  // Numbers, the temperature to one decimal: 100 + 0.26 is 100.3.
  EXPECT_EQ(sheet.numbers.value("A2"), "1000");
  EXPECT_EQ(sheet.numbers.value("B2"), "100.3");
  // Row 11 holds sample 9 of curve 1: the signal falls by one per sample, 1000 - 9 = 991, and the
  // temperature is 100 + 9 + 0.26, rounded to 109.3.
  EXPECT_EQ(sheet.numbers.value("A11"), "991");
  EXPECT_EQ(sheet.numbers.value("B11"), "109.3");
  EXPECT_EQ(sheet.numbers.value("C21"), "1981");
  EXPECT_EQ(sheet.numbers.value("D21"), "219.3");
  EXPECT_EQ(sheet.numbers.value("F16"), "314.3");
  // Curve 1 ends after its 10th row, curve 3 after its 15th.
  for (int row = 12; row <= 21; ++row) {
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("A%1").arg(row))) << row;
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("B%1").arg(row))) << row;
    EXPECT_TRUE(sheet.cells.contains(QStringLiteral("C%1").arg(row))) << row;
    EXPECT_EQ(sheet.cells.contains(QStringLiteral("E%1").arg(row)), row <= 16) << row;
  }
  // Six headers and 90 values make 96 cells. An exact total shows that a finished curve leaves its
  // cells out instead of filling them with blanks or zeros.
  EXPECT_EQ(sheet.cells.size(), 6 + 2 * (10 + 20 + 15));
}

TEST(CompareSpreadsheetTest, ExportStepSkipsSamplesBetweenRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CCompareDoc doc = ThreeCurves({10, 20, 15});
  // The step is the number of samples skipped, so the stride is one more, 5. Curve 2 with 20
  // samples is the longest and gives four rows below the header, which makes row 5 the last.
  doc.m_exportStep = 4;  // samples 0, 5, 10, 15
  const QString path = dir.filePath(QStringLiteral("step.xlsx"));
  ASSERT_TRUE(WriteCompareSpreadsheet(doc, path));
  const Sheet sheet = ReadBack(path);
  EXPECT_EQ(sheet.lastRow, 5);
  EXPECT_EQ(sheet.numbers.value("A3"), "995");   // curve 1, sample 5
  EXPECT_EQ(sheet.numbers.value("C5"), "1985");  // curve 2, sample 15
  EXPECT_FALSE(sheet.cells.contains("A4"));      // curve 1 has no sample 10
  EXPECT_FALSE(sheet.cells.contains("E5"));      // curve 3 has no sample 15
  // Row 4 is the third one written, sample 10 of curve 3: 300 + 10 + 0.26, rounded to 310.3.
  EXPECT_EQ(sheet.numbers.value("F4"), "310.3");
}

TEST(CompareSpreadsheetTest, WithoutCurvesTheSheetIsEmpty) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
  ASSERT_TRUE(WriteCompareSpreadsheet(CCompareDoc{}, path));
  const Sheet sheet = ReadBack(path);
  // A failed read would give no cells either; the name proves that a workbook was really opened.
  EXPECT_EQ(sheet.name, "DSO_DX");
  EXPECT_TRUE(sheet.cells.isEmpty());
}

TEST(CompareSpreadsheetTest, FailureLeavesNothingAndKeepsAnEarlierFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CCompareDoc doc = ThreeCurves({10, 20, 15});
  // A folder that does not exist, and a folder where the file should be.
  EXPECT_FALSE(WriteCompareSpreadsheet(doc, dir.filePath(QStringLiteral("无此目录/a.xlsx"))));
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.xlsx"));
  EXPECT_FALSE(WriteCompareSpreadsheet(doc, dir.filePath("taken.xlsx")));
  // Only files are listed, so the folder made above does not count, while a hidden temporary file
  // left by a failed write would.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // More rows than a sheet holds: refused, not cut off, and the earlier
  // file stays as it was.
  const QString earlier = dir.filePath("earlier.xlsx");
  ASSERT_TRUE(WriteCompareSpreadsheet(doc, earlier));
  QFile file(earlier);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The whole content is compared later, because a rewritten workbook could have the same size or
  // cells and still not be the untouched file.
  const QByteArray before = file.readAll();
  file.close();
  CCompareDoc huge;
  // With the header this needs 1048577 rows, one more than the 1048576 an .xlsx sheet can hold, so
  // it tests the exact edge.
  huge.m_curveVolt.emplace_back(1048576, 1);
  huge.m_curveTemp.emplace_back(1048576, 20.0f);
  EXPECT_FALSE(WriteCompareSpreadsheet(huge, earlier));
  // Read straight after the failed call, before another write can replace the error. The 1048576
  // here is both the sheet's limit and the sample count of the curve.
  EXPECT_EQ(LastWriteError(), (WriteError{WriteError::Cause::SheetRowLimit, 1048576}));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.xlsx"});
}

// An old or absent extension is corrected in the path and the user's letter case is kept, so
// ".XLS" becomes ".XLSX". A name of an unsupported kind yields an empty path, leaving the caller
// nothing to write to.
TEST(CompareSpreadsheetTest, TheChosenNameDecidesWhatIsWrittenAndWhere) {
  struct Case {
    const char* chosen;
    FileKind kind;
    const char* path;
  };
  const Case cases[] = {
      {"/d/compare.xlsx", FileKind::Spreadsheet, "/d/compare.xlsx"},
      {"/d/compare.XLSX", FileKind::Spreadsheet, "/d/compare.XLSX"},
      // .xlsx content under ".xls" would be refused by a spreadsheet program.
      {"/d/compare.xls", FileKind::Spreadsheet, "/d/compare.xlsx"},
      {"/d/compare.XLS", FileKind::Spreadsheet, "/d/compare.XLSX"},
      {"/d/results", FileKind::Spreadsheet, "/d/results.xlsx"},
      {"/d/compare.pdf", FileKind::Pdf, "/d/compare.pdf"},
      {"/d/compare.txt", FileKind::Other, ""},
      {"", FileKind::Other, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const CompareSaveChoice choice = CompareSaveChoiceFor(QString::fromUtf8(c.chosen));
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.path, QString::fromUtf8(c.path));
  }
  // The dialog offers what is written.
  EXPECT_EQ(kCompareDefaultExtension, "xlsx");
  EXPECT_TRUE(CompareSaveFilter().startsWith(QStringLiteral("表格文件(*.xlsx)|*.xlsx|")));
  // The proposed name with the default extension must itself lead to a spreadsheet, or accepting
  // the dialog unchanged would be refused.
  EXPECT_EQ(CompareSaveChoiceFor(kCompareProposedName + "." + kCompareDefaultExtension).kind,
            FileKind::Spreadsheet);
}

// In English the headers are English and the sheet is the Chinese one's:
// the same name, cells and numbers.
TEST(CompareSpreadsheetTest, AnEnglishSheetHasEnglishHeadersAndTheSameCells) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CCompareDoc doc = ThreeCurves({3, 5});
  ASSERT_TRUE(WriteCompareSpreadsheet(doc, dir.filePath(QStringLiteral("zh.xlsx"))));
  {
    // The block limits how long English is in force: the Chinese workbook is written before it and
    // both are read back after it.
    ScopedEnglish inEnglish;
    ASSERT_TRUE(WriteCompareSpreadsheet(doc, dir.filePath(QStringLiteral("en.xlsx"))));
    EXPECT_TRUE(CompareSaveFilter().startsWith(QStringLiteral("Spreadsheet (*.xlsx)|*.xlsx|")));
  }
  const Sheet chinese = ReadBack(dir.filePath(QStringLiteral("zh.xlsx")));
  const Sheet english = ReadBack(dir.filePath(QStringLiteral("en.xlsx")));
  // Without this, two failed reads would compare as equal and the checks below would pass on
  // nothing.
  ASSERT_EQ(english.sheets, 1) << "python3 could not read the workbook";
  EXPECT_EQ(english.name, chinese.name);
  EXPECT_EQ(english.numbers, chinese.numbers);
  // QMap returns its keys sorted, so equal lists mean the same cells are filled; the header texts
  // themselves may differ.
  EXPECT_EQ(english.cells.keys(), chinese.cells.keys());
  const char* header[] = {"Voltage 1 (uv)", "Temperature 1 (℃)", "Voltage 2 (uv)",
                          "Temperature 2 (℃)"};
  for (int c = 0; c < 4; ++c) {
    const QString ref = QString(QChar('A' + c)) + "1";
    EXPECT_EQ(english.cells.value(ref), QString::fromUtf8(header[c])) << c;
  }
}

}  // namespace
