/*
 * Presents a finished analysis as two labels, a plot image and a read-only table. Open runs the
 * analysis and creates the dialog only if the result is ok. The constructor's order matters:
 * ChooseBounds sets the ranges that PlotPosition maps with, DrawPlot paints the image with them,
 * BuildControls places that image and creates the table, and FillTable fills it.
 */
#include "CKissingerDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CCompareDoc.h"
#include "Prompts.h"
#include "TextExports.h"

namespace {

// The plot area inside the image: room for the value labels left and below.
constexpr int kLeft = 60;
constexpr int kRight = 14;
constexpr int kTop = 14;
constexpr int kBottom = 40;
constexpr double kPadding = 0.08;  // of the span, around the points
constexpr int kPointRadius = 4;

// Widens lo..hi by the padding; a single value gets a span of its own.
void Pad(double& lo, double& hi) {
  double span = hi - lo;
  // Equal ends would make PlotPosition divide by zero, so the value's own size serves as the span:
  // 0.002 alone becomes 0.00184 to 0.00216. The 1e-6 covers a value of 0.
  if (!(span > 0)) span = std::max(std::abs(lo), 1e-6);
  lo -= span * kPadding;
  hi += span * kPadding;
}

}  // namespace

CKissingerDlg::CKissingerDlg(KissingerResult result, QWidget* parent)
    : QDialog(parent), m_result(std::move(result)) {
  // Closing destroys the dialog, so it must be created with new, and the pointer returned by Open
  // must not be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(tr("Kissinger 分析"));
  ChooseBounds();
  m_plot = DrawPlot();
  BuildControls();
  FillTable();
}

CKissingerDlg* CKissingerDlg::Open(const CCompareDoc& doc, Prompts& prompts, QWidget* parent) {
  KissingerResult result = KissingerAnalysis(doc);
  if (!result.ok) {
    prompts.Notice(result.refusal);
    return nullptr;
  }
  auto* dialog = new CKissingerDlg(std::move(result), parent);
  dialog->show();
  return dialog;
}

void CKissingerDlg::ChooseBounds() {
  // With no points the bounds keep their 0 to 1 defaults, which PlotPosition can still divide by.
  if (m_result.points.empty()) return;
  m_xLo = m_xHi = m_result.points[0].x;
  m_yLo = m_yHi = m_result.points[0].y;
  for (const KissingerPoint& p : m_result.points) {
    m_xLo = std::min(m_xLo, p.x);
    m_xHi = std::max(m_xHi, p.x);
  }
  // The x range is padded before the line is evaluated, because the line is drawn across the
  // padded width. With intercept 10 and slope -10000, points at 0.0018 and 0.0022 give -8 and -12,
  // but the padded ends 0.001768 and 0.002232 give -7.68 and -12.32.
  Pad(m_xLo, m_xHi);
  // The line's ends lie inside as well as the points.
  for (double x : {m_xLo, m_xHi}) {
    const double y = m_result.intercept + m_result.slope * x;
    m_yLo = std::min(m_yLo, y);
    m_yHi = std::max(m_yHi, y);
  }
  for (const KissingerPoint& p : m_result.points) {
    m_yLo = std::min(m_yLo, p.y);
    m_yHi = std::max(m_yHi, p.y);
  }
  Pad(m_yLo, m_yHi);
}

QPointF CKissingerDlg::PlotPosition(double x, double y) const {
  // The area is 360 - 60 - 14 = 286 wide and 240 - 14 - 40 = 186 high. Image y grows downwards, so
  // m_yHi maps to 14 and m_yLo to 200, while x runs from 60 to 346.
  const double width = kPlotSize.width() - kLeft - kRight;
  const double height = kPlotSize.height() - kTop - kBottom;
  return {kLeft + (x - m_xLo) / (m_xHi - m_xLo) * width,
          kTop + (m_yHi - y) / (m_yHi - m_yLo) * height};
}

QImage CKissingerDlg::DrawPlot() const {
  QImage image(kPlotSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect area(kLeft, kTop, kPlotSize.width() - kLeft - kRight,
                   kPlotSize.height() - kTop - kBottom);
  painter.setPen(Qt::black);
  painter.drawRect(area);
  // The ends of both axes, 1 / Tm shown per thousand kelvin.
  painter.drawText(QRect(area.left() - 30, area.bottom() + 4, 60, 16), Qt::AlignCenter,
                   FormatFixed(m_xLo * 1000, 3));
  // Shifted left compared with the low label: centred on the right edge at 345 it would reach 375,
  // outside the 360-pixel image, whereas this one ends at 355.
  painter.drawText(QRect(area.right() - 50, area.bottom() + 4, 60, 16), Qt::AlignCenter,
                   FormatFixed(m_xHi * 1000, 3));
  painter.drawText(QRect(0, area.top() - 6, kLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   FormatFixed(m_yHi, 2));
  painter.drawText(QRect(0, area.bottom() - 10, kLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   FormatFixed(m_yLo, 2));
  painter.drawText(QRect(area.left(), area.bottom() + 20, area.width(), 16), Qt::AlignCenter,
                   QStringLiteral("1000/Tm (1/K)"));
  painter.drawText(QRect(2, area.top() + area.height() / 2 - 8, kLeft - 4, 16), Qt::AlignLeft,
                   QStringLiteral("ln(β/Tm²)"));

  painter.setRenderHint(QPainter::Antialiasing);
  // Clipping starts only after the labels are drawn, since they lie outside the area and would be
  // cut off.
  painter.setClipRect(area);
  painter.setPen(QPen(QColor(kLineColor), 1.5));
  const auto lineY = [&](double x) { return m_result.intercept + m_result.slope * x; };
  painter.drawLine(PlotPosition(m_xLo, lineY(m_xLo)), PlotPosition(m_xHi, lineY(m_xHi)));
  // The points are painted after the line so that they stay visible on top of it.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kPointColor));
  for (const KissingerPoint& p : m_result.points)
    painter.drawEllipse(PlotPosition(p.x, p.y), kPointRadius, kPointRadius);
  return image;
}

void CKissingerDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  m_energyLabel = new QLabel(
      tr("活化能 Ea = %1 ± %2 kJ/mol")
          .arg(FormatFixed(m_result.activationEnergy, 2), FormatFixed(m_result.standardError, 2)),
      this);
  m_fitLabel = new QLabel(
      tr("R² = %1（%2 条曲线）").arg(FormatFixed(m_result.rSquared, 4)).arg(m_result.points.size()),
      this);
  auto* plot = new QLabel(this);
  plot->setPixmap(QPixmap::fromImage(m_plot));
  // The fixed size stops the layout from stretching the label, so positions from PlotPosition
  // match its pixels.
  plot->setFixedSize(kPlotSize);
  m_table = new QTableWidget(this);
  layout->addWidget(m_energyLabel);
  layout->addWidget(m_fitLabel);
  layout->addWidget(plot);
  layout->addWidget(m_table);
}

void CKissingerDlg::FillTable() {
  const QStringList headers = {tr("曲线"), QStringLiteral("β(℃/min)"), QStringLiteral("Tm(℃)"),
                               QStringLiteral("1000/Tm(1/K)"), QStringLiteral("ln(β/Tm²)")};
  // Rows and columns must exist before setItem is called, as the table keeps no item for a cell
  // outside its size.
  m_table->setColumnCount(static_cast<int>(headers.size()));
  m_table->setHorizontalHeaderLabels(headers);
  m_table->setRowCount(static_cast<int>(m_result.points.size()));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const KissingerPoint& p = m_result.points[row];
    // The cells follow the order of the headers. An x of 0.002 is shown as 2.0000, matching the
    // 1000/Tm caption.
    const QStringList cells = {p.name, FormatFixed(p.rate, 2), FormatFixed(p.tmCelsius, 1),
                               FormatFixed(p.x * 1000, 4), FormatFixed(p.y, 4)};
    for (int col = 0; col < static_cast<int>(cells.size()); ++col)
      m_table->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
  // Done last because the widths are taken from the filled cells.
  m_table->resizeColumnsToContents();
}
