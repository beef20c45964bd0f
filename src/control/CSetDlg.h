#pragma once
// The instrument settings (caption "设置"): full-scale range of each flow
// channel, overshoot suppression of programmed heating, volume of the
// quantitative loop, detector bridge voltage, a timed purge of one gas channel,
// and a way to change the settings password.
//
// Modeless; opened once the settings password was accepted. Writes the live
// document and sends frames at once; a value outside the table of limits
// (or not a number) is refused with its field's "<field> 无效！". Its one-second purge timer
// (timer_id::kPurge, on this window) runs only while a purge runs; tests call
// PurgeTick() directly.
// Closing during a purge asks first and stops the purge on consent.
// Main thread only. The caller that shows it with new sets Qt::WA_DeleteOnClose.

#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>

#include "CommandLimits.h"

class CKIVDoc;
class CommandSender;
class Prompts;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

class CSetDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPurgeTickMs = 1000;
  static constexpr int kPurgeSeconds = 60;

  CSetDlg(CKIVDoc& doc, CommandSender& commands, Prompts& prompts, QSettings& settings,
          QWidget* parent = nullptr);
  ~CSetDlg() override;

  // save = true: widgets into members (a number that does not parse leaves
  // its member alone and marks it invalid); false: members into widgets.
  void UpdateData(bool save);

  // The group buttons.
  void OnRangeChannelChanged(int index);
  void OnRangeOk();
  void OnOvershootOk();
  void OnLoopVolumeOk();
  void OnBridgeVoltageOk();
  void OnPurgeButton();  // "开始" / "停止"
  void OnChangePassword();
  // The language of the next start ("zh", "en", or the system's when empty),
  // stored in the settings; the windows open now keep theirs.
  void OnLanguageChosen(int index);
  // One second of the purge countdown.
  void PurgeTick();

  bool PurgeRunning() const { return m_purgeRunning; }
  int RemainingSeconds() const { return m_remaining; }
  bool PurgeTimerActive() const { return m_purgeTimer.isActive(); }

  QComboBox* RangeChannelList() const { return m_rangeChannelList; }
  QLineEdit* RangeEdit() const { return m_rangeEdit; }
  QLineEdit* OvershootEdit() const { return m_overshootEdit; }
  QLineEdit* LoopVolumeEdit() const { return m_loopVolumeEdit; }
  QLineEdit* BridgeVoltageEdit() const { return m_bridgeVoltageEdit; }
  QComboBox* PurgeChannelList() const { return m_purgeChannelList; }
  QPushButton* PurgeButton() const { return m_purgeButton; }
  QLabel* RemainingLabel() const { return m_remainingLabel; }
  QComboBox* LanguageList() const { return m_languageList; }

 public slots:
  // Escape, the close box and close() all end here: during a purge the user
  // is asked first, and Cancel keeps the dialog open with the purge running.
  void reject() override;
  // However the dialog finishes (also when the main window closes it), a
  // purge it runs ends with it.
  void done(int result) override;

 private:
  QGroupBox* MakeRangeGroup();
  QGroupBox* MakeOvershootGroup();
  QGroupBox* MakePurgeGroup();
  QGroupBox* MakeLoopVolumeGroup();
  QGroupBox* MakeBridgeVoltageGroup();
  QComboBox* MakeLanguageList();
  void ShowPurgeState();
  void StopPurge();

  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Prompts& m_prompts;
  QSettings& m_settings;

  // Members exchanged with the widgets.
  std::int32_t m_range = 0;  // ml/min, of m_rangeChannel
  std::int32_t m_overshoot = 0;
  std::int32_t m_remaining = 0;      // s
  float m_loopVolume = 0.0f;         // ml
  std::int32_t m_bridgeVoltage = 0;  // V
  int m_rangeChannel = 0;            // list index 0..2 = MFC-1..MFC-3
  int m_purgeChannel = 0;            // list index 0..2
  bool m_rangeValid = true;
  bool m_overshootValid = true;
  bool m_loopVolumeValid = true;
  bool m_bridgeVoltageValid = true;

  bool m_purgeRunning = false;
  int m_purgingChannel = 0;  // the channel whose purge was started
  QTimer m_purgeTimer;

  QComboBox* m_rangeChannelList = nullptr;
  QLineEdit* m_rangeEdit = nullptr;
  QLineEdit* m_overshootEdit = nullptr;
  QLineEdit* m_loopVolumeEdit = nullptr;
  QLineEdit* m_bridgeVoltageEdit = nullptr;
  QComboBox* m_purgeChannelList = nullptr;
  QPushButton* m_purgeButton = nullptr;
  QLabel* m_remainingLabel = nullptr;
  QComboBox* m_languageList = nullptr;
};
