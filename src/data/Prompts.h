#pragma once
// Every question and notice the program puts to the user, and its file
// dialogs. The program shows real boxes; tests answer from a script.

#include <QCoreApplication>
#include <QString>

enum class PromptIcon { Information, Warning, Question, Critical };
// OpenKeepDelete: buttons "打开" (answers Yes), "保留" (Cancel, also Escape)
// and "删除" (No).
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, OpenKeepDelete };
enum class PromptAnswer { Ok, Cancel, Yes, No };

inline QString NoticeTitle() {
  return QCoreApplication::translate("Prompts", "提示");
}
inline QString WarningTitle() {
  return QCoreApplication::translate("Prompts", "警告");
}

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A modal box. Timers keep running while it is open.
  virtual PromptAnswer Message(const QString& title, const QString& text, PromptIcon icon,
                               PromptButtons buttons) = 0;
  // Filters are written "描述(*.dat)|*.dat|描述(*.rat)|*.rat||". An empty
  // result means the user cancelled.
  virtual QString OpenFileName(const QString& folder, const QString& filter) = 0;
  virtual QString SaveFileName(const QString& folder, const QString& proposedName,
                               const QString& defaultExtension, const QString& filter) = 0;

  // The common case: a notice with an OK button.
  void Notice(const QString& text) {
    Message(NoticeTitle(), text, PromptIcon::Information, PromptButtons::Ok);
  }
};
