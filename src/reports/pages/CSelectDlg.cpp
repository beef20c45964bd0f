/*
 * Offers four uses for the cut range and carries out the chosen one on OK. The choice number ties
 * the parts together: it indexes the captions and buttons, sets the row and serves as the id in
 * the button group. OnOK takes the controls through UpdateData, runs one branch and closes the
 * dialog. Two branches call functions given from outside, one opens another dialog and one writes
 * a file.
 */
#include "CSelectDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "CKIVDoc.h"
#include "CRationPeakReportDlg.h"
#include "DialogUnits.h"
#include "ExportFormats.h"
#include "Prompts.h"
#include "ReportPage.h"
#include "SafeFileWriter.h"

namespace {

constexpr QSize kDialogSize = DluSize(190, 119);
constexpr QRect kGroup = DluRect(7, 7, 176, 84);
constexpr int kChoiceX = 16;
constexpr int kFirstChoiceY = 20;
constexpr int kChoiceStep = 17;
constexpr int kChoiceWidth = 84;
constexpr int kChoiceHeight = 10;
// 20 + 2 * 17 - 2 = 52: the row of kExport, raised by 2 so that the edit, 14 high, is centred on
// the button, 10 high.
constexpr QRect kIntervalEdit = DluRect(102, kFirstChoiceY + 2 * kChoiceStep - 2, 40, 14);
constexpr QRect kOkButton = DluRect(133, 98, 50, 14);
// Whole numbers of at most nine digits fit an int32; the interval counts
// samples left out, so there is no sign.
constexpr int kMaxIntervalDigits = 9;

}  // namespace

CSelectDlg::CSelectDlg(const ReportContext& context, CKIVDoc& doc,
                       std::function<void()> openContainer, std::function<void()> redrawView,
                       QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_doc(doc),
      m_openContainer(std::move(openContainer)),
      m_redrawView(std::move(redrawView)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(tr("选择"));
  setFixedSize(kDialogSize);
  BuildControls();
  UpdateData(false);
  connect(m_okButton, &QPushButton::clicked, this, &CSelectDlg::OnOK);
}

void CSelectDlg::BuildControls() {
  (new QGroupBox(tr("此谱图应用于"), this))->setGeometry(kGroup);
  const QString captions[] = {tr("标准峰"), tr("样品峰"), tr("导出，取点间隔："), tr("比较")};
  auto* group = new QButtonGroup(this);
  for (int choice = kStandardPeak; choice <= kCompare; ++choice) {
    auto* button = new QRadioButton(captions[choice], this);
    button->setGeometry(
        DluRect(kChoiceX, kFirstChoiceY + choice * kChoiceStep, kChoiceWidth, kChoiceHeight));
    group->addButton(button, choice);
    m_choices[choice] = button;
  }
  m_choices[kCompare]->setEnabled(false);  // until SetCompare
  m_intervalEdit = new QLineEdit(this);
  m_intervalEdit->setGeometry(kIntervalEdit);
  // The pattern also accepts an empty text, so UpdateData still has to check that there is a
  // number.
  const QRegularExpression digits(QStringLiteral("\\d{0,%1}").arg(kMaxIntervalDigits));
  m_intervalEdit->setValidator(new QRegularExpressionValidator(digits, m_intervalEdit));
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

bool CSelectDlg::UpdateData(bool save) {
  if (!save) {
    m_choices[m_choice]->setChecked(true);
    m_intervalEdit->setText(QString::number(m_interval));
    return true;
  }
  for (int choice = kStandardPeak; choice <= kCompare; ++choice)
    if (m_choices[choice]->isChecked()) m_choice = choice;
  // The interval matters for the export alone, so what its edit holds does not block the other
  // choices. When the interval is refused, m_choice is already updated while m_interval keeps its
  // old value.
  if (m_choice != kExport) return true;
  bool ok = false;
  const int interval = m_intervalEdit->text().trimmed().toInt(&ok);
  if (!ok || interval < 0) {
    m_context.prompts->Notice(tr("请输入一个整数。"));
    m_intervalEdit->setFocus();
    m_intervalEdit->selectAll();
    return false;
  }
  m_interval = interval;
  return true;
}

void CSelectDlg::OnOK() {
  // Refused input leaves the dialog open. Once the input is taken the dialog closes, even when the
  // file prompt was cancelled or the writing failed.
  if (!UpdateData(true)) return;
  switch (m_choice) {
    case kStandardPeak:
      OpenStandardPeak();
      break;
    case kSamplePeak:
      if (m_openContainer) m_openContainer();
      break;
    case kExport:
      Export();
      break;
    case kCompare:
      if (m_compare) m_compare();
      break;
    default:
      break;
  }
  close();
}

void CSelectDlg::SetCompare(std::function<void()> compare) {
  m_compare = std::move(compare);
  // Tests the member, as the parameter has been moved from. Passing an empty function disables the
  // choice again.
  m_choices[kCompare]->setEnabled(static_cast<bool>(m_compare));
}

void CSelectDlg::OpenStandardPeak() {
  auto* dialog = new CRationPeakReportDlg(m_context, m_redrawView, parentWidget());
  dialog->show();
}

// A text that cannot be written is said so: the user would otherwise look
// for a file that is not there.
void CSelectDlg::Export() {
  // Stored before the document is handed to the export and before the prompt, so the new interval
  // stays in the document when the user cancels.
  m_doc.m_pointInterval = m_interval;
  // Taking front() needs at least one format listed for this place.
  const ExportFormat& format = *ExportFormatsAt(ExportPlace::Selection).front();
  const QString path = m_context.prompts->SaveFileName(
      m_context.live->m_dataFolder, QStringLiteral("text1"), QString::fromLatin1(format.extension),
      tr("文本文件(*.txt)|*.txt||"));
  if (path.isEmpty()) return;
  // Cleared so that the notice below does not carry the reason of an earlier failed write.
  SetLastWriteError({});
  if (!format.write(CutRangeInputs(m_doc), path))
    m_context.prompts->Notice(WithWriteReason(ReportSaveFailed()));
}
