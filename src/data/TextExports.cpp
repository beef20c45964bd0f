#include "TextExports.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>

#include "CKIVDoc.h"
#include "SafeFileWriter.h"
#include "SignalUnits.h"

namespace {

constexpr int kMaxDecimals = 40;
// Room for a sign, the 309 integer digits of the largest double, the dot and
// the decimals, so the conversion cannot run out of space.
constexpr int kFixedBufferSize = 1 + 309 + 1 + kMaxDecimals;
// UTF-16 units gathered before they go to the device: the memory an export
// needs, whatever its length.
constexpr qsizetype kChunkUnits = 32 * 1024;

constexpr int kWeightDecimals = 6;  // "%f"
constexpr int kRuleLength = 40;     // the asterisks under the header

// The captions follow the language; the separators and line ends between
// them are the layout, the same in every language.
struct ExportText {
  Q_DECLARE_TR_FUNCTIONS(TextExports)
};

const QString kTimeGap = QStringLiteral("\t\t");
const QString kTemperatureGap = QStringLiteral("\t        ");  // a tab and 8 blanks
const QString kLineEnd = QStringLiteral("\r\n");

void AppendFixedTo(QString& text, double value, int decimals) {
  char buffer[kFixedBufferSize];
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  text.append(QLatin1StringView(buffer, result.ptr - buffer));
}

// Text encoded as UTF-16LE behind a byte-order mark, handed to the device a
// chunk at a time.
class Utf16Lines {
 public:
  explicit Utf16Lines(QIODevice& device) : m_device(device) {
    m_text.reserve(kChunkUnits + kFixedBufferSize);
  }

  void Append(const QString& text) { m_text += text; }
  void AppendFixed(double value, int decimals) { AppendFixedTo(m_text, value, decimals); }
  void EndLine() {
    m_text += kLineEnd;
    if (m_text.size() >= kChunkUnits) Flush();
  }
  // Writes what is left (at least the byte-order mark). False when any part
  // did not reach the device.
  bool Finish() {
    Flush();
    return m_ok;
  }

 private:
  void Flush() {
    const QByteArray bytes = m_encoder.encode(m_text);
    m_ok = m_ok && m_device.write(bytes) == bytes.size();
    m_text.resize(0);  // keeps the allocation for the next chunk
  }

  QIODevice& m_device;
  QStringEncoder m_encoder{QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom};
  QString m_text;
  bool m_ok = true;
};

QString TimeCaption() {
  return ExportText::tr("时间(s)");
}

// The header of the measurement text: each line a label and its value.
void AppendMeasurementHeader(Utf16Lines& out, const CKIVDoc& doc) {
  const auto line = [&out](const QString& label, const QString& value) {
    out.Append(label);
    out.Append(value);
    out.EndLine();
  };
  line(ExportText::tr("设备型号："), doc.m_infoModel);
  line(ExportText::tr("实验类型："), doc.m_infoTypeText);
  line(ExportText::tr("样品名称："), doc.m_infoSample);
  line(ExportText::tr("样品重量[g]："), FormatFixed(doc.m_sampleWeight, kWeightDecimals));
  line(ExportText::tr("运行方式："), doc.m_infoRunMode);
  line(ExportText::tr("联用质谱："), doc.m_infoMs);
  line(ExportText::tr("送样单位："), doc.m_infoUnit);
  line(ExportText::tr("送样人："), doc.m_infoSubmitter);
  line(ExportText::tr("操作员："), doc.m_infoOperator);
  line(ExportText::tr("审核员："), doc.m_infoReviewer);
  line(ExportText::tr("分析时间："), doc.m_infoTime);
  line(QString(kRuleLength, QLatin1Char('*')), {});
  out.Append(TimeCaption() + kTimeGap + ExportText::tr("电压(uv)") + kTimeGap +
             ExportText::tr("温度(℃)"));
  out.EndLine();
}

QString ConcentrationHeader(const CKIVDoc& doc) {
  const QString time = TimeCaption() + kTimeGap;
  switch (doc.m_concUnit) {
    case kUnitPercent:
      return time + doc.m_concScaleLabel + ExportText::tr("浓度(%)") + kLineEnd;
    case kUnitPpm:
      return time + doc.m_concScaleLabel2 + ExportText::tr("浓度(ppm)") + kLineEnd;
    case kUnitMgPerM3:
      return time + doc.m_concScaleLabel2 + ExportText::tr("浓度(mg/m3)") + kLineEnd;
    default:
      return {};
  }
}

// The fields are 32-bit floats and so is their product, whose digits the
// file shows; mg/m3 divides that product by the molar volume.
double ExportedConcentration(float value, const CKIVDoc& doc, float molarMass) {
  const float scaled = value * doc.m_concScale;
  if (doc.m_concUnit != kUnitMgPerM3) return scaled;
  return static_cast<float>(scaled * molarMass) / kMolarVolume;
}

}  // namespace

QString FormatFixed(double value, int decimals) {
  QString text;
  AppendFixedTo(text, value, decimals);
  return text;
}

bool WriteTwoTemperatureText(const CKIVDoc& doc, QIODevice& device) {
  Utf16Lines out(device);
  out.Append(TimeCaption() + kTimeGap + ExportText::tr("温度1(℃)") + QStringLiteral("\t") +
             ExportText::tr("温度2(℃)") + kLineEnd);
  const std::int32_t count = doc.SampleCount();
  for (std::int32_t i = 0; i < count; ++i) {
    // "%.1f\t\t%.1f\t        %.1f\r\n": time, then the temperature twice.
    const float temperature = doc.m_temperature[static_cast<std::size_t>(i)];
    out.AppendFixed(i * kSampleSeconds, 1);
    out.Append(kTimeGap);
    out.AppendFixed(temperature, 1);
    out.Append(kTemperatureGap);
    out.AppendFixed(temperature, 1);
    out.EndLine();
  }
  return out.Finish();
}

bool WriteTwoTemperatureText(const CKIVDoc& doc, const QString& path) {
  return WriteFileSafely(
      path, [&doc](QIODevice& device) { return WriteTwoTemperatureText(doc, device); });
}

SampleRows MeasurementRows(const CKIVDoc& doc) {
  return {std::max(doc.m_cutStart, 0), std::min(doc.m_cutEnd, doc.SampleCount() - 1),
          std::int64_t{std::max(doc.m_pointInterval, 0)} + 1};
}

bool WriteMeasurementText(const CKIVDoc& doc, QIODevice& device) {
  Utf16Lines out(device);
  AppendMeasurementHeader(out, doc);
  const SampleRows rows = MeasurementRows(doc);
  for (std::int64_t i = rows.first; i <= rows.last; i += rows.step) {
    // "%.1f\t\t%d\t        %.1f\r\n": time, signal, temperature.
    const auto at = static_cast<std::size_t>(i);
    out.AppendFixed(static_cast<double>(i) * kSampleSeconds, 1);
    out.Append(kTimeGap);
    out.Append(QString::number(doc.m_voltage[at]));
    out.Append(kTemperatureGap);
    out.AppendFixed(doc.m_temperature[at], 1);
    out.EndLine();
  }
  return out.Finish();
}

bool WriteMeasurementText(const CKIVDoc& doc, const QString& path) {
  return WriteFileSafely(path,
                         [&doc](QIODevice& device) { return WriteMeasurementText(doc, device); });
}

bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, QIODevice& device) {
  Utf16Lines out(device);
  const QString header = ConcentrationHeader(doc);
  if (!header.isEmpty()) {
    out.Append(header);
    for (std::size_t i = 0; i < doc.m_concentration.size(); ++i) {
      out.AppendFixed(static_cast<double>(i) * kSampleSeconds, 1);
      out.Append(kTimeGap);
      out.AppendFixed(ExportedConcentration(doc.m_concentration[i], doc, molarMass), 2);
      out.EndLine();
    }
  }
  return out.Finish();
}

bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, const QString& path) {
  return WriteFileSafely(path, [&doc, molarMass](QIODevice& device) {
    return WriteConcentrationText(doc, molarMass, device);
  });
}
