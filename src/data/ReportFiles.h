#pragma once
// The report files (.rept) of the three report pages. All three are plain
// little-endian fields in a fixed order with no header, so nothing in a file
// says which page wrote it: any file may be opened on any page. Reading is
// therefore defensive: it stops at the end of the bytes, a count larger than
// what remains is cut to what remains, a negative count reads as 0, and
// nothing is allocated beyond the size of the file. Fields after the end keep
// the values they had before the read.
//
// Whether what was read is whole rests on the layout itself: its counts fix
// the exact size of a file, so a file is taken as whole only when every
// count fits and the last field ends at the last byte. A file cut anywhere,
// one with bytes added, and a report of another page (whose counts land on
// other fields) are all told apart that way (FileDamage.h).
//
// Strings are an int32 count of UTF-16 code units, then the units.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

#include "FileDamage.h"

// A Tm mark as stored: its position in plot pixels.
struct ReportMark {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const ReportMark&) const = default;
};

// Temperature-programmed report.
struct HeatReportFile {
  std::vector<std::int32_t> voltages;  // µV
  std::vector<float> temperatures;     // ℃, one per voltage
  std::int32_t stdPeakArea = 0;
  std::int32_t peakArea = 0;
  float amount = 0.0f;  // mmol/g
  std::vector<ReportMark> marks;
  bool operator==(const HeatReportFile&) const = default;
};

// Pulse chemisorption report. The density and the particle size are not
// stored.
struct PulseReportFile {
  std::vector<std::int32_t> voltages;  // µV
  QString sampleName;
  QString operatorName;
  std::int32_t temperature = 0;  // titration, ℃
  QString weight;
  float amountMl = 0.0f;
  float amountMmol = 0.0f;
  std::int32_t stdPeakArea = 0;
  float stdPeakVolume = 0.0f;
  QString pulseCount;
  std::int32_t residualArea = 0;
  float residualVolume = 0.0f;
  float adsorbedVolume = 0.0f;
  QString atomicMass;
  QString crossSection;
  QString massFraction;
  QString stoichiometry;
  float dispersion = 0.0f;
  float surfaceArea = 0.0f;
  bool operator==(const PulseReportFile&) const = default;
};

// Desorption (pulse-peak quantification) report.
struct DesorptionReportFile {
  std::vector<std::int32_t> voltages;  // µV
  QString sampleName;
  QString operatorName;
  std::int32_t temperature = 0;  // desorption, ℃
  QString weight;
  float amountMl = 0.0f;
  float amountMmol = 0.0f;
  std::int32_t stdPeakArea = 0;
  float stdPeakVolume = 0.0f;
  std::int32_t peakArea = 0;
  float desorbedVolume = 0.0f;
  bool operator==(const DesorptionReportFile&) const = default;
};

QByteArray EncodeHeatReport(const HeatReportFile& report);
QByteArray EncodePulseReport(const PulseReportFile& report);
QByteArray EncodeDesorptionReport(const DesorptionReportFile& report);

// Each empties the curve (and the marks), then reads into report what the
// bytes hold; FileDamage::None when the bytes are a whole report of its kind.
FileDamage DecodeHeatReport(QByteArrayView bytes, HeatReportFile& report);
// The pulse and desorption readers empty each string just before reading it.
FileDamage DecodePulseReport(QByteArrayView bytes, PulseReportFile& report);
FileDamage DecodeDesorptionReport(QByteArrayView bytes, DesorptionReportFile& report);

// Create or replace the file through a temporary (SafeFileWriter.h); false,
// with the old file untouched, when it cannot be written.
bool SaveHeatReport(const QString& path, const HeatReportFile& report);
bool SavePulseReport(const QString& path, const PulseReportFile& report);
bool SaveDesorptionReport(const QString& path, const DesorptionReportFile& report);

// Not opened, with report untouched, when the file cannot be opened or read;
// otherwise what the decoder found.
FileRead LoadHeatReport(const QString& path, HeatReportFile& report);
FileRead LoadPulseReport(const QString& path, PulseReportFile& report);
FileRead LoadDesorptionReport(const QString& path, DesorptionReportFile& report);
