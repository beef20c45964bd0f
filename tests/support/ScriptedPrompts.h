/*
 * Stands in for the real prompts in tests, so code that asks the user something runs without a
 * window. Message takes its reply from answers; both file dialogs draw on the one queue files, so
 * a test fills that in the order the dialogs will open.
 */
#pragma once
// Test form of Prompts: records every box and answers from a script.

#include <deque>
#include <vector>

#include <QString>

#include "Prompts.h"
#include "QStringPrinter.h"

struct PromptRecord {
  QString title;
  QString text;
  PromptIcon icon;
  PromptButtons buttons;
};

class ScriptedPrompts final : public Prompts {
 public:
  PromptAnswer Message(const QString& title, const QString& text, PromptIcon icon,
                       PromptButtons buttons) override {
    shown.push_back({title, text, icon, buttons});
    // A scripted answer goes back as it stands, even one the box has no button for; the defaults
    // below apply only when the script has run out.
    if (answers.empty()) {
      if (buttons == PromptButtons::OpenKeepDelete) return PromptAnswer::Cancel;  // keep
      return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString OpenFileName(const QString& folder, const QString& filter) override {
    lastFolder = folder;
    lastFilter = filter;
    return NextFile();
  }
  QString SaveFileName(const QString& folder, const QString& proposedName, const QString&,
                       const QString& filter) override {
    lastFolder = folder;
    lastFilter = filter;
    lastProposedName = proposedName;
    return NextFile();
  }

  std::vector<PromptRecord> shown;
  std::deque<PromptAnswer> answers;  // default: Ok (Yes for yes/no, keep for open/keep/delete)
  std::deque<QString> files;         // default: cancelled
  QString lastFolder, lastFilter, lastProposedName;

 private:
  QString NextFile() {
    // An empty name is what the caller sees as a cancelled dialog.
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
  }
};
