/*
 * Builds line edits whose validator limits typing, and converts between their text and int; the
 * validator belongs to its edit and is deleted with it.
 */
#include "IntegerEdits.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// 999999999 fits an int32, while ten digits could exceed 2147483647.
constexpr int kMaxDigits = 9;
}

QLineEdit* NewIntegerEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  const QRegularExpression pattern(QStringLiteral("-?\\d{0,%1}").arg(kMaxDigits));
  edit->setValidator(new QRegularExpressionValidator(pattern, edit));
  return edit;
}

std::optional<int> ReadInteger(const QLineEdit& edit) {
  bool ok = false;
  const int value = edit.text().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

void ShowInteger(QLineEdit& edit, int value) {
  edit.setText(QString::number(value));
}
