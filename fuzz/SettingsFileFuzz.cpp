// The settings file read at start-up.
//
// Holds after any input: the chart ranges stay finite and above 0 and the
// loop volume finite (the chart divides by them); the file name is never
// empty; no string is longer than the bytes could hold; and the settings
// written back read again to the same file.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "FuzzSupport.h"
#include "SettingsFile.h"

namespace {

qsizetype TextUnits(const CKIVDoc& doc) {
  qsizetype units = doc.m_fileName.size();
  for (const ValveGasRecord& record : doc.m_settingsReserved.valveGas)
    for (const QString& text : record.texts) units += text.size();
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QString::fromLatin1(kSettingsFileName));
  CKIVDoc doc;
  ChartRanges ranges;
  const SettingsReadResult result = ReadSettingsFileAt(path, doc, ranges);
  FUZZ_CHECK(result.opened);
  FUZZ_CHECK(std::isfinite(ranges.signalRange) && ranges.signalRange > 0.0f);
  FUZZ_CHECK(std::isfinite(ranges.timeRange) && ranges.timeRange > 0.0f);
  FUZZ_CHECK(std::isfinite(doc.m_loopVolume));
  FUZZ_CHECK(!doc.m_fileName.isEmpty());
  // "实验" is put in for an empty name; everything else came from the bytes.
  FUZZ_CHECK(TextUnits(doc) * 2 <= static_cast<qsizetype>(size) + 4);

  const BinaryWriter written = EncodeSettings(doc, ranges);
  const QString copy =
      fuzz::InputFile(reinterpret_cast<const std::uint8_t*>(written.View().data()),
                      static_cast<std::size_t>(written.View().size()), QStringLiteral("copy.ssi"));
  CKIVDoc again;
  ChartRanges againRanges;
  const SettingsReadResult reread = ReadSettingsFileAt(copy, again, againRanges);
  FUZZ_CHECK(reread.opened && reread.complete);
  FUZZ_CHECK(EncodeSettings(again, againRanges).View() == written.View());
  return 0;
}
