/*
 * Reads a direction and a temperature from the user and applies them as a shift to the opened
 * document. OnOK passes two gates in turn, a parse in UpdateData and a range check, and only then
 * changes the document, redraws the chart and closes. A refused value leaves the dialog open and
 * the document unchanged.
 */
#include "CTemLineHandleDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "DialogUnits.h"
#include "EditText.h"
#include "Prompts.h"

namespace {

constexpr QSize kDialogSize = DluSize(186, 78);
constexpr QRect kLeftButton = DluRect(14, 12, 50, 12);
constexpr QRect kRightButton = DluRect(74, 12, 60, 12);  // room for "Shift right"
constexpr QRect kCaption = DluRect(14, 36, 26, 12);
constexpr QRect kEdit = DluRect(42, 34, 50, 14);
constexpr QRect kHint = DluRect(96, 36, 84, 12);
constexpr QRect kOkButton = DluRect(129, 57, 50, 14);

}  // namespace

CTemLineHandleDlg::CTemLineHandleDlg(CKIVDoc& openedDoc, Prompts& prompts,
                                     std::function<void()> redrawView, QWidget* parent)
    : QDialog(parent), m_doc(openedDoc), m_prompts(prompts), m_redrawView(std::move(redrawView)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(tr("温度线处理"));
  setFixedSize(kDialogSize);
  BuildControls();
  // Needs the controls to exist; it also checks one radio button, so a direction is selected from
  // the start.
  UpdateData(false);
  connect(m_okButton, &QPushButton::clicked, this, &CTemLineHandleDlg::OnOK);
}

void CTemLineHandleDlg::BuildControls() {
  // Siblings with auto-exclusive radio buttons form the one group.
  m_leftButton = new QRadioButton(tr("左移"), this);
  m_leftButton->setGeometry(kLeftButton);
  m_rightButton = new QRadioButton(tr("右移"), this);
  m_rightButton->setGeometry(kRightButton);
  (new QLabel(tr("温度："), this))->setGeometry(kCaption);
  m_temperatureEdit = new QLineEdit(this);
  m_temperatureEdit->setGeometry(kEdit);
  // The limits are filled in from the constants, so the hint follows them if they change.
  const QString hint = tr("℃(%1-%2,精度0.1)").arg(kMinTemperatureShift).arg(kMaxTemperatureShift);
  (new QLabel(hint, this))->setGeometry(kHint);
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

// When reading, both members are set only after the number has parsed, so a failure leaves
// direction and temperature as they were.
bool CTemLineHandleDlg::UpdateData(bool save) {
  if (!save) {
    (m_direction == ShiftDirection::Left ? m_leftButton : m_rightButton)->setChecked(true);
    ShowText(m_temperatureEdit, m_temperature);
    return true;
  }
  // "nan" and "inf" parse as numbers; they must not reach the samples.
  bool ok = false;
  // QString::toFloat expects the C locale whatever the system setting: "12.5" parses, "12,5" does
  // not.
  const float temperature = m_temperatureEdit->text().trimmed().toFloat(&ok);
  if (!ok || !std::isfinite(temperature)) {
    m_prompts.Notice(tr("请输入一个数字。"));
    // Focus and selection let the user type straight over the rejected text.
    m_temperatureEdit->setFocus();
    m_temperatureEdit->selectAll();
    return false;
  }
  m_direction = m_rightButton->isChecked() ? ShiftDirection::Right : ShiftDirection::Left;
  m_temperature = temperature;
  return true;
}

void CTemLineHandleDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A number out of range gets its own notice; UpdateData has already stored it in m_temperature,
  // but the samples are untouched.
  if (!IsValidTemperatureShift(m_temperature)) {
    m_prompts.Notice(tr("温度 无效！"));
    return;
  }
  ShiftTemperatures(m_doc, m_direction, m_temperature);
  // Runs after the shift so the chart draws the new temperatures; an empty callback is allowed.
  if (m_redrawView) m_redrawView();
  close();
}
