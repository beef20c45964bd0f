#pragma once
// Opens the manual heating dialog (CHeatDlg::kManualMode) for the heating
// command and for the gas path panel's furnace box. The command keeps one
// manual dialog at a time and brings an open one back; the panel's box opens
// a new one over the panel each time.
//
// Main thread only. The document, senders, prompts and frame hooks outlive
// this; a dialog deletes itself when closed.

#include <functional>

class CHeatDlg;
class CKIVDoc;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;
class QWidget;

class ManualHeatingOpener {
 public:
  // Places a new dialog over its owner and shows it.
  using Placement = std::function<void(QWidget* dialog, QWidget* owner)>;

  ManualHeatingOpener(CKIVDoc& live, CommandSender& commands, Pause& pause, Prompts& prompts,
                      FrameHooks& frame, Placement place);

  // The heating command: the open manual dialog comes back, else a new one
  // opens over owner.
  void Open(QWidget* owner);
  CHeatDlg* OpenNew(QWidget* owner);

 private:
  CKIVDoc& m_live;
  CommandSender& m_commands;
  Pause& m_pause;
  Prompts& m_prompts;
  FrameHooks& m_frame;
  Placement m_place;
};
