#pragma once
// Reading the files that lead to commands, checked against the table of
// limits before anything of them is used: user-programmed templates and the
// settings file.
//
// Main thread only.

#include <QString>

#include "SettingsFile.h"

class CKIVDoc;

// How a template came in.
struct TemplateLoad {
  bool loaded = false;
  QString outsideLimits;  // the first value outside the limits, when refused for one
};

// LoadUaeTemplate, refused as a whole when any record lies outside the
// limits: the template is first read into a document of its own (with the
// zones of m_stepEdit, which a loaded gas-path step takes) and checked
// there, so a refused file leaves the document exactly as it was.
TemplateLoad LoadCheckedUaeTemplate(CKIVDoc& doc, const QString& path, bool append);

// ReadSettingsFile, except that a flow range, overshoot suppression or
// bridge voltage outside the limits is not taken: the value held before
// reading stays. These are sent to the instrument as they stand.
SettingsReadResult ReadCheckedSettingsFile(CKIVDoc& doc, ChartRanges& ranges);
