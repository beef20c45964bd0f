#include "CKIVView.h"

#include <QPainter>

#include "CKIVDoc.h"

CKIVView::CKIVView(CKIVDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setMinimumSize(200, 150);
}

void CKIVView::paintEvent(QPaintEvent*) {
  // The chart drawing arrives with the chart itself; until then the view is an
  // empty white plot area.
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
}
