#pragma once
// "恒温控制": switches one constant-temperature zone on at a setpoint, or off.
//
// Manual mode (0) changes the live document's zone state and sends the zone
// frames; the step-editing modes (1 new step, 2 existing step, as the gas
// path panel passes them) change the zone fields of the step being edited and
// send nothing. In mode 2 the step is only shown: the button is disabled.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the document, the sender and the prompts outlive the dialog.

#include <QDialog>
#include <cstdint>

#include "CommandLimits.h"
#include "PanelMode.h"

class CKIVDoc;
class CommandSender;
class Prompts;
class QComboBox;
class QLineEdit;
class QPushButton;

class CCTDlg : public QDialog {
  Q_OBJECT
 public:
  // zone: 0 TCD, 1 six-port valve, 2 steam generator, 3 heated lines.
  CCTDlg(int zone, PanelMode mode, CKIVDoc& doc, CommandSender& commands, Prompts& prompts,
         QWidget* parent = nullptr);

  // The zone's name in the category list.
  static QString ZoneName(int zone);

  // Initialisation and category change: button, edit and setpoint from the zone.
  void OnCategoryChange();
  void OnStartStop();

  // save = true: edit to member (false, with a notice, when the edit does not
  // hold a whole number); save = false: member to edit.
  bool UpdateData(bool save);

  int Zone() const { return m_zone; }
  QComboBox* Category() const { return m_category; }
  QLineEdit* TempEdit() const { return m_tempEdit; }
  QPushButton* StartButton() const { return m_startButton; }

  std::int32_t m_editTemp = 0;

 private:
  std::uint8_t ZoneOn() const;
  std::int32_t ZoneTemp() const;
  // The zone's flag and setpoint: the live ones, sent at once, in manual
  // mode; the edited step's otherwise.
  void SetZone(std::uint8_t on, std::int32_t temp);
  void ShowZoneState();

  const int m_zone;
  const PanelMode m_mode;
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Prompts& m_prompts;

  QComboBox* m_category = nullptr;
  QLineEdit* m_tempEdit = nullptr;
  QPushButton* m_startButton = nullptr;
};
