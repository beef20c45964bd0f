#pragma once
// How the report files read their counted fields. The files carry no magic
// number or length, so a count is never trusted: reading stops at the end of
// the bytes, a count larger than what remains is cut to what remains, a
// negative count reads as 0, and nothing is allocated beyond what the
// remaining bytes can hold.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <vector>

class BinaryReader;

// Reads a count of items of unit bytes each, cut as above; false (reading
// has stopped) when the bytes end before it.
bool ReadCount(BinaryReader& reader, qsizetype unit, qsizetype& count);
// Empties text, then reads a counted UTF-16LE string into it.
bool ReadText(BinaryReader& reader, QString& text);
// Appends a counted run of float32 values to values.
bool ReadFloats(BinaryReader& reader, std::vector<float>& values);
