/*
 * Keeps calibration points in two parallel vectors and a list widget, fits a line through them and
 * feeds a small calculator. Handlers that change the points or the fit end in Refresh, which
 * updates the texts, passes a usable line on to a calibration document and redraws the plot.
 * Changing the points marks the fit as not fitted but leaves its k and b, which the calculator and
 * the save go on using. Values cut on the chart arrive later: BeginCut raises a pending flag, and
 * TakeCutValue or CancelCut lowers it.
 */
#include "CRationReportDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "EditText.h"
#include "Prompts.h"
#include "ReportKinds.h"
#include "ReportText.h"
#include "TextExports.h"

namespace {
constexpr QSize kPageDlu{455, 516};
constexpr QSize kPlotDlu{216, 223};
constexpr int kPlotAtDlu = 7;
constexpr int kPointDecimals = 4;
using Kind = ReportKindInfo<ReportKind::Equation>;

// Beside the plot: the point list and what fills it, in body pixels.
constexpr QRect kPointGroup{350, 11, 320, 190};
// Relative to the group box, since the list is its child: on the body the list starts at (360,
// 33).
constexpr QRect kPointListInGroup{10, 22, 300, 158};
constexpr int kPointColumn = 350;
constexpr int kXRow = 212;
constexpr int kYRow = 245;
constexpr int kCaptionWidth = 28;
constexpr int kEditLeft = 380;
constexpr int kEditWidth = 140;
constexpr int kRowHeight = 23;
constexpr QRect kCutXButton{525, kXRow, 60, kRowHeight};
constexpr QRect kCutYButton{525, kYRow, 60, kRowHeight};
constexpr QRect kPeakAreaMark{590, kXRow, 85, kRowHeight};
constexpr QRect kAddButton{380, 282, 0, 0};
constexpr QRect kDeleteButton{465, 282, 0, 0};
constexpr QRect kClearButton{550, 282, 0, 0};
constexpr QRect kFitButton{380, 320, 0, 0};

// Under the plot: the fit text, then the calculator.
constexpr QRect kFitText{20, 392, 650, kRowHeight};
constexpr QRect kModeCaption{20, 430, 90, kRowHeight};
constexpr QRect kModeCombo{110, 430, 120, kRowHeight};
constexpr QRect kOpenButton{240, 430, 0, 0};
constexpr QRect kCalcText{20, 465, 650, kRowHeight};
constexpr int kCalcXRow = 500;
constexpr int kCalcYRow = 535;
constexpr int kCalcCaptionLeft = 20;
constexpr int kCalcEditLeft = 50;
constexpr int kCalcEditWidth = 150;
constexpr QRect kCalcYButton{210, kCalcXRow, 0, 0};
constexpr QRect kCalcXButton{210, kCalcYRow, 0, 0};

QString PointText(float x, float y) {
  return QStringLiteral("x = ") + FormatFixed(x, kPointDecimals) + QStringLiteral(", y = ") +
         FormatFixed(y, kPointDecimals);
}

// A point's circle: the 3 x 3 pixels around and just above its pixel.
QRect PointBox(QPoint at) {
  // For the pixel (10, 20) the box covers columns 9 to 11 and rows 18 to 20.
  return {at.x() - 1, at.y() - 2, 3, 3};
}
}  // namespace

CRationReportDlg::CRationReportDlg(const ReportContext& context, QWidget* parent)
    : ReportPage(context, kPageDlu, parent) {
  // The controls come first, because the calls below reach into them. The document's points are
  // taken before Refresh, so the first plot already shows them.
  CreateControls();
  m_mode->setCurrentIndex(kFittedLine);
  TakeDocumentPoints();
  m_open->setEnabled(false);
  PlaceOpenSave(nullptr, m_save);
  UpdateData(false);
  Refresh();
}

void CRationReportDlg::CreateControls() {
  m_plot = new QLabel(Body());
  m_plot->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_plot->setLineWidth(1);
  m_plot->setFixedSize(DluSize(kPlotDlu.width(), kPlotDlu.height()));
  m_plot->move(DluX(kPlotAtDlu), DluY(kPlotAtDlu));
  CreatePointControls();
  CreateCalcControls();
}

void CRationReportDlg::CreatePointControls() {
  auto* group = new QGroupBox(tr("xy值列表"), Body());
  group->setGeometry(kPointGroup);
  m_pointList = new QListWidget(group);
  m_pointList->setGeometry(kPointListInGroup);

  const auto addEdit = [this](const QString& caption, int row) {
    AddCaption(caption, {kPointColumn, row, kCaptionWidth, kRowHeight});
    auto* edit = new QLineEdit(Body());
    edit->setGeometry(kEditLeft, row, kEditWidth, kRowHeight);
    return edit;
  };
  m_xEdit = addEdit(tr("x："), kXRow);
  m_yEdit = addEdit(tr("y："), kYRow);
  m_cutX = AddButton(tr("切峰"), kCutXButton);
  m_cutY = AddButton(tr("切峰"), kCutYButton);
  AddCaption(tr("（峰面积）"), kPeakAreaMark);
  m_add = AddButton(tr("添加"), kAddButton);
  m_delete = AddButton(tr("删除"), kDeleteButton);
  m_clear = AddButton(tr("清空"), kClearButton);
  m_fitButton = AddButton(tr("拟合"), kFitButton);
  m_fitText = AddCaption({}, kFitText);

  connect(m_cutX, &QPushButton::clicked, this, &CRationReportDlg::OnCutX);
  connect(m_cutY, &QPushButton::clicked, this, &CRationReportDlg::OnCutY);
  connect(m_add, &QPushButton::clicked, this, &CRationReportDlg::OnAdd);
  connect(m_delete, &QPushButton::clicked, this, &CRationReportDlg::OnDelete);
  connect(m_clear, &QPushButton::clicked, this, &CRationReportDlg::OnClear);
  connect(m_fitButton, &QPushButton::clicked, this, &CRationReportDlg::OnFit);
}

void CRationReportDlg::CreateCalcControls() {
  AddCaption(tr("计算采用："), kModeCaption);
  m_mode = new QComboBox(Body());
  m_mode->setGeometry(kModeCombo);
  m_mode->addItem(tr("拟合方程"));
  m_mode->addItem(tr("读取方程"));
  m_open = AddButton(tr("打开"), kOpenButton);
  m_calcText = AddCaption({}, kCalcText);

  const auto addEdit = [this](int row) {
    AddCaption(row == kCalcXRow ? tr("x：") : tr("y："),
               {kCalcCaptionLeft, row, kCaptionWidth, kRowHeight});
    auto* edit = new QLineEdit(Body());
    edit->setGeometry(kCalcEditLeft, row, kCalcEditWidth, kRowHeight);
    return edit;
  };
  m_xcEdit = addEdit(kCalcXRow);
  m_ycEdit = addEdit(kCalcYRow);
  m_calcY = AddButton(tr("计算 y"), kCalcYButton);
  m_calcX = AddButton(tr("计算 x"), kCalcXButton);
  m_save = AddButton(tr("保存"), {});

  // Connected after the two items are added: the first addItem moves the index from -1 to 0, which
  // would otherwise run OnModeChanged before m_open and m_calcText exist.
  connect(m_mode, &QComboBox::currentIndexChanged, this, &CRationReportDlg::OnModeChanged);
  connect(m_open, &QPushButton::clicked, this, &CRationReportDlg::OnOpen);
  connect(m_calcY, &QPushButton::clicked, this, &CRationReportDlg::OnCalcY);
  connect(m_calcX, &QPushButton::clicked, this, &CRationReportDlg::OnCalcX);
  connect(m_save, &QPushButton::clicked, this, &CRationReportDlg::OnSave);
}

// The points of a calibration file loaded into the shown document; the
// document's line follows the fits of the page while it holds them.
void CRationReportDlg::TakeDocumentPoints() {
  CKIVDoc* doc = ActiveDocument();
  if (!doc) return;
  // The flag is raised again once a pair has been taken; while it is 0, ShowFitText leaves the
  // document's line alone. With 5 x and 4 y values, 4 points are taken.
  doc->m_calLoaded = 0;
  const std::size_t n = std::min(doc->m_calX.size(), doc->m_calY.size());
  for (std::size_t i = 0; i < n; ++i) {
    AppendPoint(doc->m_calX[i], doc->m_calY[i]);
    doc->m_calLoaded = 1;
  }
}

// Moves all four numbers at once. The calculator handlers read the edits first, so that writing
// back afterwards keeps the numbers typed into the other fields.
void CRationReportDlg::UpdateData(bool save) {
  if (save) {
    m_x = LeadingFloat(m_xEdit->text());
    m_y = LeadingFloat(m_yEdit->text());
    m_xc = LeadingFloat(m_xcEdit->text());
    m_yc = LeadingFloat(m_ycEdit->text());
    return;
  }
  ShowText(m_xEdit, m_x);
  ShowText(m_yEdit, m_y);
  ShowText(m_xcEdit, m_xc);
  ShowText(m_ycEdit, m_yc);
}

// Row i of the list and index i of both vectors are the same point; OnDelete relies on that.
void CRationReportDlg::AppendPoint(float x, float y) {
  m_pointX.push_back(x);
  m_pointY.push_back(y);
  m_pointList->addItem(PointText(x, y));
}

// A number beyond the float range has no place on the line or the plot.
void CRationReportDlg::OnAdd() {
  UpdateData(true);
  if (!std::isfinite(m_x) || !std::isfinite(m_y)) return;
  AppendPoint(m_x, m_y);
  // Only the state changes. k and b of the last line remain, and in fitted mode Refresh hands them
  // to the calculator again.
  m_fit.state = kFitNotFitted;
  Refresh();
}

void CRationReportDlg::OnDelete() {
  const QList<QListWidgetItem*> selected = m_pointList->selectedItems();
  if (selected.isEmpty()) return;
  // The row is looked up before the item is taken out, because it also indexes the vectors.
  // takeItem gives up ownership of the item, hence the delete.
  const int row = m_pointList->row(selected.first());
  delete m_pointList->takeItem(row);
  if (static_cast<std::size_t>(row) < m_pointX.size()) {
    m_pointX.erase(m_pointX.begin() + row);
    m_pointY.erase(m_pointY.begin() + row);
  }
  m_fit.state = kFitNotFitted;
  Refresh();
}

void CRationReportDlg::OnClear() {
  m_pointList->clear();
  m_pointX.clear();
  m_pointY.clear();
  m_fit.state = kFitNotFitted;
  Refresh();
}

// A failed result is not copied: with k = 2 and b = 1 from an earlier fit, a failure changes the
// state alone, and the fitted-line calculator and OnSave still work with 2 and 1.
void CRationReportDlg::OnFit() {
  const QuantFit fit = FitQuantLine(m_pointX, m_pointY);
  if (fit.state == kFitFitted)
    m_fit = fit;
  else
    m_fit.state = kFitFailed;
  Refresh();
}

void CRationReportDlg::Refresh() {
  ShowFitText();
  // A line read from a file does not follow the points.
  if (m_mode->currentIndex() == kFittedLine) ShowCalcText();
  Redraw();
}

void CRationReportDlg::ShowFitText() {
  m_fitText->setText(FitText(m_fit));
  // The document's concentration curve follows its line: only a line the
  // points support replaces it, as when a calibration file is opened.
  if (!m_fit.Usable()) return;
  CKIVDoc* doc = ActiveDocument();
  if (doc && doc->m_calLoaded == 1) {
    doc->m_fitK = m_fit.k;
    doc->m_fitB = m_fit.b;
  }
}

// In fitted mode the calculator's line is replaced by the fit, which drops a line read from a
// file. In the other mode m_kc and m_bc stay as they are until OnOpen loads new ones.
void CRationReportDlg::ShowCalcText() {
  const bool fitted = m_mode->currentIndex() == kFittedLine;
  if (fitted) {
    m_kc = m_fit.k;
    m_bc = m_fit.b;
    m_calcText->setText(FittedCalcText(m_fit));
  } else {
    m_calcText->setText(CalcTextToOpen());
  }
  m_open->setEnabled(!fitted);
}

void CRationReportDlg::OnModeChanged() {
  ShowCalcText();
}

void CRationReportDlg::Redraw() {
  const QSize size = m_plot->contentsRect().size();
  m_bitmap = QImage(size, QImage::Format_RGB32);
  m_bitmap.fill(Qt::white);
  QPainter painter(&m_bitmap);
  const FitPlotScale scale = FitPlotBounds(m_pointX, m_pointY, size);
  painter.setPen(QPen(Qt::red, 1, Qt::SolidLine));
  for (std::size_t i = 0; i < std::min(m_pointX.size(), m_pointY.size()); ++i) {
    // OnAdd refuses non-finite numbers, but points from a document come through AppendPoint
    // without that check, so they are left out here.
    if (!std::isfinite(m_pointX[i]) || !std::isfinite(m_pointY[i])) continue;
    painter.drawEllipse(PointBox(scale.PointAt(m_pointX[i], m_pointY[i])));
  }
  // There may be no line to draw. When there is one, it is painted after the points and so lies
  // over their circles, in the default black pen.
  if (const auto line = FitPlotLine(scale, m_fit)) {
    painter.setPen(QPen());
    painter.drawLine(*line);
  }
  painter.end();
  m_plot->setPixmap(QPixmap::fromImage(m_bitmap));
}

void CRationReportDlg::OnCalcY() {
  UpdateData(true);
  m_yc = CalcY(m_xc, m_kc, m_bc);
  UpdateData(false);
}

void CRationReportDlg::OnCalcX() {
  UpdateData(true);
  // CalcX may give no value; the x read from the edit then stays and is written back.
  if (const auto x = CalcX(m_yc, m_kc, m_bc)) m_xc = *x;
  UpdateData(false);
}

void CRationReportDlg::OnOpen() {
  if (m_mode->currentIndex() != kLoadedLine) return;
  const QString path = UserPrompts().OpenFileName(LiveDocument().m_dataFolder, EquationFilter());
  if (path.isEmpty()) return;
  // Load fills a local line, so a failed read leaves the calculator's k and b as they were.
  EquationLine line{m_kc, m_bc};
  FileDamage damage = FileDamage::None;
  if (!Kind::Load(path, line, &damage)) {
    NoticeOpenFailed();
    return;
  }
  m_kc = line.k;
  m_bc = line.b;
  // Set directly, because ShowCalcText would show CalcTextToOpen instead of the line just read.
  m_calcText->setText(LoadedCalcText(m_kc, m_bc));
  // The page's Save writes the fitted line, not this one, so it stays as it
  // is; the user only learns that the file held more than a line.
  if (damage != FileDamage::None) UserPrompts().Notice(DamagedNotice(damage));
}

// The fitted line is written whatever the state of the fit: the last line
// fitted, or 0 and 0 before any.
void CRationReportDlg::OnSave() {
  UpdateData(true);
  const QString path = UserPrompts().SaveFileName(LiveDocument().m_dataFolder, kEquationName,
                                                  kEquationExtension, EquationFilter());
  if (path.isEmpty()) return;
  if (!Kind::Save(path, {m_fit.k, m_fit.b})) NoticeSaveFailed();
}

// The caller picks the receiving field by passing its flag. If both buttons are pressed before a
// cut is completed, both flags are up and the one value goes to x and to y.
void CRationReportDlg::BeginCut(bool& pending) {
  CKIVDoc* doc = ActiveDocument();
  // The comparison page has no chart to cut on.
  if (!doc) return;
  pending = true;
  doc->m_cutToFit = 1;
  if (Context().beginFitCut) Context().beginFitCut();
}

void CRationReportDlg::OnCutX() {
  BeginCut(m_pendingX);
}

void CRationReportDlg::OnCutY() {
  BeginCut(m_pendingY);
}

// Only the fields that receive the value are rewritten: what the user has
// typed into the others stays.
void CRationReportDlg::TakeCutValue(std::int32_t value) {
  // The flag is lowered with the delivery, so a further value changes nothing until BeginCut runs
  // again. The edit must be written as well as m_x, since OnAdd reads its numbers back from the
  // edits.
  if (m_pendingX) {
    m_x = static_cast<float>(value);
    m_pendingX = false;
    ShowText(m_xEdit, m_x);
  }
  if (m_pendingY) {
    m_y = static_cast<float>(value);
    m_pendingY = false;
    ShowText(m_yEdit, m_y);
  }
}

// The x and y fields keep their contents; a value that still arrives afterwards is ignored.
void CRationReportDlg::CancelCut() {
  m_pendingX = false;
  m_pendingY = false;
}
