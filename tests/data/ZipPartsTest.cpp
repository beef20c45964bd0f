// A workbook's parts read whole from memory and a chunk at a time from the
// file must agree, and neither may pass a file cut short or a part changed.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "CCompareDoc.h"
#include "CompareSpreadsheet.h"
#include "FileBytes.h"
#include "ZipParts.h"

namespace {

QByteArray Workbook(const QTemporaryDir& dir) {
  CCompareDoc doc;
  std::vector<std::int32_t> volt;
  std::vector<float> temp;
  for (int i = 0; i < 30'000; ++i) {
    volt.push_back(i * 7 - 1000);
    temp.push_back(25.0f + static_cast<float>(i) * 0.05f);
  }
  doc.m_curveVolt = {volt};
  doc.m_curveTemp = {temp};
  doc.m_curveName = {QStringLiteral("a")};
  doc.m_curveColor = {0};
  const QString path = dir.filePath("w.xlsx");
  EXPECT_TRUE(WriteCompareSpreadsheet(doc, path));
  return FileBytes(path);
}

std::optional<ZipParts> Scanned(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  ZipParts parts;
  QByteArray* part = nullptr;
  const bool whole = ScanZipParts(
      buffer, [&](const QString& name) { part = &parts[name]; },
      [&](QByteArrayView chunk) { part->append(chunk); });
  if (!whole) return std::nullopt;
  return parts;
}

TEST(ZipPartsTest, ChunksAddUpToTheWholePartsAndDamageIsRefused) {
  const QTemporaryDir dir;
  const QByteArray file = Workbook(dir);
  const std::optional<ZipParts> whole = ReadZipParts(file);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->value(QStringLiteral("xl/worksheets/sheet1.xml")).endsWith("</worksheet>"));
  EXPECT_EQ(Scanned(file), whole);
  for (const qsizetype cut :
       {qsizetype{1}, qsizetype{22}, qsizetype{23}, file.size() / 2, file.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(ReadZipParts(file.chopped(cut)));
    EXPECT_FALSE(Scanned(file.chopped(cut)));
  }
  // A byte changed inside the packed sheet, or bytes added at the end.
  QByteArray changed = file;
  changed[file.size() / 3] = static_cast<char>(changed[file.size() / 3] ^ 0x5a);
  EXPECT_FALSE(ReadZipParts(changed));
  EXPECT_FALSE(Scanned(changed));
  EXPECT_FALSE(ReadZipParts(file + "x"));
  EXPECT_FALSE(Scanned(file + "x"));
}

}  // namespace
