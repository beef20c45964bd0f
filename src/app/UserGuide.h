#pragma once
// The user's guide: one HTML page per language, installed with the program
// and shown in a window of its own from the Help menu.

#include <QDialog>
#include <QString>

#include "Language.h"

class Prompts;
class QTextBrowser;

// The guide of `language`: in "guide" beside the executable, else in
// "../share/kiv7000/guide" (an installed program), else in the build tree.
// Empty when none of them holds it.
QString UserGuideFileFor(const QString& executableDir, Language language);
// The guide of the language the program speaks, over owner; a notice when
// it is not installed.
void ShowUserGuide(QWidget* owner, Prompts& prompts);

// Modeless; its links within the page work, links out open in the browser.
class CUserGuideDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CUserGuideDlg(const QString& file, QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
};
