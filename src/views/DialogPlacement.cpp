#include "DialogPlacement.h"

#include <QDialog>
#include <QWidget>

QPoint CascadePosition(const QPoint& origin, const QList<QPoint>& taken) {
  for (int step = 1; step <= kCascadeSteps; ++step) {
    const QPoint spot = origin + step * QPoint(kCascadeStepPx, kCascadeStepPx);
    if (!taken.contains(spot)) return spot;
  }
  return origin + QPoint(kCascadeStepPx, kCascadeStepPx);
}

void ShowCascaded(QWidget* dialog, QWidget* owner) {
  QList<QPoint> taken;
  for (QWidget* other : owner->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    if (other != dialog && other->isVisible()) taken << other->pos();
  dialog->adjustSize();
  dialog->move(CascadePosition(owner->geometry().topLeft(), taken));
  dialog->show();
}
