#pragma once
// The data file (.dat) and the calibration file (.rat) of a document, the
// automatic save at the end of a user-programmed run, range straightening
// and the choice of a file's type by its name.
//
// Both files are an int32 count N followed by N interleaved pairs, all
// little-endian, 4 + 8·N bytes, no header: (int32 µV, float32 ℃) for a data
// file, (float32 x, float32 y) for a calibration file.
//
// Threads: main thread, like the documents they read and write.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "BinaryWriter.h"
#include "Clock.h"

class CKIVDoc;

inline constexpr qsizetype kCountBytes = 4;
inline constexpr qsizetype kPairBytes = 8;
inline constexpr char kRunDataFolderName[] = "UAE";
// Gives up after this many time-stamped names of one second are taken.
inline constexpr int kMaxRunDataSuffix = 1000;

// What a load found. A file that could not be opened changes nothing.
struct LoadResult {
  bool opened = false;
  // The count did not match the bytes: the file was short, had a negative
  // count or stray bytes after the last whole pair. Only whole pairs are kept.
  bool damaged = false;
  std::int32_t samplesRead = 0;
  // Samples kept whose float value is NaN or infinite: the temperature of a
  // data file, x or y of a calibration point. The file may be whole.
  std::int32_t nonFinite = 0;
};

enum class FileKind { Data, Calibration, Text, Pdf, Spreadsheet, Other };

// The notice text for a damaged file ("提示" box), naming the samples kept.
QString DamagedFileMessage(std::int32_t samplesRead);
// The notice of values that are no numbers, naming how many: temperatures of
// a data file, points of a calibration file.
QString NonFiniteMessage(std::int32_t count, FileKind kind);
// What the user is told after a load of kind: the damage, the values that
// are no numbers, one line each; empty when there is nothing to tell.
QString LoadNotice(const LoadResult& result, FileKind kind);

// A data file read a block of samples at a time, so that what reads a file
// of any length needs no more memory than its block. It keeps and finds
// what LoadSeries keeps and finds: the same whole pairs, the same damage
// (nonFinite is not counted here: it needs every sample).
class DataFileReader {
 public:
  static constexpr std::int64_t kBlockSamples = 64 * 1024;

  // False when the file cannot be opened.
  bool Open(const QString& path);
  const LoadResult& Found() const { return m_found; }
  std::int32_t Count() const { return m_found.samplesRead; }
  // Samples first .. first + wanted - 1, held to the block and to Count(),
  // in spans that stay valid until the next read. False when first lies
  // beyond the samples or the file could not be read.
  bool Read(std::int64_t first, std::int64_t wanted, std::span<const std::int32_t>& voltage,
            std::span<const float>& temperature);

 private:
  bool ReadBytes(std::int64_t offset, qsizetype size);

  QFile m_file;
  // A pipe or another device without a size is read whole, as LoadSeries does.
  QByteArray m_whole;
  bool m_sequential = false;
  std::int64_t m_position = -1;
  LoadResult m_found;
  QByteArray m_bytes;
  std::vector<std::int32_t> m_voltage;
  std::vector<float> m_temperature;
};

// A data file holding the samples from first (clamped to the series) to the
// end; only whole samples: the shorter series bounds them.
BinaryWriter EncodeDataFile(const CKIVDoc& doc, std::int32_t first = 0);

// Creates or replaces the file at path with the whole series. The old file
// stays whole until the new one is complete; on failure (false) the folder
// is left as it was.
bool SaveSeries(const CKIVDoc& doc, const QString& path);
// Replaces the series by those of the file, which carry no run program
// (m_runProgram is cleared). On a file that cannot be opened the series stay
// as they were.
LoadResult LoadSeries(CKIVDoc& doc, const QString& path);

// Written like SaveSeries: the old file or the whole new one, never a part.
bool SaveCalibration(const CKIVDoc& doc, const QString& path);
// Replaces m_calX and m_calY by the points of the file; the caller fits them.
LoadResult LoadCalibration(CKIVDoc& doc, const QString& path);

// Saves the samples from m_recordStart on into m_dataFolder/UAE, named after
// the local time ("%4d%02d%02d%02d%02d%02d.dat"). A name already taken gets
// "_2", "_3" ... so an earlier run's file is never overwritten. A mark (a run
// that ended early: "_未完成") goes between the time stamp and ".dat". Returns
// the path written, or an empty string when nothing could be written (the
// reason is then LastWriteError(), SafeFileWriter.h).
QString SaveRunData(const CKIVDoc& doc, const Clock& clock, const QString& mark = {});

// Removes what saves killed mid-write left in the data folder and the
// folder of run data (temporaries of SafeFileWriter.h that no writer holds).
// Returns how many were removed.
int RemoveStaleSaveTemps(const QString& dataFolder);

// Replaces the signal from m_cutStart up to, not including, m_cutEnd by the
// straight line to the sample at m_cutEnd, in 32-bit float arithmetic and
// truncated toward zero. The range is clamped to the samples recorded; an
// empty range changes nothing. Temperatures are left alone.
void StraightenRange(CKIVDoc& doc);

// Live and opened pages: the character three before the end of the name,
// case-sensitive: 'd' data, 'r' calibration, 't' text.
FileKind FileKindOf(const QString& name);
// Compare page: the last character: 'f' PDF, 's' spreadsheet.
FileKind CompareFileKindOf(const QString& name);
