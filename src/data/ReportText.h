#pragma once
// How the report pages read the numbers typed into their text fields, and
// how they write the sample weight into one. A field is read by its leading
// number: blanks before it are skipped, anything after it is ignored, and a
// text that does not start with a number counts as 0.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

// The decimal integer at the start of text (optional sign), held inside
// int32 when it has more digits than fit.
std::int32_t LeadingInteger(const QString& text);
// The decimal number at the start of text: optional sign, digits, fraction
// and exponent. No "inf", "nan" or hexadecimal forms.
double LeadingNumber(const QString& text);
// The leading number as a float field holds it: a number beyond the float
// range reads as an infinity of its sign, as the C library's conversion does.
float LeadingFloat(const QString& text);
// The weight as a weight field shows it ("%f": six decimals).
QString WeightText(float weight);
// Whether a weight field shows a weight other than this one. Compared as the
// field would show it: six decimals cannot hold every float, and a weight
// with more digits must not count as changed every time it is looked at.
bool WeightTextDiffers(const QString& shown, float weight);
