#pragma once
// The temperature line dialog: shifts the opened document's temperature
// curve left (down) or right (up) by 0 to 50 ℃ and has its chart redrawn.
// Modeless; it deletes itself when closed.
//
// Main thread only. The document and the prompts outlive the dialog.

#include <QDialog>
#include <functional>

#include "TemperatureShift.h"

class CKIVDoc;
class Prompts;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CTemLineHandleDlg : public QDialog {
  Q_OBJECT
 public:
  // redrawView: redraws the opened page's chart after a shift.
  CTemLineHandleDlg(CKIVDoc& openedDoc, Prompts& prompts, std::function<void()> redrawView,
                    QWidget* parent = nullptr);

  // Controls <-> members. Taking the controls fails, with a notice, when the
  // temperature is not a number.
  bool UpdateData(bool save);

  QRadioButton* LeftButton() const { return m_leftButton; }
  QRadioButton* RightButton() const { return m_rightButton; }
  QLineEdit* TemperatureEdit() const { return m_temperatureEdit; }
  QPushButton* OkButton() const { return m_okButton; }

  ShiftDirection m_direction = ShiftDirection::Left;  // the radio group
  float m_temperature = 0.0f;                         // ℃, the size of the shift

 public slots:
  void OnOK();

 private:
  void BuildControls();

  CKIVDoc& m_doc;
  Prompts& m_prompts;
  std::function<void()> m_redrawView;
  QRadioButton* m_leftButton = nullptr;
  QRadioButton* m_rightButton = nullptr;
  QLineEdit* m_temperatureEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
