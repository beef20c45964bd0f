#pragma once
// "流量设置": the gas or binary mixture and the flow of one flow channel.
//
// Mode 0 works for the manual gas path panel: "确定" stores the choice in the
// channel's entry of m_panelGas and commands the flow module at once. Mode 3
// works for a user-programmed step being edited: the choice goes to
// m_stepGas with the texts of both gases, and nothing is sent. The dialog
// stays open after "确定"; "确定" is enabled again by any change.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the document, the sender and the prompts outlive the dialog.

#include <QDialog>
#include <cstdint>

class CKIVDoc;
class CommandSender;
class Prompts;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFlowSetDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode : int {
    kManualMode = 0,  // the manual panel's channel entry; sent at once
    kStepMode = 3,    // the entry of the step being edited; nothing is sent
  };
  // What the flow edit shows for a channel whose flow has not been set.
  static constexpr std::int32_t kDefaultFlow = 30;

  // channel: 1..3, the channel clicked on the panel.
  CFlowSetDlg(Mode mode, int channel, CKIVDoc& doc, CommandSender& commands, Prompts& prompts,
              QWidget* parent = nullptr);

  // save = true: controls to members (false, with a notice, when an edit does
  // not hold a whole number); save = false: members to controls.
  bool UpdateData(bool save);
  void OnOK();

  int Channel() const { return m_channel; }
  QComboBox* ChannelList() const { return m_channelList; }
  QComboBox* GasAList() const { return m_gasAList; }
  QComboBox* GasBList() const { return m_gasBList; }
  QLineEdit* RatioAEdit() const { return m_ratioAEdit; }
  QLineEdit* RatioBEdit() const { return m_ratioBEdit; }
  QLineEdit* FlowEdit() const { return m_flowEdit; }
  QPushButton* OkButton() const { return m_okButton; }

  std::int32_t m_gasASelection = 0;
  std::int32_t m_gasBSelection = 0;
  std::int32_t m_ratioA = 0;
  std::int32_t m_ratioB = 0;
  std::int32_t m_flow = kDefaultFlow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void WidenForGasNames();
  void LoadEntry();
  void EnableOk();

  const Mode m_mode;
  const int m_channel;
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Prompts& m_prompts;

  QComboBox* m_channelList = nullptr;
  QComboBox* m_gasAList = nullptr;
  QComboBox* m_gasBList = nullptr;
  QLineEdit* m_ratioAEdit = nullptr;
  QLineEdit* m_ratioBEdit = nullptr;
  QLineEdit* m_flowEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
