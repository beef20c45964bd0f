/*
 * Reads the number at the start of a text by moving an index along it. Each Skip helper returns
 * the position after what it passed, or the position it was given when nothing matched, so callers
 * detect a sign or digits by comparing positions. LeadingInteger adds up the digits itself, while
 * LeadingNumber only finds where the number ends and leaves the conversion to Qt. LeadingFloat and
 * the weight comparison build on LeadingNumber.
 */
#include "ReportText.h"

#include <QByteArray>
#include <algorithm>
#include <limits>

namespace {

// ASCII digits only: LeadingInteger subtracts u'0' from the code unit, which would be wrong for
// the digits of other scripts.
bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

qsizetype SkipBlanks(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' ||
                             text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f')) {
    ++i;
  }
  return i;
}

// Passes one sign at most, so "+-5" has no digits after its sign and reads as 0.
qsizetype SkipSign(const QString& text, qsizetype i) {
  return i < text.size() && (text[i] == u'+' || text[i] == u'-') ? i + 1 : i;
}

qsizetype SkipDigits(const QString& text, qsizetype i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// End of the exponent that starts at i, or i when there is no complete one.
qsizetype SkipExponent(const QString& text, qsizetype i) {
  if (i >= text.size() || (text[i] != u'e' && text[i] != u'E')) return i;
  // In "2e+" no digit follows the sign, so the number ends before the "e" and reads as 2.
  const qsizetype digits = SkipSign(text, i + 1);
  const qsizetype end = SkipDigits(text, digits);
  return end > digits ? end : i;
}

}  // namespace

std::int32_t LeadingInteger(const QString& text) {
  const qsizetype start = SkipBlanks(text);
  const qsizetype digits = SkipSign(text, start);
  const bool negative = digits > start && text[start] == u'-';
  std::int64_t value = 0;
  for (qsizetype i = digits; i < text.size() && IsDigit(text[i]); ++i) {
    // The cap at each step keeps any count of digits from overflowing, yet lies above INT32_MAX:
    // "99999999999" stops at 4294967296 and is clamped to 2147483647.
    value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'), std::int64_t{1} << 32);
  }
  value = negative ? -value : value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

double LeadingNumber(const QString& text) {
  const qsizetype start = SkipBlanks(text);
  const qsizetype whole = SkipSign(text, start);
  qsizetype end = SkipDigits(text, whole);
  // Digits on either side of the point are enough: ".5" and "5." count, a lone "." gives 0.
  bool hasDigits = end > whole;
  if (end < text.size() && text[end] == u'.') {
    const qsizetype fractionEnd = SkipDigits(text, end + 1);
    hasDigits = hasDigits || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!hasDigits) return 0.0;
  end = SkipExponent(text, end);
  // Only ASCII characters are left in the number, so Latin-1 keeps them, and
  // QByteArray reads it in the C locale whatever the user's locale is.
  return text.mid(start, end - start).toLatin1().toDouble();
}

float LeadingFloat(const QString& text) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Compared before the cast, because converting a double beyond the float range is undefined.
  const double value = LeadingNumber(text);
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

QString WeightText(float weight) {
  return QString::asprintf("%f", static_cast<double>(weight));
}

// "0.5" and "0.500000 g" both match a weight of 0.5, and an empty field matches 0.
bool WeightTextDiffers(const QString& shown, float weight) {
  return static_cast<float>(LeadingNumber(shown)) !=
         static_cast<float>(LeadingNumber(WeightText(weight)));
}
