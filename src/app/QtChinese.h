#pragma once
// Qt's own texts (file dialogs, standard buttons, the About box) in
// Simplified Chinese, from the translation Debian ships with Qt.

#include <QTranslator>
#include <memory>

// Loads and installs Qt's Chinese translation; null when it is not installed
// (Qt then speaks English and the program still runs). Removed again when the
// returned translator goes.
std::unique_ptr<QTranslator> InstallQtChinese();
