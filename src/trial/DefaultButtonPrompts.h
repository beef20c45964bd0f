#pragma once
// Boxes when nobody is there to answer them: each is answered as its default
// button would be (OK, or Yes where the box has one) and kept, with the
// second of the run it came in, for the run's report. File dialogs are
// cancelled.
//
// Main thread only.

#include <QString>
#include <vector>

#include "Prompts.h"

// What a box's default button answers: Yes where the box has one, else OK.
PromptAnswer DefaultButtonAnswer(PromptButtons buttons);

struct AnsweredBox {
  QString title;
  QString text;
  PromptButtons buttons = PromptButtons::Ok;
  PromptAnswer answer = PromptAnswer::Ok;
  int second = 0;  // of the run, when it was shown
};

class DefaultButtonPrompts final : public Prompts {
 public:
  PromptAnswer Message(const QString& title, const QString& text, PromptIcon icon,
                       PromptButtons buttons) override;
  QString OpenFileName(const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
    return {};
  }

  std::vector<AnsweredBox> shown;
  int second = 0;  // stamped on the boxes shown from now on
};
