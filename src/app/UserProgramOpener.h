#pragma once
// Opens the editor of user-programmed experiments for its menu command. One
// editor at a time: the command brings an open one back. While a heating
// program or another automatic run goes on it is refused with a notice;
// while a user-programmed run is active it opens to watch the run. The open
// editor hears every change of the run through the context's runChanged.
//
// Main thread only. The context, the prompts and the comparison document
// outlive this; the editor deletes itself when closed and the run goes on
// without it.

#include <QPointer>

class CCompareDoc;
class CUAEDlg;
class Prompts;
class QWidget;
struct StepContext;

class UserProgramOpener {
 public:
  UserProgramOpener(StepContext& steps, Prompts& prompts, CCompareDoc& compare);

  void Open(QWidget* owner);

 private:
  StepContext& m_steps;
  Prompts& m_prompts;
  CCompareDoc& m_compare;
  QPointer<CUAEDlg> m_editor;
};
