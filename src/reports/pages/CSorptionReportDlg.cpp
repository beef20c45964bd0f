/*
 * Keeps a pulse report page as a loop between edits, members and a calculation: a changed
 * parameter, a chosen metal or a new sample weight first reads the edits into the members, then
 * recomputes, then shows the members again. The constructor fills the members from the active
 * document and the default metal before the first calculation. Opening a report replaces members
 * with the file's figures without recalculating, and saving writes a copy of the members as a
 * report or a PDF. ComputeResults also passes the amount and dispersion on to the active document,
 * when there is one.
 */
#include "CSorptionReportDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "PeakArea.h"
#include "PulseReport.h"
#include "ReportKindPdfs.h"
#include "ReportPlotFrame.h"
#include "ReportText.h"
#include "TimerIds.h"

namespace {
constexpr QSize kBodyDlu{455, 524};
constexpr int kPlotAtDlu = 7;
constexpr int kMetalRow = 10;  // the metal choice sits under the metal figures
// The top of 0 is only an offset that CreateControls moves down to the metal row. The left edge of
// 500 lines the box up with the edits of the right column, 350 + 150.
constexpr QRect kMetalComboGeometry{500, 0, 160, 23};
const QString kSaveName = QStringLiteral("sReport1");
using Kind = ReportKindInfo<ReportKind::Pulse>;
using KindPdf = ReportKindPdf<ReportKind::Pulse>;

// A result without a value leaves the member as it was, so the page goes on showing the last
// figure instead of dropping to zero.
template <typename T>
void Apply(const std::optional<T>& result, T& member) {
  if (result) member = *result;
}
}  // namespace

// Works without an active document too: the calibration, residual and weight members then keep
// their initial values, and only the metal figures and default texts enter the calculation.
CSorptionReportDlg::CSorptionReportDlg(const ReportContext& context, QWidget* parent)
    : ReportPage(context, kBodyDlu, parent) {
  CreateControls();
  CKIVDoc* doc = ActiveDocument();
  {
    // Adding the first item to an empty combo box changes its current index. Unblocked, that would
    // run OnMetalChanged, whose UpdateData(true) would copy the still empty edits over the default
    // pulse count, mass fraction and stoichiometry.
    const QSignalBlocker quiet(m_metalCombo);
    for (int i = 0; i < kMetalCount; ++i) m_metalCombo->addItem(MetalTableRow(i).name);
    m_metalCombo->setCurrentIndex(kDefaultMetal);
  }
  // The blocked signal did not run the handler, so the default metal's figures are put into the
  // members here.
  ApplyMetal(kDefaultMetal);
  if (doc) {
    m_stdPeakArea = doc->m_stdPeakArea;
    m_stdPeakVolume = doc->m_stdPeakVolume;
    m_residualArea = AreaAsInteger(SelectionPeakArea(*doc));
    doc->m_peakArea = m_residualArea;
    m_weight = WeightText(doc->m_sampleWeight);
  }
  // Needs the metal, calibration, residual area and weight in place, and must come before
  // UpdateData(false) so that the first display already holds the results.
  ComputeResults();
  UpdateData(false);
  StartRefreshTimer();
  // Without a selected range there is no residual curve and Save starts disabled. Opening an
  // undamaged report enables it through SaveAfterOpen.
  if (doc && HasSelectedRange(*doc)) {
    m_curve.voltage = CopyReportCurve(*doc).voltage;
  } else {
    m_saveButton->setEnabled(false);
  }
  // The frame was created before the curve was filled, so it has to draw again.
  m_plotFrame->Redraw();
  PlaceOpenSave(m_openButton, m_saveButton);
}

// Must run before anything else in the constructor, because UpdateData, the metal list and the
// plot use these pointers without a null check.
void CSorptionReportDlg::CreateControls() {
  m_plotFrame = new ReportPlotFrame(m_curve, kReportPlotDlu, Body());
  m_plotFrame->move(DluX(kPlotAtDlu), DluY(kPlotAtDlu));
  m_plotFrame->SetStyle(PlotStyle{});
  m_plotFrame->SetCursorLine(false);

  // The numbers are grid row and column, and the last argument says whether the user may type.
  // Results and figures taken from the document are read-only.
  m_sampleNameEdit = AddField(tr("样品名称："), 0, 0, true);
  m_operatorEdit = AddField(tr("检测员："), 1, 0, true);
  m_temperatureEdit = AddField(tr("滴定温度[℃]："), 2, 0, true);
  m_amountMmolEdit = AddField(tr("吸附量[mmol/g]："), 3, 0, false);
  m_stdPeakAreaEdit = AddField(tr("脉冲峰面积："), 4, 0, false);
  m_stdPeakVolumeEdit = AddField(tr("脉冲峰体积[ml]："), 5, 0, false);
  m_pulseCountEdit = AddField(tr("脉冲峰数量："), 6, 0, true);
  m_residualAreaEdit = AddField(tr("剩余峰面积："), 7, 0, false);
  m_residualVolumeEdit = AddField(tr("剩余体积[ml]："), 8, 0, false);
  m_adsorbedVolumeEdit = AddField(tr("吸附体积[ml]："), 9, 0, false);

  // Read-only because the weight comes from the document; OnTimer brings in later changes.
  m_weightEdit = AddField(tr("样品重量[ g ]："), 0, 1, false);
  m_densityEdit = AddField(tr("金属密度[g/ml]："), 1, 1, true);
  m_particleSizeEdit = AddField(tr("平均粒径[Å]："), 2, 1, false);
  m_amountMlEdit = AddField(tr("吸附量[ml/g]："), 3, 1, false);
  m_atomicMassEdit = AddField(tr("原子质量[g/mol]："), 4, 1, true);
  m_crossSectionEdit = AddField(tr("原子截面积[nm2]："), 5, 1, true);
  m_massFractionEdit = AddField(tr("质量分数："), 6, 1, true);
  m_stoichiometryEdit = AddField(tr("化学计量系数："), 7, 1, true);
  m_dispersionEdit = AddField(tr("金属分散度："), 8, 1, false);
  m_surfaceAreaEdit = AddField(tr("活性比表面积[m2/g]："), 9, 1, false);

  m_metalCombo = new QComboBox(Body());
  // Row 10 starts at 392 + 10 * 30 = 692, one row below the last fields in row 9.
  m_metalCombo->setGeometry(kMetalComboGeometry.translated(0, FieldRowTop(kMetalRow)));
  m_openButton = AddButton(tr("打开"), {});
  m_saveButton = AddButton(tr("保存"), {});

  connect(m_metalCombo, &QComboBox::currentIndexChanged, this, &CSorptionReportDlg::OnMetalChanged);
  // These seven are the texts that enter the calculation. Sample name, operator and temperature do
  // not, so they are simply read at the next UpdateData(true). The signal textChanged also fires
  // for text set by code, and only the signal blocking in ShowText keeps the refill after a
  // calculation from calling the handler again.
  for (QLineEdit* edit : {m_pulseCountEdit, m_massFractionEdit, m_weightEdit, m_atomicMassEdit,
                          m_crossSectionEdit, m_stoichiometryEdit, m_densityEdit})
    connect(edit, &QLineEdit::textChanged, this, &CSorptionReportDlg::OnParameterChanged);
  connect(m_openButton, &QPushButton::clicked, this, &CSorptionReportDlg::OnOpen);
  connect(m_saveButton, &QPushButton::clicked, this, &CSorptionReportDlg::OnSave);
}

void CSorptionReportDlg::UpdateData(bool save) {
  // Results are never read back: their fields are read-only, and reading
  // the 6-digit text back would cut the precision that files and the PDF
  // keep.
  if (save) {
    m_sampleName = m_sampleNameEdit->text();
    m_operator = m_operatorEdit->text();
    // The temperature is the one input held as a number, so the next display rewrites its edit as
    // a plain integer. The other inputs stay text, which lets a half-typed number survive the
    // round trip unchanged.
    m_temperature = LeadingInteger(m_temperatureEdit->text());
    m_weight = m_weightEdit->text();
    m_density = m_densityEdit->text();
    m_pulseCount = m_pulseCountEdit->text();
    m_atomicMass = m_atomicMassEdit->text();
    m_crossSection = m_crossSectionEdit->text();
    m_massFraction = m_massFractionEdit->text();
    m_stoichiometry = m_stoichiometryEdit->text();
    return;
  }
  ShowText(m_sampleNameEdit, m_sampleName);
  ShowText(m_operatorEdit, m_operator);
  ShowText(m_temperatureEdit, m_temperature);
  ShowText(m_weightEdit, m_weight);
  ShowText(m_densityEdit, m_density);
  ShowText(m_particleSizeEdit, m_particleSize);
  ShowText(m_amountMlEdit, m_amountMl);
  ShowText(m_amountMmolEdit, m_amountMmol);
  ShowText(m_stdPeakAreaEdit, m_stdPeakArea);
  ShowText(m_stdPeakVolumeEdit, m_stdPeakVolume);
  ShowText(m_pulseCountEdit, m_pulseCount);
  ShowText(m_residualAreaEdit, m_residualArea);
  ShowText(m_residualVolumeEdit, m_residualVolume);
  ShowText(m_adsorbedVolumeEdit, m_adsorbedVolume);
  ShowText(m_atomicMassEdit, m_atomicMass);
  ShowText(m_crossSectionEdit, m_crossSection);
  ShowText(m_massFractionEdit, m_massFraction);
  ShowText(m_stoichiometryEdit, m_stoichiometry);
  ShowText(m_dispersionEdit, m_dispersion);
  ShowText(m_surfaceAreaEdit, m_surfaceArea);
}

void CSorptionReportDlg::ComputeResults() {
  // The values are matched by position, and the last six are all texts, so a swapped pair would
  // still compile and give wrong results.
  const PulseInputs in{m_stdPeakArea,  m_stdPeakVolume, m_residualArea, m_pulseCount,   m_weight,
                       m_massFraction, m_stoichiometry, m_atomicMass,   m_crossSection, m_density};
  // The present surface area goes in beside the inputs, so it must still hold the earlier value
  // here; Apply replaces it only afterwards.
  const PulseResults out = ComputePulseResults(in, m_surfaceArea);
  Apply(out.residualVolume, m_residualVolume);
  Apply(out.adsorbedVolume, m_adsorbedVolume);
  Apply(out.amountMl, m_amountMl);
  Apply(out.amountMmol, m_amountMmol);
  Apply(out.dispersion, m_dispersion);
  Apply(out.surfaceArea, m_surfaceArea);
  Apply(out.particleSize, m_particleSize);
  CKIVDoc* doc = ActiveDocument();
  if (!doc) return;
  // The document receives the amount in mmol/g, not the one in ml/g. A missing result leaves the
  // document's earlier figure in place, as on the page.
  Apply(out.amountMmol, doc->m_resultAmount);
  Apply(out.dispersion, doc->m_dispersion);
}

// Copies the members as they stand, so callers run UpdateData(true) first to include typed text.
// Density and particle size are not part of the copy; OnSave hands them to the PDF writer
// separately.
PulseReportFile CSorptionReportDlg::ToReportFile() const {
  PulseReportFile r;
  r.voltages = m_curve.voltage;
  r.sampleName = m_sampleName;
  r.operatorName = m_operator;
  r.temperature = m_temperature;
  r.weight = m_weight;
  r.amountMl = m_amountMl;
  r.amountMmol = m_amountMmol;
  r.stdPeakArea = m_stdPeakArea;
  r.stdPeakVolume = m_stdPeakVolume;
  r.pulseCount = m_pulseCount;
  r.residualArea = m_residualArea;
  r.residualVolume = m_residualVolume;
  r.adsorbedVolume = m_adsorbedVolume;
  r.atomicMass = m_atomicMass;
  r.crossSection = m_crossSection;
  r.massFraction = m_massFraction;
  r.stoichiometry = m_stoichiometry;
  r.dispersion = m_dispersion;
  r.surfaceArea = m_surfaceArea;
  return r;
}

// Results are taken over as stored and stay so until the next parameter change recomputes them.
// Only members change here; the caller shows them and redraws the plot.
void CSorptionReportDlg::FromReportFile(const PulseReportFile& r) {
  m_curve.voltage = r.voltages;
  m_curve.temperature.clear();
  m_sampleName = r.sampleName;
  m_operator = r.operatorName;
  m_temperature = r.temperature;
  m_weight = r.weight;
  m_amountMl = r.amountMl;
  m_amountMmol = r.amountMmol;
  m_stdPeakArea = r.stdPeakArea;
  m_stdPeakVolume = r.stdPeakVolume;
  m_pulseCount = r.pulseCount;
  m_residualArea = r.residualArea;
  m_residualVolume = r.residualVolume;
  m_adsorbedVolume = r.adsorbedVolume;
  m_atomicMass = r.atomicMass;
  m_crossSection = r.crossSection;
  m_massFraction = r.massFraction;
  m_stoichiometry = r.stoichiometry;
  m_dispersion = r.dispersion;
  m_surfaceArea = r.surfaceArea;
}

// Changes members only, so the caller still has to compute and show. Mass fraction and
// stoichiometry do not depend on the choice and stay as typed.
void CSorptionReportDlg::ApplyMetal(int index) {
  const MetalRow row = MetalTableRow(index);
  m_atomicMass = row.atomicMass;
  m_crossSection = row.crossSection;
  m_density = row.density;
}

void CSorptionReportDlg::OnMetalChanged(int index) {
  // Reading the edits has to come before ApplyMetal. The other way round, the old metal's texts
  // would overwrite the new figures.
  UpdateData(true);
  ApplyMetal(index);
  ComputeResults();
  UpdateData(false);
}

void CSorptionReportDlg::OnParameterChanged() {
  UpdateData(true);
  ComputeResults();
  UpdateData(false);
}

void CSorptionReportDlg::OnTimer(int id) {
  if (id != timer_id::kDialogRepaint) return;
  // Compares the document's weight with the shown text, so an unchanged weight costs no
  // calculation and leaves the edits alone.
  const std::optional<QString> weight = ChangedDocumentWeight(m_weightEdit);
  if (!weight) return;
  UpdateData(true);
  // Set after UpdateData(true), which has just read the old weight back from its edit.
  m_weight = *weight;
  ComputeResults();
  UpdateData(false);
}

void CSorptionReportDlg::OnOpen() {
  const QString path = AskOpenReport();
  if (path.isEmpty()) return;
  // Fields the file is too short to hold keep what the page shows, typed
  // text included.
  UpdateData(true);
  // The report starts as a copy of the page, and Load writes over what the file supplies.
  PulseReportFile report = ToReportFile();
  const FileRead read = Kind::Load(path, report);
  // A failed open has touched only the local copy, so the results and the plot stay as they were.
  if (!read.opened) {
    NoticeOpenFailed();
    return;
  }
  FromReportFile(report);
  UpdateData(false);
  m_plotFrame->Redraw();
  // Comes last because a damaged file disables Save until the user edits something, and its notice
  // should appear over the page already filled.
  SaveAfterOpen(read.damage, m_saveButton);
}

void CSorptionReportDlg::OnSave() {
  UpdateData(true);
  // Copied before the file dialog opens, so later changes to the members do not reach this report.
  const PulseReportFile report = ToReportFile();
  SaveReportOrPdf(
      kSaveName, tr("报告文件(*.rept)|*.rept|PDF文件(*.pdf)|*.pdf||"),
      [&](const QString& path) { return Kind::Save(path, report); },
      [&](const QString& path) {
        // The PDF also needs the density and particle size, which the report copy lacks, and the
        // curve's origin, which tells a loaded curve from a live one.
        return KindPdf::Write(path, Context().texts, LiveDocument(), report,
                              {m_density, m_particleSize}, CurveOriginOfPage());
      },
      QString::fromLatin1(Kind::kExtension));
}
