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
