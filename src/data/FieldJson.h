#pragma once
// The JSON of the values the program's files hold. Numbers that are stored
// as 32-bit floats are written with the shortest digits that read back as
// the same float (0.44615385, not 0.4461538493633270); a value that is not a
// finite number is written as null, which JSON has in place of NaN and
// infinity.
//
// Threads: any; plain functions.

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

QJsonValue FloatJson(float value);
// The characters that a compact QJsonDocument writes for FloatJson(value) in
// an array, written at `at` (room for 32); returns the end. For the long
// arrays that are written as they are read, without a QJsonValue per number.
char* FormatJsonFloat(char* at, float value);
QJsonValue OptionalFloatJson(const std::optional<float>& value);

template <typename Values>
QJsonArray IntArrayJson(const Values& values) {
  QJsonArray array;
  for (const auto value : values) array.append(static_cast<qint64>(value));
  return array;
}

template <typename Values>
QJsonArray FloatArrayJson(const Values& values) {
  QJsonArray array;
  for (const float value : values) array.append(FloatJson(value));
  return array;
}
