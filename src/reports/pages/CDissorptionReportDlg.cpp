/*
 * Keeps the report's data in members and treats the line edits as a view of them. The constructor
 * builds the controls, copies the active document's figures and computes the results from them.
 * When the weight changes, by timer or through its field, the texts are taken with
 * UpdateData(true), Compute derives the results and UpdateData(false) shows them. Files go through
 * DesorptionReportFile, which ReportFile fills and ApplyReportFile takes back; OnOpen then shows
 * the loaded results without calling Compute.
 */
#include "CDissorptionReportDlg.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "CKIVDoc.h"
#include "DesorptionReport.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "ReportKindPdfs.h"
#include "ReportPlotFrame.h"
#include "ReportText.h"
#include "TimerIds.h"

namespace {
constexpr QSize kBodyDlu{455, 436};
constexpr QSize kPlotDlu{430, 223};
constexpr int kPlotLeftDlu = 7;
constexpr int kPlotTopDlu = 7;
const QString kProposedName = QStringLiteral("dReport1");
using Kind = ReportKindInfo<ReportKind::Desorption>;
using KindPdf = ReportKindPdf<ReportKind::Desorption>;

}  // namespace

CDissorptionReportDlg::CDissorptionReportDlg(const ReportContext& context, QWidget* parent)
    : ReportPage(context, kBodyDlu, parent) {
  // The controls come first, because Initialise writes into the fields, enables or disables the
  // save button and redraws the plot.
  CreateControls();
  Initialise();
}

void CDissorptionReportDlg::CreateControls() {
  m_plot = new ReportPlotFrame(m_curve, kPlotDlu, Body());
  m_plot->move(DluX(kPlotLeftDlu), DluY(kPlotTopDlu));
  m_plot->SetCursorLine(true);

  // Left: what was measured and the calibration; right: the results.
  m_sampleNameEdit = AddField(tr("样品名称："), 0, 0, true);
  m_operatorEdit = AddField(tr("检测员："), 1, 0, true);
  m_temperatureEdit = AddField(tr("脱附温度[℃]："), 2, 0, true);
  m_stdPeakAreaEdit = AddField(tr("脉冲峰面积："), 3, 0, false);
  m_stdPeakVolumeEdit = AddField(tr("脉冲峰体积[ml]："), 4, 0, false);
  // The two numbers are row and column, so 0, 1 is the top of the right-hand column. The flag is
  // true for the three fields the user can type in and false for the rest.
  m_weightEdit = AddField(tr("样品重量[ g ]："), 0, 1, false);
  m_amountMmolEdit = AddField(tr("脱附量[mmol/g]："), 1, 1, false);
  m_amountMlEdit = AddField(tr("脱附量[ml/g]："), 2, 1, false);
  m_peakAreaEdit = AddField(tr("脱附峰面积："), 3, 1, false);
  m_desorbedVolumeEdit = AddField(tr("脱附总量[ml]："), 4, 1, false);
  // The text is set before the signal is connected, so this first value does not run
  // OnWeightChanged.
  m_weightEdit->setText(m_weight);
  connect(m_weightEdit, &QLineEdit::textChanged, this, &CDissorptionReportDlg::OnWeightChanged);

  // No rectangle is given here; Initialise positions both buttons through PlaceOpenSave.
  m_save = AddButton(tr("保存"), {});
  m_open = AddButton(tr("打开"), {});
  connect(m_save, &QPushButton::clicked, this, &CDissorptionReportDlg::OnSave);
  connect(m_open, &QPushButton::clicked, this, &CDissorptionReportDlg::OnOpen);
}

void CDissorptionReportDlg::Initialise() {
  CKIVDoc* doc = ActiveDocument();
  // Without a document the members keep their defaults, a weight of "1" and zero figures, and the
  // page can still open a report file.
  if (doc) {
    m_weight = WeightText(doc->m_sampleWeight);
    m_stdPeakArea = doc->m_stdPeakArea;
    m_stdPeakVolume = doc->m_stdPeakVolume;
    m_peakArea = doc->m_peakArea;
    // Compute reads the four members set above, so it has to come after all of them.
    Compute();
  }
  UpdateData(false);
  StartRefreshTimer();
  if (doc && HasSelectedRange(*doc)) {
    m_curve = CopyReportCurve(*doc);
    m_curve.temperature.clear();
  } else {
    // With no document or no selected range there is no curve to report, so saving starts
    // disabled.
    m_save->setEnabled(false);
  }
  PlaceOpenSave(m_open, m_save);
  m_plot->Redraw();
}

void CDissorptionReportDlg::UpdateData(bool save) {
  if (save) {
    m_sampleName = m_sampleNameEdit->text();
    m_operatorName = m_operatorEdit->text();
    m_temperature = LeadingInteger(m_temperatureEdit->text());
    m_weight = m_weightEdit->text();
    return;
  }
  ShowText(m_sampleNameEdit, m_sampleName);
  ShowText(m_operatorEdit, m_operatorName);
  ShowText(m_temperatureEdit, m_temperature);
  ShowText(m_weightEdit, m_weight);
  ShowText(m_amountMmolEdit, m_amountMmol);
  ShowText(m_amountMlEdit, m_amountMl);
  ShowText(m_stdPeakAreaEdit, m_stdPeakArea);
  ShowText(m_stdPeakVolumeEdit, m_stdPeakVolume);
  ShowText(m_peakAreaEdit, m_peakArea);
  ShowText(m_desorbedVolumeEdit, m_desorbedVolume);
}

void CDissorptionReportDlg::Compute() {
  const DesorptionResults results =
      ComputeDesorptionResults({m_stdPeakArea, m_stdPeakVolume, m_peakArea, m_weight});
  // Each result is optional and is tested by itself: if amountMl is missing while m_amountMl holds
  // 1.5, the page goes on showing 1.5.
  if (results.desorbedVolume) m_desorbedVolume = *results.desorbedVolume;
  if (results.amountMl) m_amountMl = *results.amountMl;
  if (results.amountMmol) m_amountMmol = *results.amountMmol;
}

DesorptionReportFile CDissorptionReportDlg::ReportFile() const {
  // Designated initialisers must follow the declaration order of DesorptionReportFile, so a
  // reordering there has to be repeated here.
  return {.voltages = m_curve.voltage,
          .sampleName = m_sampleName,
          .operatorName = m_operatorName,
          .temperature = m_temperature,
          .weight = m_weight,
          .amountMl = m_amountMl,
          .amountMmol = m_amountMmol,
          .stdPeakArea = m_stdPeakArea,
          .stdPeakVolume = m_stdPeakVolume,
          .peakArea = m_peakArea,
          .desorbedVolume = m_desorbedVolume};
}

void CDissorptionReportDlg::ApplyReportFile(const DesorptionReportFile& file) {
  // Changes members only; the caller has to show them with UpdateData(false) and redraw the plot.
  m_curve.voltage = file.voltages;
  m_curve.temperature.clear();
  m_sampleName = file.sampleName;
  m_operatorName = file.operatorName;
  m_temperature = file.temperature;
  m_weight = file.weight;
  m_amountMl = file.amountMl;
  m_amountMmol = file.amountMmol;
  m_stdPeakArea = file.stdPeakArea;
  m_stdPeakVolume = file.stdPeakVolume;
  m_peakArea = file.peakArea;
  m_desorbedVolume = file.desorbedVolume;
}

void CDissorptionReportDlg::OnTimer(int id) {
  if (id != timer_id::kDialogRepaint) return;
  const std::optional<QString> weight = ChangedDocumentWeight(m_weightEdit);
  if (!weight) return;
  // Saves the typed name, operator and temperature, which UpdateData(false) would otherwise
  // overwrite with older members. It also reads the old weight from its field, so the document's
  // weight must be assigned after it.
  UpdateData(true);
  m_weight = *weight;
  Compute();
  UpdateData(false);
}

void CDissorptionReportDlg::OnWeightChanged() {
  UpdateData(true);
  Compute();
  UpdateData(false);
}

void CDissorptionReportDlg::OnOpen() {
  const QString path = AskOpenReport();
  if (path.isEmpty()) return;
  // Fields a short file does not reach keep what the page shows.
  UpdateData(true);
  DesorptionReportFile file = ReportFile();
  const FileRead read = Kind::Load(path, file);
  // Load worked on a local copy, so a file that cannot be opened leaves the page's curve and
  // results as they were.
  if (!read.opened) {
    NoticeOpenFailed();
    return;
  }
  ApplyReportFile(file);
  UpdateData(false);
  m_plot->Redraw();
  SaveAfterOpen(read.damage, m_save);
}

void CDissorptionReportDlg::OnSave() {
  UpdateData(true);
  const DesorptionReportFile report = ReportFile();
  // Both writers capture the report by reference, so they can be called only while OnSave is still
  // running.
  SaveReportOrPdf(
      kProposedName, tr("报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||"),
      [&](const QString& path) { return Kind::Save(path, report); },
      [&](const QString& path) {
        return KindPdf::Write(path, Context().texts, LiveDocument(), report, {},
                              CurveOriginOfPage());
      },
      QString::fromLatin1(Kind::kExtension));
}
