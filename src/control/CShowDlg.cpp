/*
 * Shows the instrument's readings as a grid of labels in three groups and rewrites them from the
 * live readings on a timer. The label array holds temperatures, then pressures, then flows, and
 * must keep the order of ReadingsTexts, because Refresh pairs the two by index.
 */
#include "CShowDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "DialogUnits.h"

namespace {

constexpr int kTextWidthDlu = 110;
constexpr int kColumnsPerGroup = 2;

// Lays texts [first, first + count) out in a group, two to a row.
QGroupBox* Group(const QString& title, const std::array<QLabel*, kReadingsTextCount>& texts,
                 int first, int count) {
  auto* box = new QGroupBox(title);
  auto* grid = new QGridLayout(box);
  for (int i = 0; i < count; ++i)
    grid->addWidget(texts[first + i], i / kColumnsPerGroup, i % kColumnsPerGroup);
  return box;
}

}  // namespace

CShowDlg::CShowDlg(const LiveReadings& readings, QWidget* parent)
    : QDialog(parent), m_readings(readings) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("显示"));
  for (QLabel*& text : m_texts) {
    text = new QLabel;
    // 110 units give 165 px; the minimum keeps short texts from shrinking the fixed-size window.
    text->setMinimumWidth(DluX(kTextWidthDlu));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(tr("温度"), m_texts, 0, kShownTemperatures));
  layout->addWidget(Group(tr("压力"), m_texts, kShownTemperatures, kPressureChannels));
  layout->addWidget(
      Group(tr("流量"), m_texts, kShownTemperatures + kPressureChannels, kFlowChannels));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Fills the labels now, since the timer first fires after a full interval.
  Refresh();
  m_timer.setInterval(kRefreshMs);
  connect(&m_timer, &QTimer::timeout, this, &CShowDlg::Refresh);
  m_timer.start();
}

void CShowDlg::Refresh() {
  const auto texts = ReadingsTexts(m_readings);
  for (int i = 0; i < kReadingsTextCount; ++i) m_texts[i]->setText(texts[i]);
}
