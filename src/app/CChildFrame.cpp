/*
 * Refuses programmatic closes as well as the user's, by ignoring the event.
 */
#include "CChildFrame.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(int pageIndex, QWidget* parent)
    : QMdiSubWindow(parent), m_pageIndex(pageIndex) {}

void CChildFrame::closeEvent(QCloseEvent* event) {
  event->ignore();
}
