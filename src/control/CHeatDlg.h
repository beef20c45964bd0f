#pragma once
// "升温控制": edits a furnace heating program of up to ten segments and the
// cold trap setpoint.
//
// Mode 0 (manual) works on the live document's manual program, sends it to
// the instrument and starts and stops it; the main window's completion
// monitor (timer_id::kHeatMonitor) watches the running program. Mode 3 edits the heating
// program of a user-programmed step (m_uaeSegCount and its arrays) and sends
// nothing; "确定" stores it and closes with OK.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the frames block the window for their 100 ms pauses. The document,
// the senders, the prompts and the frame hooks outlive the dialog.

#include <QDialog>
#include <QTimer>
#include <cstdint>

#include "HeatProgram.h"

class CKIVDoc;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CHeatDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode : int {
    kManualMode = 0,  // the live manual program: sent, started and stopped here
    kStepMode = 3,    // the program of a user-programmed heating step: stored only
  };
  // How often an open manual dialog brings its buttons in line with the
  // document, which the runner, the stop command and other dialogs change.
  static constexpr int kSyncMs = 1000;

  CHeatDlg(Mode mode, CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
           FrameHooks& frame, QWidget* parent = nullptr);
  ~CHeatDlg() override;

  // The most recently opened manual dialog that is still open, or none.
  static CHeatDlg* OpenManualDialog();

  // Button and list handlers, as the user's clicks call them.
  void OnSelectRow(int row);
  void OnAddOrModify();
  void OnClear();
  // Mode 0: starts the program, or stops it when it runs or has no segment.
  // Mode 3: stores the program in the step being edited and closes.
  void OnStartStop();
  void OnColdStartStop();

  // Ends the manual program: HeatStop, the monitor timer stopped, the
  // dialog reset to idle. What the completion monitor calls once the furnace
  // has cooled after reaching its target.
  void StopProgram();
  // Takes the running state and the cold trap state from the document.
  void SyncRunState();

  // save = true: edits to members (false, with a notice, when an edit does
  // not hold a whole number); save = false: members to edits.
  bool UpdateData(bool save);

  const HeatSegments& Segments() const { return m_segments; }
  bool Running() const { return m_running != 0; }

  QLabel* SegmentLabelText() const { return m_segmentLabel; }
  QLineEdit* TempEdit() const { return m_tempEdit; }
  QLineEdit* RateEdit() const { return m_rateEdit; }
  QLineEdit* HoldEdit() const { return m_holdEdit; }
  QLineEdit* ColdEdit() const { return m_coldEdit; }
  QListWidget* SegmentList() const { return m_list; }
  QPushButton* AddButton() const { return m_addButton; }
  QPushButton* ClearButton() const { return m_clearButton; }
  QPushButton* StartButton() const { return m_startButton; }
  QPushButton* ColdButton() const { return m_coldButton; }

  // Edit values.
  std::int32_t m_editTemp = 0;
  std::int32_t m_editRate = 10;
  std::int32_t m_editHold = 0;
  std::int32_t m_editColdTemp = 0;

 public slots:
  void done(int result) override;

 private:
  void BuildWidgets();
  void LoadProgram();
  void FillList();
  void ShowRunState();
  void ShowAddMode();
  void StartProgram();
  void StoreStep();
  void WriteManualProgram();
  void SendSegment(int index);
  void SyncAllManualDialogs();
  void Forget();

  const Mode m_mode;
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Pause& m_pause;
  Prompts& m_prompts;
  FrameHooks& m_frame;

  HeatSegments m_segments;
  std::uint8_t m_running = 0;
  std::int32_t m_selectedRow = 0;  // 0 is the header row
  bool m_modifying = false;        // the add button reads "修改"
  QTimer m_syncTimer;

  QLabel* m_segmentLabel = nullptr;
  QLineEdit* m_tempEdit = nullptr;
  QLineEdit* m_rateEdit = nullptr;
  QLineEdit* m_holdEdit = nullptr;
  QLineEdit* m_coldEdit = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_addButton = nullptr;
  QPushButton* m_clearButton = nullptr;
  QPushButton* m_startButton = nullptr;
  QPushButton* m_coldButton = nullptr;
};
