#pragma once
// Line edits that take whole numbers, and reading them back: the integer
// exchange of the dialogs. Typing is limited to an optional minus sign and
// nine digits, so every accepted text fits an int32; an empty edit or a lone
// minus sign is refused when read.

#include <QCoreApplication>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

inline QString NotAnInteger() {
  return QCoreApplication::translate("IntegerEdits", "请输入一个整数。");
}

QLineEdit* NewIntegerEdit(QWidget* parent = nullptr);
std::optional<int> ReadInteger(const QLineEdit& edit);
void ShowInteger(QLineEdit& edit, int value);
