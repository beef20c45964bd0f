#pragma once
// "控制": raises and lowers the furnace and moves it forward and back.
//
// A movement takes time, so the button of the other axis stays disabled
// while the furnace moves: 28 ticks of the one-second timer after lowering,
// 15 after moving. While the furnace is raised it must not move, so the
// forward/back button stays disabled until it has been lowered again.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the frames block the window for their 100 ms pause. The furnace
// state lives in the live document, which outlives the dialog.

#include <QDialog>
#include <QTimer>
#include <cstdint>

class CKIVDoc;
class CommandSender;
class QPushButton;

class CControlDlg1 : public QDialog {
  Q_OBJECT
 public:
  // The dialog's own one-second timer (timer_id::kDialogRepaint on this
  // window). After lowering, the forward/back button is enabled again after
  // kFurnaceLiftTicks + 1 ticks; after moving, the up/down button after
  // kFurnaceSlideTicks + 1.
  static constexpr int kTickMs = 1000;

  // What the timer will enable again.
  static constexpr int kNothingPending = 0;
  static constexpr int kPendingForwardBack = 1;
  static constexpr int kPendingUpDown = 2;
  static constexpr int kIdle = -1;

  CControlDlg1(CKIVDoc& doc, CommandSender& commands, QWidget* parent = nullptr);

  void OnUpDown();
  void OnForwardBack();

  QPushButton* UpDownButton() const { return m_upDown; }
  QPushButton* ForwardBackButton() const { return m_forwardBack; }

  std::int32_t m_pending = kNothingPending;
  std::int32_t m_ticks = kIdle;
  std::int32_t m_tickLimit = 0;

 public slots:
  // One tick of the one-second timer.
  void OnTimer();

 private:
  void RefreshCaptions();
  void Arm(int pending, int limit);

  CKIVDoc& m_doc;
  CommandSender& m_commands;
  QPushButton* m_upDown = nullptr;
  QPushButton* m_forwardBack = nullptr;
  QTimer m_timer;
};
