#include "CRationPeakReportDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "PeakArea.h"
#include "Prompts.h"
#include "PulseReport.h"
#include "ReportPlotFrame.h"
#include "ReportText.h"

namespace {

constexpr QSize kDialogSize = DluSize(455, 325);
constexpr QPoint kPlotPos{DluX(7), DluY(7)};
constexpr QSize kPlotDlu{441, 223};
constexpr int kRowTop = 242;  // dialog units, under the plot
constexpr int kRowStep = 20;
constexpr int kLabelX = 12;  // wide enough for "Volume [ml]:"
constexpr int kLabelWidth = 52;
constexpr int kEditX = 66;
constexpr int kEditWidth = 80;
constexpr int kRowHeight = 14;
constexpr QRect kOkButton = DluRect(398, 304, 50, 14);
constexpr int kMinDividingCount = 2;

}  // namespace

CRationPeakReportDlg::CRationPeakReportDlg(const ReportContext& context,
                                           std::function<void()> redrawView, QWidget* parent)
    : QDialog(parent), m_context(context), m_redrawView(std::move(redrawView)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(tr("标准峰"));
  setFixedSize(kDialogSize);
  // On the comparison page there is no cut to measure: the area stays -1.
  if (CKIVDoc* doc = m_context.activeDocument ? m_context.activeDocument() : nullptr) {
    m_curve = CopyReportCurve(*doc);
    m_peakArea = SelectionPeakArea(*doc);
    m_area = AreaAsInteger(m_peakArea);
  }
  BuildControls();
  UpdateData(false);
  m_areaEdit->setEnabled(false);
  connect(m_countEdit, &QLineEdit::textChanged, this, &CRationPeakReportDlg::OnCountChanged);
  connect(m_okButton, &QPushButton::clicked, this, &CRationPeakReportDlg::OnOK);
}

void CRationPeakReportDlg::BuildControls() {
  m_plot = new ReportPlotFrame(m_curve, kPlotDlu, this);
  m_plot->move(kPlotPos);
  const auto addRow = [this](int row, const QString& caption) {
    const int top = kRowTop + row * kRowStep;
    (new QLabel(caption, this))->setGeometry(DluRect(kLabelX, top, kLabelWidth, kRowHeight));
    auto* edit = new QLineEdit(this);
    edit->setGeometry(DluRect(kEditX, top, kEditWidth, kRowHeight));
    return edit;
  };
  m_areaEdit = addRow(0, tr("峰面积："));
  m_volumeEdit = addRow(1, tr("体积[ml]："));
  m_countEdit = addRow(2, tr("峰数量："));
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

bool CRationPeakReportDlg::UpdateData(bool save) {
  if (!save) {
    ShowText(m_areaEdit, m_area);
    ShowText(m_volumeEdit, m_volume);
    ShowText(m_countEdit, m_count);
    return true;
  }
  bool ok = false;
  const float volume = m_volumeEdit->text().trimmed().toFloat(&ok);
  if (!ok || !std::isfinite(volume)) {
    m_context.prompts->Notice(tr("请输入一个数字。"));
    m_volumeEdit->setFocus();
    m_volumeEdit->selectAll();
    return false;
  }
  m_volume = volume;
  m_count = m_countEdit->text();
  return true;
}

// Only the count is taken here: a volume still being typed must not raise
// its notice while the user edits the count. The area per peak is always
// the whole cut's divided by the count, so a count typed by mistake is
// undone by typing the right one; a count below 2 (or none) is one peak.
void CRationPeakReportDlg::OnCountChanged() {
  m_count = m_countEdit->text();
  const std::int32_t count = LeadingInteger(m_count);
  m_area = count >= kMinDividingCount ? AreaAsInteger(m_peakArea / static_cast<float>(count))
                                      : AreaAsInteger(m_peakArea);
  ShowText(m_areaEdit, m_area);
}

void CRationPeakReportDlg::OnOK() {
  if (!UpdateData(true)) return;
  // With the comparison page shown there is no document to take the values;
  // the dialog stays open so they can be stored once a run's page is back.
  CKIVDoc* doc = m_context.activeDocument ? m_context.activeDocument() : nullptr;
  if (!doc) return;
  doc->m_stdPeakVolume = m_volume;
  doc->m_stdPeakArea = m_area;
  if (m_redrawView) m_redrawView();
  close();
}
