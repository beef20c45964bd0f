/*
 * Puts chart and log, both built on the same document, into a splitter and reapplies its split on
 * resizes until the handle is dragged.
 */
#include "CChildFrame1.h"

#include <QResizeEvent>
#include <QSplitter>

#include "CFormview1.h"
#include "CKIVDoc.h"
#include "CKIVView.h"

CChildFrame1::CChildFrame1(CKIVDoc& doc, QWidget* parent)
    : CChildFrame(0, parent),
      m_splitter(new QSplitter(Qt::Horizontal)),
      m_chart(new CKIVView(doc)),
      m_log(new CFormview1(doc)) {
  m_splitter->addWidget(m_chart);
  m_splitter->addWidget(m_log);
  m_splitter->setStretchFactor(0, 3);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setChildrenCollapsible(false);
  setWidget(m_splitter);
  // setSizes() does not emit splitterMoved, so the automatic split never sets this flag.
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_userMoved = true; });
  setWindowTitle(doc.Title());
}

void CChildFrame1::resizeEvent(QResizeEvent* event) {
  CChildFrame::resizeEvent(event);
  // Keep the first split at three quarters until the user moves it.
  if (!m_userMoved) SplitThreeToOne();
}

void CChildFrame1::SplitThreeToOne() {
  const int total = m_splitter->width() - m_splitter->handleWidth();
  if (total <= 0) return;
  // Subtracting gives the log the rounding remainder: a total of 1001 splits into 750 and 251.
  m_splitter->setSizes({total * 3 / 4, total - total * 3 / 4});
}
