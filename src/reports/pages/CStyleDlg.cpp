/*
 * Collects a name and a colour for one curve and appends them to the comparison document's
 * parallel lists. Both ways out end in StyleUnstyledCurve: OnOK passes what the user entered,
 * reject passes an empty name and the current colour. The m_styled flag keeps a reject that
 * follows OK from styling another curve.
 */
#include "CStyleDlg.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <array>

#include "CCompareDoc.h"
#include "DialogUnits.h"

namespace {

constexpr QSize kDialogSize = DluSize(170, 70);
constexpr QRect kNameCaption = DluRect(12, 12, 28, 12);
constexpr QRect kNameEdit = DluRect(42, 10, 116, 14);
constexpr QRect kColorCaption = DluRect(12, 32, 28, 12);
constexpr QRect kColorButton = DluRect(42, 30, 40, 14);
constexpr QRect kOkButton = DluRect(108, 50, 50, 14);
// In pixels, unlike the dialog unit geometry above.
constexpr QSize kSwatch(40, 12);

constexpr std::array<QRgb, 7> kPalette = {qRgb(255, 0, 0),   qRgb(0, 0, 255),   qRgb(0, 160, 0),
                                          qRgb(200, 0, 200), qRgb(255, 128, 0), qRgb(0, 160, 160),
                                          qRgb(0, 0, 0)};

QColor PickWithDialog(const QColor& current, QWidget* parent) {
  return QColorDialog::getColor(current, parent, CStyleDlg::tr("颜色"));
}

}  // namespace

CStyleDlg::CStyleDlg(CCompareDoc& compare, QWidget* parent)
    : QDialog(parent), m_compare(compare), m_picker(PickWithDialog) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(tr("曲线样式"));
  setFixedSize(kDialogSize);
  BuildControls();
  // The number of names already stored is the index of the first curve without one. With 8 names
  // the index is 8, and 8 % 7 = 1 proposes blue.
  SetColor(ProposedColor(static_cast<int>(m_compare.m_curveName.size())));
  UpdateData(false);
  connect(m_okButton, &QPushButton::clicked, this, &CStyleDlg::OnOK);
  connect(m_colorButton, &QPushButton::clicked, this, &CStyleDlg::OnColorButton);
}

// Colours repeat after seven curves, so neighbours differ but curve 7 gets the red of curve 0
// again.
QColor CStyleDlg::ProposedColor(int curve) {
  return QColor(kPalette[static_cast<std::size_t>(curve) % kPalette.size()]);
}

void CStyleDlg::BuildControls() {
  (new QLabel(tr("名称："), this))->setGeometry(kNameCaption);
  m_nameEdit = new QLineEdit(this);
  m_nameEdit->setGeometry(kNameEdit);
  (new QLabel(tr("颜色："), this))->setGeometry(kColorCaption);
  m_colorButton = new QPushButton(this);
  m_colorButton->setGeometry(kColorButton);
  m_colorButton->setIconSize(kSwatch);
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

void CStyleDlg::UpdateData(bool save) {
  if (save)
    m_name = m_nameEdit->text().trimmed();
  else
    m_nameEdit->setText(m_name);
}

void CStyleDlg::SetColor(const QColor& color) {
  m_color = color;
  QPixmap swatch(kSwatch);
  swatch.fill(color);
  m_colorButton->setIcon(QIcon(swatch));
}

void CStyleDlg::OnColorButton() {
  // A missing picker counts as a cancelled one: the invalid colour leaves the present choice
  // alone.
  const QColor picked = m_picker ? m_picker(m_color, this) : QColor();
  if (picked.isValid()) SetColor(picked);
}

// Names and colours run parallel to the curves: only a curve that has none
// yet takes them, so a second dialog cannot shift the names of the others.
void CStyleDlg::StyleUnstyledCurve(const QString& name, const QColor& color) {
  m_styled = true;
  const std::size_t curves = m_compare.m_curveVolt.size();
  if (m_compare.m_curveName.size() < curves) {
    // Numbers count from 1: with two names stored, an unnamed curve becomes "曲线3".
    const int number = static_cast<int>(m_compare.m_curveName.size()) + 1;
    m_compare.m_curveName.push_back(name.isEmpty() ? tr("曲线%1").arg(number) : name);
  }
  // Checked apart from the names, so a list that is already long enough does not grow when the
  // other one does.
  if (m_compare.m_curveColor.size() < curves) m_compare.m_curveColor.push_back(ColorValue(color));
}

void CStyleDlg::OnOK() {
  UpdateData(true);
  StyleUnstyledCurve(m_name, m_color);
  accept();
}

void CStyleDlg::reject() {
  // Uses m_color, so a colour picked before cancelling is kept; without a pick it is still the
  // proposed one.
  if (!m_styled) StyleUnstyledCurve({}, m_color);
  QDialog::reject();
}
