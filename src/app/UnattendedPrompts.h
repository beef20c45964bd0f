#pragma once
// The answers given when nobody can answer: the program was told to end by a
// signal or lost its display. Every "will stop" question is agreed to, since
// stopping is the safe state; questions with Yes and No get No, so that
// nothing is retried or started; a file offered is kept as it is; file
// dialogs are cancelled.

#include "Prompts.h"

class UnattendedPrompts final : public Prompts {
 public:
  PromptAnswer Message(const QString&, const QString&, PromptIcon, PromptButtons buttons) override {
    if (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel)
      return PromptAnswer::No;
    if (buttons == PromptButtons::OpenKeepDelete) return PromptAnswer::Cancel;
    return PromptAnswer::Ok;
  }
  QString OpenFileName(const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
    return {};
  }
};
