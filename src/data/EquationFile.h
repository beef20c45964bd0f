#pragma once
// The equation file (.eqt): one calibration line y = kx + b as two
// little-endian float32, k then b, with nothing before or after. With no
// header to check, a file is taken as a line when it holds the 8 bytes and
// both numbers are finite; anything else is refused, so that no infinity or
// NaN reaches the calculator.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "FileDamage.h"

inline constexpr qsizetype kEquationFileSize = 8;

struct EquationLine {
  float k = 0.0f;
  float b = 0.0f;
  bool operator==(const EquationLine&) const = default;
};

QByteArray EncodeEquation(const EquationLine& line);
// Reads the first 8 bytes; false, with line untouched, when they are
// missing or a number is not finite.
bool DecodeEquation(QByteArrayView bytes, EquationLine& line);

// Creates or replaces the file through a temporary (SafeFileWriter.h);
// false, with the old file untouched, when it cannot be written.
bool SaveEquation(const QString& path, const EquationLine& line);
// What a file of size bytes is: a line, cut short, or more than a line.
FileDamage EquationDamage(qint64 size);

// False, with line untouched, when the file cannot be read or is refused.
// A file longer than the line gives the line, with damage (when given) set
// to TrailingBytes, so that the page can say the file is not what it seems.
bool LoadEquation(const QString& path, EquationLine& line, FileDamage* damage = nullptr);
