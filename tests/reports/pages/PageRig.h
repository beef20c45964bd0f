#pragma once
// A report page's surroundings for tests: one document that is both the
// active and the live one (or a separate active one), scripted prompts, and
// the screen height the page lays out for.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "CKIVDoc.h"
#include "ReportContext.h"
#include "ScriptedPrompts.h"

// Keys as the user presses them, through the widget's own event handling.
inline void PressKey(QWidget* widget, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Types text at the end of an edit.
inline void TypeInto(QWidget* edit, const QString& text) {
  PressKey(edit, Qt::Key_End);
  for (const QChar c : text) PressKey(edit, Qt::Key_unknown, QString(c));
}

struct PageRig {
  explicit PageRig(int screenHeight = 1080) {
    context.activeDocument = [this] { return active; };
    context.live = &live;
    context.prompts = &prompts;
    context.screenClientHeight = screenHeight;
  }
  CKIVDoc live;
  CKIVDoc* active = &live;  // null: the comparison page is shown
  ScriptedPrompts prompts;
  ReportContext context;
};
