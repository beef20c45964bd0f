#include "CFormview1.h"

#include <QListWidget>
#include <QScrollBar>

#include "CKIVDoc.h"

CFormview1::CFormview1(CKIVDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_list(new QListWidget(this)) {
  m_timer.setInterval(kRefreshMs);
  connect(&m_timer, &QTimer::timeout, this, &CFormview1::RefreshLog);
}

bool CFormview1::ListMatchesLog() const {
  const auto& log = m_doc.m_runLog;
  if (m_list->count() != static_cast<int>(log.size())) return false;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->text() != log[i]) return false;
  return true;
}

// An unchanged log leaves the list alone, and a refill keeps the row and the
// scroll position, so a user reading older lines is not thrown back each second.
void CFormview1::RefreshLog() {
  if (ListMatchesLog()) return;
  const int row = m_list->currentRow();
  const int scroll = m_list->verticalScrollBar()->value();
  m_list->clear();
  for (const QString& line : m_doc.m_runLog) m_list->addItem(line);
  if (row >= 0 && row < m_list->count()) m_list->setCurrentRow(row);
  m_list->verticalScrollBar()->setValue(scroll);
}

void CFormview1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_timer.isActive()) {
    RefreshLog();
    m_timer.start();
  }
}

void CFormview1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_list->setGeometry(kInset, kInset, qMax(0, width() - 2 * kInset),
                      qMax(0, height() - 2 * kInset));
}
