#pragma once
// The settings file "setInfo.ssi" in m_dataFolder: flow ranges, overshoot
// suppression, the live chart's ranges, loop volume, bridge voltage, the
// reserved values and valve gas table (held unchanged), and the data file
// name. Little-endian, no header; strings are counted UTF-16.
//
// Threads: main thread (start-up reads it, closing the window writes it).

#include <QString>

#include "BinaryWriter.h"

class CKIVDoc;

inline constexpr char kSettingsFileName[] = "setInfo.ssi";

// The live chart's ranges: the chart view owns them, the file keeps them.
struct ChartRanges {
  float signalRange = 500.0f;  // mV, half-range of the vertical scroll
  float timeRange = 36000.0f;  // s, span of the horizontal scroll
};

QString SettingsFilePath(const CKIVDoc& doc);

// The file's bytes for the document's settings and the given chart ranges.
BinaryWriter EncodeSettings(const CKIVDoc& doc, const ChartRanges& ranges);

// Replaces the settings file atomically. A file that cannot be created is
// not written; the result is for tests, callers report nothing.
bool WriteSettingsFile(const CKIVDoc& doc, const ChartRanges& ranges);

struct SettingsReadResult {
  bool opened = false;    // false: no file, every value kept
  bool complete = false;  // every field was present
};

// Reads the settings into the document and ranges field by field. A missing
// file keeps every value; a file cut short keeps the fields it held whole
// and leaves the rest as they were. Chart ranges and the loop volume that
// are not finite numbers (or ranges not above 0) are ignored. Afterwards an
// empty m_fileName becomes "实验" (DefaultExperimentFileName()).
SettingsReadResult ReadSettingsFile(CKIVDoc& doc, ChartRanges& ranges);
// The same from a settings file at any path, for reading a copy of one.
SettingsReadResult ReadSettingsFileAt(const QString& path, CKIVDoc& doc, ChartRanges& ranges);
