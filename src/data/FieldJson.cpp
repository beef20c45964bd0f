#include "FieldJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
constexpr int kFloatChars = 32;
}  // namespace

QJsonValue FloatJson(float value) {
  if (!std::isfinite(value)) return QJsonValue(QJsonValue::Null);
  char buffer[kFloatChars];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

char* FormatJsonFloat(char* at, float value) {
  if (!std::isfinite(value)) return std::strcpy(at, "null") + 4;
  // The shortest form of the float chooses between plain and exponent as Qt
  // writes the double FloatJson reads back from it (QLocale::
  // FloatingPointShortest, 'g': the shorter, plain on a tie), with the same
  // digits. Only whole numbers differ: Qt writes those a double holds exactly
  // as integers, so 1e+15 is 1000000000000000 and -0 is 0.
  char* end = std::to_chars(at, at + kFloatChars, value).ptr;
  const bool exponent = std::find(at, end, 'e') != end;
  if (!exponent) {
    if (end - at == 2 && at[0] == '-' && at[1] == '0') {
      at[0] = '0';
      return at + 1;
    }
    return end;
  }
  double shortest = 0.0;
  std::from_chars(at, end, shortest);
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (std::trunc(shortest) == shortest && std::fabs(shortest) <= kExactIntegers)
    return std::to_chars(at, at + kFloatChars, static_cast<std::int64_t>(shortest)).ptr;
  return end;
}

QJsonValue OptionalFloatJson(const std::optional<float>& value) {
  return value ? FloatJson(*value) : QJsonValue(QJsonValue::Null);
}
