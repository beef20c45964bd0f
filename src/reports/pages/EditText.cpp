/*
 * Turns member values into edit text, with the number versions going through the text version so
 * that its comparison and signal blocking apply to them too.
 */
#include "EditText.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {
constexpr int kFloatDigits = 6;

QString FloatText(float value) {
  // Large values switch to exponent form: 1234567 shows as "1.23457e+06".
  return QString::number(static_cast<double>(value), 'g', kFloatDigits);
}
}  // namespace

void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const QSignalBlocker quiet(edit);
  edit->setText(text);
}

void ShowText(QLineEdit* edit, float value) {
  ShowText(edit, FloatText(value));
}

void ShowText(QLineEdit* edit, std::int32_t value) {
  ShowText(edit, QString::number(value));
}
