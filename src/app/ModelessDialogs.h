#pragma once
// How the main window keeps its modeless dialogs: each one opened anew over
// its owner, those of a closing panel taken over, and all of them finished
// when the program closes.
//
// Main thread only.

#include <utility>

#include "DialogPlacement.h"

class QWidget;

// A new modeless window each time, over its owner (the main window or a
// panel, so that it stays above the panel); it deletes itself when closed.
template <class Dialog, class... Args>
Dialog* OpenModeless(QWidget* owner, Args&&... args) {
  auto* dialog = new Dialog(std::forward<Args>(args)..., owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  ShowCascaded(dialog, owner);
  return dialog;
}

// The panel's open dialogs live on when it closes: they go over to heir,
// where they were.
void AdoptDialogsOf(QWidget& panel, QWidget& heir);
// Finishes every dialog of window and every other top-level dialog, the
// innermost first; those that delete themselves do so later.
void FinishEveryDialog(QWidget& window);
