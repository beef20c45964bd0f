// A data file (.dat) opened for viewing.
//
// Holds after any input: the two series are of equal length and hold no
// more samples than the bytes after the count; the temperatures that are no
// numbers are counted; a file whose count matches its bytes is not damaged
// and writes back byte for byte; a damaged one keeps exactly the whole pairs
// it holds, and those write back as read.
// What the opened page then does with a range cut anywhere (the last bytes
// of the input choose it) keeps the series of equal length: the peak area
// is finite, the measurement text is written, a deletion restored gives the
// series back bit for bit, and straightening touches only the signal.

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BinaryWriter.h"
#include "CKIVOpenDoc.h"
#include "FuzzSupport.h"
#include "PeakArea.h"
#include "SeriesFiles.h"
#include "TextExports.h"

namespace {

// The range and the export interval from the last twelve bytes, so that the
// fuzzer reaches every position, inside the curve or not.
void CutRange(CKIVDoc& doc, const std::uint8_t* data, std::size_t size) {
  if (size < 12) return;
  std::memcpy(&doc.m_cutStart, data + size - 12, 4);
  std::memcpy(&doc.m_cutEnd, data + size - 8, 4);
  std::memcpy(&doc.m_pointInterval, data + size - 4, 4);
}

void UseOpenedFile(CKIVOpenDoc& doc, const std::uint8_t* data, std::size_t size) {
  CutRange(doc, data, size);
  const float area = SelectionPeakArea(doc);
  FUZZ_CHECK(std::isfinite(area) && area >= -1.0f);
  CutToFitValue(doc);

  QBuffer text;
  text.open(QIODevice::WriteOnly);
  FUZZ_CHECK(WriteMeasurementText(doc, text));
  // One row at most per sample, each far under 100 bytes, and the header.
  FUZZ_CHECK(text.size() <= 4096 + 100 * static_cast<qint64>(doc.m_voltage.size()));

  const std::vector<std::int32_t> voltage = doc.m_voltage;
  const std::vector<float> temperature = doc.m_temperature;
  doc.DeleteSelection();
  FUZZ_CHECK(doc.m_voltage.size() == doc.m_temperature.size());
  doc.RestoreDeleted();
  FUZZ_CHECK(fuzz::SameBits(doc.m_voltage, voltage));
  FUZZ_CHECK(fuzz::SameBits(doc.m_temperature, temperature));

  CutRange(doc, data, size);
  StraightenRange(doc);
  FUZZ_CHECK(doc.m_voltage.size() == voltage.size());
  FUZZ_CHECK(fuzz::SameBits(doc.m_temperature, temperature));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.dat"));
  CKIVOpenDoc doc;
  // A file opened over another replaces it whole.
  doc.m_voltage = {1, 2, 3};
  doc.m_temperature = {25.0f, 26.0f};
  const LoadResult result = LoadSeries(doc, path);
  FUZZ_CHECK(result.opened);
  FUZZ_CHECK(doc.m_voltage.size() == doc.m_temperature.size());
  const std::size_t room = size >= 4 ? (size - 4) / 8 : 0;
  FUZZ_CHECK(doc.m_voltage.size() <= room);
  FUZZ_CHECK(static_cast<std::size_t>(result.samplesRead) == doc.m_voltage.size());
  FUZZ_CHECK(doc.SampleCount() == result.samplesRead);
  FUZZ_CHECK(result.nonFinite == std::count_if(doc.m_temperature.begin(), doc.m_temperature.end(),
                                               [](float t) { return !std::isfinite(t); }));

  const BinaryWriter written = EncodeDataFile(doc);
  const QByteArrayView back = written.View();
  FUZZ_CHECK(back.size() == 4 + 8 * static_cast<qsizetype>(doc.m_voltage.size()));
  if (!result.damaged) FUZZ_CHECK(back == fuzz::Bytes(data, size));
  // The pairs kept are the first pairs of the file.
  FUZZ_CHECK(back.sliced(4) ==
             fuzz::Bytes(data, size).sliced(std::min<qsizetype>(4, size)).first(back.size() - 4));
  UseOpenedFile(doc, data, size);
  return 0;
}
