#pragma once
// Where a new modeless dialog opens: one cascade step down and right of its
// owner's corner, at the first step that no open dialog of that owner holds,
// so that none hides another. A dialog owned by a panel stays above it.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

inline constexpr int kCascadeStepPx = 30;
inline constexpr int kCascadeSteps = 8;

QPoint CascadePosition(const QPoint& origin, const QList<QPoint>& taken);
// The spot moved, as little as it takes, so that a window of this size lies
// on the screen's free area: a tall dialog whose buttons sat below the
// screen's edge could not be finished. Left and top win when it is larger.
QPoint KeptOnScreen(const QPoint& spot, const QSize& size, const QRect& available);
// Sizes the dialog, moves it to its cascade spot over owner and shows it.
void ShowCascaded(QWidget* dialog, QWidget* owner);
