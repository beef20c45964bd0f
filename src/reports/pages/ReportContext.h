#pragma once
// What a report page needs of the program around it: the document of the
// page the main window shows (looked up each time: it changes as the user
// switches pages, and is null on the comparison page), the live document
// (data folder, experiment information and steps for the PDF), the prompts,
// the report texts and the height of the screen's full-screen client area;
// and the way a page asks the chart for a peak: beginFitCut hides the report
// container and puts the active chart into cut mode, and the main window
// hands the completed cut's value back to the fit page.
//
// The documents and prompts outlive every page that holds the context.

#include <functional>

#include "PageScroll.h"
#include "PdfReportCommon.h"

class CKIVDoc;
class Prompts;

struct ReportContext {
  std::function<CKIVDoc*()> activeDocument;
  CKIVDoc* live = nullptr;
  Prompts* prompts = nullptr;
  ReportTexts texts;
  int screenClientHeight = kTallScreen;
  std::function<void()> beginFitCut;
};
