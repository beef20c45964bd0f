#include "TextExports.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>

#include "BinaryWriter.h"
#include "CKIVDoc.h"

namespace {

constexpr int kMaxDecimals = 40;
constexpr int kFixedBufferSize = 1 + 309 + 1 + kMaxDecimals;

const QString kTimeGap = QStringLiteral("\t\t");
const QString kTemperatureGap = QStringLiteral("\t        ");  // a tab and 8 blanks
const QString kLineEnd = QStringLiteral("\r\n");

// Encodes the text with its byte-order mark and writes it in one go.
bool WriteUtf16Text(const QString& text, const QString& path) {
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  BinaryWriter writer;
  writer.WriteBytes(QByteArray(encoder.encode(text)));
  return writer.WriteToFile(path);
}

constexpr double kMolarVolume = 22.4;  // l/mol

QString ConcentrationHeader(const CKIVDoc& doc) {
  const QString time = QStringLiteral("时间(s)") + kTimeGap;
  switch (doc.m_concUnit) {
    case 1:
      return time + doc.m_concScaleLabel + QStringLiteral("浓度(%)") + kLineEnd;
    case 2:
      return time + doc.m_concScaleLabel2 + QStringLiteral("浓度(ppm)") + kLineEnd;
    case 3:
      return time + doc.m_concScaleLabel2 + QStringLiteral("浓度(mg/m3)") + kLineEnd;
    default:
      return {};
  }
}

}  // namespace

QString FormatFixed(double value, int decimals) {
  // Room for a sign, the 309 integer digits of the largest double, the dot
  // and the decimals, so the conversion cannot run out of space.
  char buffer[kFixedBufferSize];
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool WriteTwoTemperatureText(const CKIVDoc& doc, const QString& path) {
  QString text = QStringLiteral("时间(s)\t\t温度1(℃)\t温度2(℃)\r\n");
  const std::int32_t count = doc.SampleCount();
  for (std::int32_t i = 0; i < count; ++i) {
    // "%.1f\t\t%.1f\t        %.1f\r\n": time, then the temperature twice.
    const QString temperature = FormatFixed(doc.m_temperature[static_cast<std::size_t>(i)], 1);
    text += FormatFixed(i * kSampleSeconds, 1) + kTimeGap + temperature + kTemperatureGap +
            temperature + kLineEnd;
  }
  return WriteUtf16Text(text, path);
}

bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, const QString& path) {
  QString text = ConcentrationHeader(doc);
  if (!text.isEmpty()) {
    const double factor =
        doc.m_concUnit == 3 ? doc.m_concScale * molarMass / kMolarVolume : doc.m_concScale;
    for (size_t i = 0; i < doc.m_concentration.size(); ++i)
      text += FormatFixed(i * kSampleSeconds, 1) + kTimeGap +
              FormatFixed(doc.m_concentration[i] * factor, 2) + kLineEnd;
  }
  return WriteUtf16Text(text, path);
}
