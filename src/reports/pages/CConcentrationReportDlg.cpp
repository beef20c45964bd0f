/*
 * Fills a report page from the active document's selected range or from a saved file, and writes
 * it out as a data file or PDF. The members are the centre: UpdateData moves them to and from the
 * controls, while ReportFile and ApplyReportFile move them to and from a file. Handlers that
 * recompute the amount first take the controls, then change members, then show them again. The
 * stored unit label also decides whether the area and amount are worked out with a molar mass.
 */
#include "CConcentrationReportDlg.h"

#include <QLabel>
#include <QLineEdit>

#include "CKIVDoc.h"
#include "Concentration.h"
#include "ConcentrationReport.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "Prompts.h"
#include "PulseReport.h"
#include "ReportKindPdfs.h"
#include "ReportPlotFrame.h"
#include "ReportText.h"
#include "TimerIds.h"

namespace {
constexpr QSize kBodyDlu{455, 436};
constexpr QSize kPlotDlu{430, 223};
constexpr int kPlotLeftDlu = 7;
constexpr int kPlotTopDlu = 7;
const QString kProposedName = QStringLiteral("report1");
using Kind = ReportKindInfo<ReportKind::Concentration>;
using KindPdf = ReportKindPdf<ReportKind::Concentration>;

// The unit label, or why there is no curve, sits between the plot frame and
// the field grid, across its width.
constexpr QRect kUnitLabelRect{10, 374, 650, 18};
// The date row of the right column: caption, then year, month and day each
// with its unit character.
constexpr int kDateRow = 1;
// The top is 0 here because CreateDateField shifts the caption down to its row.
constexpr QRect kDateCaption{350, 0, 150, 23};
constexpr int kDateEditLeft[3] = {500, 570, 625};
constexpr int kDateEditWidth[3] = {50, 35, 35};
// The date row leaves no spare room: the year field ends at 550, its unit starts 2 pixels on at
// 552 and ends at 570, where the month field begins. Widening one part means moving those after
// it.
constexpr int kDateUnitWidth = 18;

// The unit label is kept as the report file stores it, a scale and a
// Chinese caption; only the caption is shown in the reader's language.
constexpr const char* kUnitCaptions[] = {
    QT_TRANSLATE_NOOP("CConcentrationReportDlg", "浓度(%)"),
    QT_TRANSLATE_NOOP("CConcentrationReportDlg", "浓度(ppm)"),
    QT_TRANSLATE_NOOP("CConcentrationReportDlg", "浓度(mg/m3)")};

// Matches the caption at the label's end, so a scale in front of it is kept and set off with a
// space. A text that ends in none of the captions is shown as it is.
QString ShownUnitLabel(const QString& label) {
  for (const char* caption : kUnitCaptions) {
    const QString source = QString::fromUtf8(caption);
    if (!label.endsWith(source)) continue;
    const QString shown = CConcentrationReportDlg::tr(caption);
    if (shown == source) return label;  // no translation installed
    const QString scale = label.chopped(source.size());
    return scale.isEmpty() ? shown : scale + QLatin1Char(' ') + shown;
  }
  return label;
}

}  // namespace

CConcentrationReportDlg::CConcentrationReportDlg(const ReportContext& context, QWidget* parent)
    : ReportPage(context, kBodyDlu, parent) {
  // The controls must exist before Initialise, which writes the members into them and may disable
  // the save button.
  CreateControls();
  Initialise();
}

void CConcentrationReportDlg::CreateControls() {
  m_plot = new ReportPlotFrame(m_curve, kPlotDlu, Body());
  m_plot->move(DluX(kPlotLeftDlu), DluY(kPlotTopDlu));
  m_plot->SetCursorLine(true);
  m_unitLabelText = AddCaption({}, kUnitLabelRect);

  m_sampleNameEdit = AddField(tr("样品名称："), 0, 0, true);
  m_operatorEdit = AddField(tr("检测员："), 1, 0, true);
  m_areaEdit = AddField(tr("积分面积："), 2, 0, false);
  m_weightEdit = AddField(tr("样品重量[ g ]："), 0, 1, false);
  CreateDateField();
  m_flowEdit = AddField(tr("气体流量[ml/min]："), 2, 1, true);
  m_amountEdit = AddField(tr("气体量[mmol/g]："), 3, 1, false);
  // These texts are set before the connections below, so they do not trigger OnAmountInputChanged,
  // which would read the other fields while they are still unfilled.
  m_weightEdit->setText(m_weight);
  m_flowEdit->setText(m_flow);
  for (QLineEdit* edit : {m_weightEdit, m_flowEdit})
    connect(edit, &QLineEdit::textChanged, this, &CConcentrationReportDlg::OnAmountInputChanged);

  m_save = AddButton(tr("保存"), {});
  m_open = AddButton(tr("打开"), {});
  connect(m_save, &QPushButton::clicked, this, &CConcentrationReportDlg::OnSave);
  connect(m_open, &QPushButton::clicked, this, &CConcentrationReportDlg::OnOpen);
}

void CConcentrationReportDlg::CreateDateField() {
  const int top = FieldRowTop(kDateRow);
  QLabel* caption = AddCaption(tr("检测日期："), kDateCaption.translated(0, top));
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QString units[3] = {tr("年"), tr("月"), tr("日")};
  // Pointers to the members let one loop create the three fields and store each in its own member.
  QLineEdit** edits[3] = {&m_yearEdit, &m_monthEdit, &m_dayEdit};
  for (int i = 0; i < 3; ++i) {
    auto* edit = new QLineEdit(Body());
    edit->setGeometry(kDateEditLeft[i], top, kDateEditWidth[i], kDateCaption.height());
    *edits[i] = edit;
    AddCaption(units[i], {kDateEditLeft[i] + kDateEditWidth[i] + 2, top, kDateUnitWidth,
                          kDateCaption.height()});
  }
}

void CConcentrationReportDlg::Initialise() {
  CKIVDoc* doc = ActiveDocument();
  // Without an active document the weight keeps its initial text, 1.
  if (doc) m_weight = WeightText(doc->m_sampleWeight);
  // A range end of 0 counts as no range, so the page then has no curve and nothing to save.
  if (doc && doc->m_cutEnd >= 1) {
    ShowRange(*doc);
  } else {
    m_save->setEnabled(false);
    // No range: the area shows why there is nothing (-1), as in every report.
    if (doc) m_area = AreaAsInteger(kNoConcentrationArea);
  }
  // Runs for each outcome above, so the notice, the area of -1 or the computed values all reach
  // the controls in one place.
  UpdateData(false);
  StartRefreshTimer();
  PlaceOpenSave(m_open, m_save);
  m_plot->Redraw();
}

// Called from the constructor only, so an early return leaves the curve empty and the amount at 0.
void CConcentrationReportDlg::ShowRange(CKIVDoc& doc) {
  if (!HasConcentrationCalibration(doc)) {
    // A curve of zeros would pass for a measured one.
    m_unitLabel = CalibrationNeeded();
    m_area = AreaAsInteger(kNoConcentrationArea);
    m_save->setEnabled(false);
    return;
  }
  // Has to come first: the area below is integrated from the document's m_concentration.
  DeriveConcentration(doc);
  ConcentrationDisplay display = ConcentrationReportCurve(doc, LiveDocument().m_molarMass);
  // The label must be stored before the area is computed, because AreaMolarMass reads it to decide
  // whether the molar mass applies.
  m_unitLabel = std::move(display.unitLabel);
  m_curve = std::move(display.curve);
  m_area = AreaAsInteger(IntegratedConcentrationArea(doc.m_concentration, doc.m_cutStart,
                                                     doc.m_cutEnd, AreaMolarMass()));
  ComputeAmount();
}

// Goes by the label the page holds, not by the document's present unit. After a mg/m3 file is
// opened, a new amount is therefore computed with the live document's molar mass.
std::optional<float> CConcentrationReportDlg::AreaMolarMass() const {
  if (!AreaIsByMass(m_unitLabel)) return std::nullopt;
  return LiveDocument().m_molarMass;
}

void CConcentrationReportDlg::UpdateData(bool save) {
  if (save) {
    m_sampleName = m_sampleNameEdit->text();
    m_operatorName = m_operatorEdit->text();
    m_weight = m_weightEdit->text();
    // The date is held as integers, so what is shown again later is the number read here, not the
    // text as typed.
    m_year = LeadingInteger(m_yearEdit->text());
    m_month = LeadingInteger(m_monthEdit->text());
    m_day = LeadingInteger(m_dayEdit->text());
    m_flow = m_flowEdit->text();
    return;
  }
  ShowText(m_sampleNameEdit, m_sampleName);
  ShowText(m_operatorEdit, m_operatorName);
  ShowText(m_weightEdit, m_weight);
  ShowText(m_yearEdit, m_year);
  ShowText(m_monthEdit, m_month);
  ShowText(m_dayEdit, m_day);
  ShowText(m_areaEdit, m_area);
  ShowText(m_flowEdit, m_flow);
  ShowText(m_amountEdit, m_amount);
  // Only the displayed text is translated; m_unitLabel keeps its stored form, which the file and
  // AreaMolarMass use.
  m_unitLabelText->setText(ShownUnitLabel(m_unitLabel));
}

void CConcentrationReportDlg::ComputeAmount() {
  // Changes the member alone; the new amount appears with the UpdateData(false) that follows in
  // each caller's path.
  if (const auto q = ConcentrationPerGram(m_area, m_flow, m_weight, AreaMolarMass())) m_amount = *q;
}

// Reads members, not controls, so text just typed is included only after UpdateData(true), which
// OnOpen and OnSave call first.
ConcFile CConcentrationReportDlg::ReportFile() const {
  return {.curve = m_curve,
          .sampleName = m_sampleName,
          .operatorName = m_operatorName,
          .area = m_area,
          .amount = m_amount,
          .weight = m_weight,
          .year = m_year,
          .month = m_month,
          .day = m_day,
          .flow = m_flow,
          .unitLabel = m_unitLabel};
}

// Replaces the amount with the file's own instead of computing it, so an opened report shows the
// value it was saved with until the amount is next recomputed. The caller still has to show the
// members and redraw the plot.
void CConcentrationReportDlg::ApplyReportFile(const ConcFile& file) {
  m_curve = file.curve;
  m_sampleName = file.sampleName;
  m_operatorName = file.operatorName;
  m_area = file.area;
  m_amount = file.amount;
  m_weight = file.weight;
  m_year = file.year;
  m_month = file.month;
  m_day = file.day;
  m_flow = file.flow;
  m_unitLabel = file.unitLabel;
}

void CConcentrationReportDlg::OnTimer(int id) {
  if (id != timer_id::kDialogRepaint) return;
  const std::optional<QString> weight = ChangedDocumentWeight(m_weightEdit);
  if (!weight) return;
  // Taking the controls first keeps what the user has typed, since the final UpdateData(false)
  // rewrites the fields. The new weight must be assigned after it, or the old text in the field
  // would overwrite it.
  UpdateData(true);
  m_weight = *weight;
  ComputeAmount();
  UpdateData(false);
}

void CConcentrationReportDlg::OnAmountInputChanged() {
  // Reads the fields back first because ComputeAmount works from the member texts, which still
  // hold the values from before the edit.
  UpdateData(true);
  ComputeAmount();
  UpdateData(false);
}

void CConcentrationReportDlg::OnOpen() {
  const QString path = UserPrompts().OpenFileName(LiveDocument().m_dataFolder, ConcFileFilter());
  if (path.isEmpty()) return;
  // Fields a short file does not reach keep what the page shows.
  UpdateData(true);
  // Load fills a copy, so a file that cannot be opened leaves the page's members without any of
  // its values.
  ConcFile file = ReportFile();
  const FileRead read = Kind::Load(path, file);
  if (!read.opened) {
    NoticeOpenFailed();
    return;
  }
  // A file that opened is shown even when damaged; the damage is only passed on to SaveAfterOpen
  // at the end.
  ApplyReportFile(file);
  UpdateData(false);
  m_plot->Redraw();
  SaveAfterOpen(read.damage, m_save);
}

void CConcentrationReportDlg::OnSave() {
  UpdateData(true);
  // Checked before a file name is asked for, so invalid input ends here with a notice and nothing
  // is written.
  if (const QString why = ConcentrationInputsInvalid(m_flow, m_year, m_month, m_day);
      !why.isEmpty()) {
    UserPrompts().Notice(why);
    return;
  }
  // One snapshot serves both writers, so the data file and the PDF hold the same values whichever
  // the user picks.
  const ConcFile report = ReportFile();
  SaveReportOrPdf(
      kProposedName, ConcSaveFilter(),
      [&](const QString& path) { return Kind::Save(path, report); },
      [&](const QString& path) {
        return KindPdf::Write(path, Context().texts, LiveDocument(), report, {});
      },
      QString::fromLatin1(Kind::kExtension));
}
