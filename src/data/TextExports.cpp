#include "TextExports.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "CKIVDoc.h"
#include "SafeFileWriter.h"
#include "SignalUnits.h"

namespace {

constexpr int kMaxDecimals = 40;
// Room for a sign, the 309 integer digits of the largest double, the dot and
// the decimals, so the conversion cannot run out of space.
constexpr int kFixedBufferSize = 1 + 309 + 1 + kMaxDecimals;
// Bytes gathered before they go to the device: the memory an export needs,
// whatever its length.
constexpr qsizetype kChunkBytes = 64 * 1024;
// One row's characters at most, well within a chunk's slack.
constexpr qsizetype kRowChars = 4 * kRowNumberChars;

constexpr int kWeightDecimals = 6;  // "%f"
constexpr int kRuleLength = 40;     // the asterisks under the header

// Times and tenths below this are printed from integers: the product with
// 0.2, or ten times the float, is then exact or within far less than half a
// tenth of the decimal it stands for, so the digits are those of "%.1f".
constexpr std::int64_t kIntegerTimeLimit = std::int64_t{1} << 40;
constexpr double kIntegerTenthsLimit = 1e18;

// The captions follow the language; the separators and line ends between
// them are the layout, the same in every language.
struct ExportText {
  Q_DECLARE_TR_FUNCTIONS(TextExports)
};

const QString kTimeGap = QStringLiteral("\t\t");
const QString kTemperatureGap = QStringLiteral("\t        ");  // a tab and 8 blanks
const QString kLineEnd = QStringLiteral("\r\n");
constexpr char kTimeGapAscii[] = "\t\t";
constexpr char kTemperatureGapAscii[] = "\t        ";
constexpr char kLineEndAscii[] = "\r\n";

char* FixedTo(char* at, double value, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  return std::to_chars(at, at + kFixedBufferSize, value, std::chars_format::fixed, decimals).ptr;
}

// The whole part and the tenth of a non-negative count of tenths.
char* TenthsTo(char* at, std::uint64_t tenths) {
  at = std::to_chars(at, at + kRowNumberChars, tenths / 10).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + tenths % 10);
  return at;
}

char* Copy(char* at, const char* text, std::size_t size) {
  std::memcpy(at, text, size);
  return at + size;
}

// Text encoded as UTF-16LE behind a byte-order mark, handed to the device a
// chunk at a time. Rows are formatted as ASCII and widened here.
class Utf16Lines {
 public:
  explicit Utf16Lines(QIODevice& device) : m_device(device) {
    m_bytes.reserve(kChunkBytes + 2 * kRowChars);
    // The mark comes with the first text encoded, even an empty one.
    m_bytes += m_encoder.encode(QStringView());
  }

  void Append(const QString& text) { m_bytes += m_encoder.encode(text); }
  void AppendFixed(double value, int decimals) {
    char buffer[kFixedBufferSize];
    AppendAscii(buffer, FixedTo(buffer, value, decimals));
  }
  void AppendAscii(const char* begin, const char* end) {
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + 2 * (end - begin));
    char* out = m_bytes.data() + at;
    for (; begin != end; ++begin) {
      *out++ = *begin;
      *out++ = 0;
    }
  }
  void EndLine() {
    AppendAscii(kLineEndAscii, kLineEndAscii + 2);
    if (m_bytes.size() >= kChunkBytes) Flush();
  }
  // Writes what is left (at least the byte-order mark). False when any part
  // did not reach the device.
  bool Finish() {
    Flush();
    return m_ok;
  }

 private:
  void Flush() {
    m_ok = m_ok && m_device.write(m_bytes) == m_bytes.size();
    m_bytes.resize(0);  // keeps the allocation for the next chunk
  }

  QIODevice& m_device;
  QStringEncoder m_encoder{QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom};
  QByteArray m_bytes;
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
  return static_cast<float>(scaled * molarMass) / kConcentrationMolarVolume;
}

}  // namespace

QString FormatFixed(double value, int decimals) {
  char buffer[kFixedBufferSize];
  return QString::fromLatin1(buffer, FixedTo(buffer, value, decimals) - buffer);
}

char* FormatSampleTime(char* at, std::int64_t index) {
  // i × 0.2 lies within 2^-12 of i / 5 below the limit, so its tenths are
  // 2 × (i mod 5) with no tie to round.
  if (index < 0 || index >= kIntegerTimeLimit)
    return FixedTo(at, static_cast<double>(index) * kSampleSeconds, 1);
  return TenthsTo(at, static_cast<std::uint64_t>(index) * 2);
}

char* FormatTenths(char* at, float value) {
  // Ten times a float is exact in a double (24 bits and a factor of 10 need
  // 28), so rounding it to an integer, ties to even as the C library rounds
  // the binary value, gives the tenths that "%.1f" prints.
  const double tenths = std::nearbyint(static_cast<double>(value) * 10.0);
  if (!(std::fabs(tenths) < kIntegerTenthsLimit)) return FixedTo(at, value, 1);
  if (std::signbit(tenths)) *at++ = '-';
  return TenthsTo(at, static_cast<std::uint64_t>(std::fabs(tenths)));
}

bool WriteTwoTemperatureText(const CKIVDoc& doc, QIODevice& device) {
  Utf16Lines out(device);
  out.Append(TimeCaption() + kTimeGap + ExportText::tr("温度1(℃)") + QStringLiteral("\t") +
             ExportText::tr("温度2(℃)") + kLineEnd);
  const std::int32_t count = doc.SampleCount();
  char row[kRowChars];
  for (std::int32_t i = 0; i < count; ++i) {
    // "%.1f\t\t%.1f\t        %.1f\r\n": time, then the temperature twice.
    const float temperature = doc.m_temperature[static_cast<std::size_t>(i)];
    char* at = FormatSampleTime(row, i);
    at = Copy(at, kTimeGapAscii, 2);
    at = FormatTenths(at, temperature);
    at = Copy(at, kTemperatureGapAscii, 9);
    at = FormatTenths(at, temperature);
    out.AppendAscii(row, at);
    out.EndLine();
  }
  return out.Finish();
}

bool WriteTwoTemperatureText(const CKIVDoc& doc, const QString& path) {
  return WriteFileSafely(
      path, [&doc](QIODevice& device) { return WriteTwoTemperatureText(doc, device); });
}

SampleRows RowsOf(std::int32_t cutStart, std::int32_t cutEnd, std::int32_t interval,
                  std::int32_t count) {
  return {std::max(cutStart, 0), std::min(cutEnd, count - 1),
          std::int64_t{std::max(interval, 0)} + 1};
}

SampleRows MeasurementRows(const CKIVDoc& doc) {
  return RowsOf(doc.m_cutStart, doc.m_cutEnd, doc.m_pointInterval, doc.SampleCount());
}

std::int64_t RowCount(const SampleRows& rows) {
  if (rows.last < rows.first) return 0;
  return (rows.last - rows.first) / rows.step + 1;
}

SampleSource DocumentSamples(const CKIVDoc& doc) {
  return [&doc](std::int64_t first, std::int64_t wanted, std::span<const std::int32_t>& voltage,
                std::span<const float>& temperature) {
    const std::int64_t count = doc.SampleCount();
    if (first < 0 || first >= count || wanted <= 0) return false;
    const auto at = static_cast<std::size_t>(first);
    const auto n = static_cast<std::size_t>(std::min(wanted, count - first));
    voltage = std::span(doc.m_voltage).subspan(at, n);
    temperature = std::span(doc.m_temperature).subspan(at, n);
    return true;
  };
}

bool WriteMeasurementText(const CKIVDoc& header, const SampleRows& rows,
                          const SampleSource& samples, QIODevice& device) {
  Utf16Lines out(device);
  AppendMeasurementHeader(out, header);
  char row[kRowChars];
  const bool read =
      ForEachRow(rows, samples, [&](std::int64_t i, std::int32_t volt, float temperature) {
        // "%.1f\t\t%d\t        %.1f\r\n": time, signal, temperature.
        char* at = FormatSampleTime(row, i);
        at = Copy(at, kTimeGapAscii, 2);
        at = std::to_chars(at, at + kRowNumberChars, volt).ptr;
        at = Copy(at, kTemperatureGapAscii, 9);
        at = FormatTenths(at, temperature);
        out.AppendAscii(row, at);
        out.EndLine();
      });
  return out.Finish() && read;
}

bool WriteMeasurementText(const CKIVDoc& doc, QIODevice& device) {
  return WriteMeasurementText(doc, MeasurementRows(doc), DocumentSamples(doc), device);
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
      char row[kRowChars];
      char* at = FormatSampleTime(row, static_cast<std::int64_t>(i));
      out.AppendAscii(row, Copy(at, kTimeGapAscii, 2));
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
