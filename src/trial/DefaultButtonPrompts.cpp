/*
 * Chooses each answer from the button set alone, ignoring the icon, and logs the box in `shown`;
 * `second` is copied as it stands, so the owner must update it before boxes are shown.
 */
#include "DefaultButtonPrompts.h"

PromptAnswer DefaultButtonAnswer(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
    case PromptButtons::OpenKeepDelete:  // "打开" is its Yes
      return PromptAnswer::Yes;
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
      break;
  }
  return PromptAnswer::Ok;
}

PromptAnswer DefaultButtonPrompts::Message(const QString& title, const QString& text, PromptIcon,
                                           PromptButtons buttons) {
  const PromptAnswer answer = DefaultButtonAnswer(buttons);
  shown.push_back({title, text, buttons, answer, second});
  return answer;
}
