/*
 * Opens a dialog at a free spot near its owner. ShowCascaded collects the positions of the owner's
 * visible direct child dialogs, CascadePosition steps diagonally past them, and KeptOnScreen pulls
 * the spot back inside the screen before the move.
 */
#include "DialogPlacement.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint CascadePosition(const QPoint& origin, const QList<QPoint>& taken) {
  for (int step = 1; step <= kCascadeSteps; ++step) {
    const QPoint spot = origin + step * QPoint(kCascadeStepPx, kCascadeStepPx);
    if (!taken.contains(spot)) return spot;
  }
  // With all steps taken, the first one is reused and dialogs overlap there.
  return origin + QPoint(kCascadeStepPx, kCascadeStepPx);
}

QPoint KeptOnScreen(const QPoint& spot, const QSize& size, const QRect& available) {
  // The outer max lets the left edge win. With 1920 px available from 0 and a width of 400, x =
  // 1700 becomes 1520.
  const int x = std::max(available.left(),
                         std::min(spot.x(), available.left() + available.width() - size.width()));
  const int y = std::max(available.top(),
                         std::min(spot.y(), available.top() + available.height() - size.height()));
  return {x, y};
}

void ShowCascaded(QWidget* dialog, QWidget* owner) {
  QList<QPoint> taken;
  for (QWidget* other : owner->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    if (other != dialog && other->isVisible()) taken << other->pos();
  // Must precede the frame estimate, which reads the dialog's size.
  dialog->adjustSize();
  const QPoint spot = CascadePosition(owner->geometry().topLeft(), taken);
  // The frame's title bar and borders count once the window has a frame;
  // before it is shown the frame is taken as a title bar's height.
  const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size() + QSize(0, 30));
  const QScreen* screen = owner->screen();
  dialog->move(screen ? KeptOnScreen(spot, frame, screen->availableGeometry()) : spot);
  dialog->show();
}
