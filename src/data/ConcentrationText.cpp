/*
 * Builds the whole text in memory, then encodes and writes it in one go. Header picks the caption
 * for the unit, and its empty result also tells WriteConcentrationText to add no rows.
 */
#include "ConcentrationText.h"

#include <QStringEncoder>

#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "TextExports.h"

namespace {
constexpr double kMolarVolume = 22.4;  // l/mol

QString Header(const CKIVDoc& doc) {
  const QString time = QStringLiteral("时间(s)\t\t");
  switch (doc.m_concUnit) {
    case 1:
      return time + doc.m_concScaleLabel + QStringLiteral("浓度(%)\r\n");
    case 2:
      return time + doc.m_concScaleLabel2 + QStringLiteral("浓度(ppm)\r\n");
    case 3:
      return time + doc.m_concScaleLabel2 + QStringLiteral("浓度(mg/m3)\r\n");
    default:
      return {};
  }
}
}  // namespace

bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, const QString& path) {
  QString text = Header(doc);
  if (!text.isEmpty()) {
    // With a scale of 1 and 44.8 g/mol the mg/m3 factor is 44.8 / 22.4 = 2, so a stored 10 is
    // shown as 20. The other units use the scale alone.
    const double factor =
        doc.m_concUnit == 3 ? doc.m_concScale * molarMass / kMolarVolume : doc.m_concScale;
    for (size_t i = 0; i < doc.m_concentration.size(); ++i)
      text += FormatFixed(i * kSampleSeconds, 1) + QStringLiteral("\t\t") +
              FormatFixed(doc.m_concentration[i] * factor, 2) + QStringLiteral("\r\n");
  }
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  BinaryWriter writer;
  writer.WriteBytes(QByteArray(encoder.encode(text)));
  return writer.WriteToFile(path);
}
