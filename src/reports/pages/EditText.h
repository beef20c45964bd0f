#pragma once
// Writing members back into the edits of a page. The text is set only when
// it differs and without a change notice, so an edit being typed in keeps
// its cursor and its change handler is not run again. Float members show 6
// significant digits, as dialog data always showed them; integers "%d".
//
// Main thread only.

#include <QString>
#include <cstdint>

class QLineEdit;

void ShowText(QLineEdit* edit, const QString& text);
void ShowText(QLineEdit* edit, float value);
void ShowText(QLineEdit* edit, std::int32_t value);
