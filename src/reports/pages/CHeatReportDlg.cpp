/*
 * Shows a curve with marks on it and one computed amount, all held in members that the controls
 * mirror. A typed area or a new document weight goes through Compute to the amount. Clicking,
 * deleting and clearing change m_marks, after which the plot and the list box are brought into
 * line. OnDelete uses a list row as the index of a mark, so both must stay in the same order.
 * HeatReportFile carries the data to and from files.
 */
#include "CHeatReportDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <cmath>
#include <limits>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "HeatReport.h"
#include "ReportKindPdfs.h"
#include "ReportPlotFrame.h"
#include "ReportText.h"
#include "TimerIds.h"

namespace {
constexpr QSize kPageDlu{455, 516};
constexpr int kPlotAtDlu = 7;
// The Tm group under the field grid's three rows, with its buttons beside
// the list box.
constexpr QRect kTmGroup{20, 490, 420, 280};
// Relative to the group box, which is the list's parent. It ends at 10 + 400 = 410 and 24 + 246 =
// 270, leaving 10 pixels inside the group's 420 by 280.
constexpr QRect kTmListInGroup{10, 24, 400, 246};
// Only the position is given, with width and height left at 0. The x of 460 clears the group,
// which ends at 20 + 420 = 440.
constexpr QRect kDeleteButton{460, 514, 0, 0};
constexpr QRect kClearButton{460, 549, 0, 0};
using Kind = ReportKindInfo<ReportKind::Heat>;
using KindPdf = ReportKindPdf<ReportKind::Heat>;

}  // namespace

CHeatReportDlg::CHeatReportDlg(const ReportContext& context, QWidget* parent)
    : ReportPage(context, kPageDlu, parent) {
  CreateControls();
  CKIVDoc* doc = ActiveDocument();
  if (doc) m_curve = CopyReportCurve(*doc);
  // The curve is shown for any active document, but saving also needs a selected range. The test
  // of doc comes first so that a null pointer is never dereferenced.
  m_save->setEnabled(doc && HasSelectedRange(*doc));
  PlaceOpenSave(m_open, m_save);
  // Without a document m_expType stays -1, the weight stays empty and the captions remain those
  // set in CreateControls.
  if (doc) {
    m_expType = doc->m_expType;
    const AmountCaptions captions = AmountCaptionsFor(m_expType);
    m_amountLabel->setText(captions.mmol);
    m_amountMlLabel->setText(captions.ml);
    m_stdPeakArea = doc->m_stdPeakArea;
    m_peakArea = doc->m_peakArea;
    m_stdPeakVolume = doc->m_stdPeakVolume;
    m_weight = WeightText(doc->m_sampleWeight);
    Compute();
  }
  StartRefreshTimer();
  UpdateData(false);
  Redraw();
}

void CHeatReportDlg::CreateControls() {
  QWidget* body = Body();
  m_plot = new ReportPlotFrame(m_curve, kReportPlotDlu, body);
  m_plot->move(DluX(kPlotAtDlu), DluY(kPlotAtDlu));
  // The frame receives a pointer to the marks, so changes to m_marks reach it at the next redraw
  // without setting the style again.
  m_plot->SetStyle({.temperature = true, .marks = &m_marks.Marks()});
  m_plot->SetCursorLine(true);
  connect(m_plot, &ReportPlotFrame::Clicked, this, &CHeatReportDlg::OnPlotClicked);

  m_stdPeakAreaEdit = AddField(tr("标峰面积："), 0, 0, true);
  m_peakAreaEdit = AddField(tr("峰面积："), 0, 1, true);
  // The labels of both amount fields are kept because the constructor replaces their captions to
  // suit the experiment type.
  m_amountEdit = AddField(tr("脱附量[mmol/g]："), 1, 0, false, &m_amountLabel);
  m_amountMlEdit = AddField(tr("脱附量[ml/g]："), 1, 1, false, &m_amountMlLabel);
  m_stdPeakVolumeEdit = AddField(tr("标峰体积[ml]："), 2, 0, false);
  m_weightEdit = AddField(tr("样品重量[ g ]："), 2, 1, false);
  for (QLineEdit* edit : {m_stdPeakAreaEdit, m_peakAreaEdit})
    connect(edit, &QLineEdit::textChanged, this, &CHeatReportDlg::OnAreaChanged);

  auto* group = new QGroupBox(tr("Tm值列表"), body);
  group->setGeometry(kTmGroup);
  m_tmList = new QListWidget(group);
  m_tmList->setGeometry(kTmListInGroup);
  m_delete = AddButton(tr("删除"), kDeleteButton);
  m_clear = AddButton(tr("清空"), kClearButton);
  connect(m_delete, &QPushButton::clicked, this, &CHeatReportDlg::OnDelete);
  connect(m_clear, &QPushButton::clicked, this, &CHeatReportDlg::OnClear);

  m_open = AddButton(tr("打开"), {});
  m_save = AddButton(tr("保存"), {});
  connect(m_open, &QPushButton::clicked, this, &CHeatReportDlg::OnOpen);
  connect(m_save, &QPushButton::clicked, this, &CHeatReportDlg::OnSave);
}

// The amount is a result: it is never read back from its 6-digit text.
void CHeatReportDlg::UpdateData(bool save) {
  if (save) {
    m_stdPeakArea = LeadingInteger(m_stdPeakAreaEdit->text());
    m_peakArea = LeadingInteger(m_peakAreaEdit->text());
    return;
  }
  ShowText(m_stdPeakAreaEdit, m_stdPeakArea);
  ShowText(m_peakAreaEdit, m_peakArea);
  ShowText(m_amountEdit, m_amount);
  // The ml figure is derived from m_amount each time it is shown and has no member of its own, so
  // the two amounts cannot drift apart.
  ShowText(m_amountMlEdit, AmountMlFromMmol(m_amount));
  ShowText(m_stdPeakVolumeEdit, m_stdPeakVolume);
  ShowText(m_weightEdit, m_weight);
}

// Without a calibration, a peak or a weight the amount keeps what it shows,
// as on the other report pages.
void CHeatReportDlg::Compute() {
  const DesorptionResults r =
      ComputeHeatAmount({m_stdPeakArea, m_stdPeakVolume, m_peakArea, m_weight});
  if (r.amountMmol) m_amount = *r.amountMmol;
}

void CHeatReportDlg::OnAreaChanged() {
  // Both areas share this slot, so both are read again whichever one was edited.
  UpdateData(true);
  Compute();
  UpdateData(false);
}

// A new sample weight in the experiment information recomputes the amount;
// an amount read from a report file otherwise stays as the file holds it.
void CHeatReportDlg::OnTimer(int id) {
  if (id != timer_id::kDialogRepaint) return;
  const std::optional<QString> weight = ChangedDocumentWeight(m_weightEdit);
  if (!weight) return;
  // Takes just the two areas, so it cannot overwrite the new weight; m_weight only has to be set
  // before Compute.
  UpdateData(true);
  m_weight = *weight;
  Compute();
  UpdateData(false);
}

HeatReportFile CHeatReportDlg::ToReportFile() const {
  // The calibration volume and the weight are not put into the file. An area edited after opening
  // a report is therefore computed with the values the page already has.
  HeatReportFile file;
  file.voltages = m_curve.voltage;
  file.temperatures = m_curve.temperature;
  file.stdPeakArea = m_stdPeakArea;
  file.peakArea = m_peakArea;
  file.amount = m_amount;
  for (const TmMark& mark : m_marks.Marks()) file.marks.push_back({mark.x, mark.y});
  return file;
}

void CHeatReportDlg::TakeReportFile(HeatReportFile file) {
  m_curve.voltage = std::move(file.voltages);
  m_curve.temperature = std::move(file.temperatures);
  m_stdPeakArea = file.stdPeakArea;
  m_peakArea = file.peakArea;
  m_amount = file.amount;
  // Cleared first so that the file's marks replace the page's instead of joining them. OnOpen
  // starts from the page's own report, so marks that loading leaves alone come back here
  // unchanged.
  m_marks.Clear();
  for (const ReportMark& mark : file.marks) m_marks.Add({mark.x, mark.y});
}

void CHeatReportDlg::Redraw() {
  m_plot->Redraw();
  // The scale is valid only after the redraw, and the list texts are computed with it, so this
  // order must stay.
  m_xScale = m_plot->XScale();
  m_tmList->clear();
  m_tmList->addItems(m_marks.ListTexts(m_curve, m_xScale));
}

void CHeatReportDlg::OnPlotClicked(QPoint at) {
  // A click that adds no mark leaves the page untouched, with no change reported.
  if (!m_marks.AddByClick(at, m_plot->size(), m_curve)) return;
  UserChanged();
  m_plot->Redraw();
  m_xScale = m_plot->XScale();
  // Adds one row instead of rebuilding the list, which relies on the new mark being the last one
  // in m_marks.
  m_tmList->addItem(TmListText(TmFromX(m_curve, at.x(), m_xScale)));
}

void CHeatReportDlg::OnDelete() {
  const QList<QListWidgetItem*> selected = m_tmList->selectedItems();
  if (selected.isEmpty()) return;
  if (!m_marks.Delete(m_tmList->row(selected.first()))) return;
  UserChanged();
  Redraw();
}

void CHeatReportDlg::OnClear() {
  m_marks.Clear();
  UserChanged();
  Redraw();
}

// A file may hold fewer fields than a whole report: the values it lacks
// keep what the page had.
void CHeatReportDlg::OnOpen() {
  const QString path = AskOpenReport();
  if (path.isEmpty()) return;
  // Fields a short file does not reach keep what the page shows.
  UpdateData(true);
  HeatReportFile file = ToReportFile();
  const FileRead read = Kind::Load(path, file);
  if (!read.opened) {
    NoticeOpenFailed();
    return;
  }
  TakeReportFile(std::move(file));
  UpdateData(false);
  // A loaded curve can change the scale, so the Tm texts are rebuilt along with the plot.
  Redraw();
  SaveAfterOpen(read.damage, m_save);
}

void CHeatReportDlg::OnSave() {
  UpdateData(true);
  const HeatReportFile file = ToReportFile();
  SaveReportOrPdf(
      kHeatReportName, HeatSaveFilter(),
      [&](const QString& path) { return Kind::Save(path, file); },
      [&](const QString& path) {
        // The PDF also needs the experiment type and the scale of the last redraw, which the
        // report file does not carry.
        return KindPdf::Write(path, Context().texts, LiveDocument(), file, {m_expType, m_xScale},
                              CurveOriginOfPage());
      },
      QString::fromLatin1(Kind::kExtension));
}
