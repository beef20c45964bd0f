#pragma once
// A report page's surroundings for tests: one document that is both the
// active and the live one (or a separate active one), scripted prompts, and
// the screen height the page lays out for.

#include "CKIVDoc.h"
#include "ReportContext.h"
#include "ScriptedPrompts.h"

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
