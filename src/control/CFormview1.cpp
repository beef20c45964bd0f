#include "CFormview1.h"

#include <QListWidget>

#include "CKIVDoc.h"

CFormview1::CFormview1(CKIVDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_list(new QListWidget(this)) {
  m_timer.setInterval(kRefreshMs);
  connect(&m_timer, &QTimer::timeout, this, &CFormview1::RefreshLog);
}

void CFormview1::RefreshLog() {
  m_list->clear();
  for (const QString& line : m_doc.m_runLog) m_list->addItem(line);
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
