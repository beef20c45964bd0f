#pragma once
// Mouse input and pixel reading for the chart view tests: events are sent
// straight to the widget, as the window system would deliver them.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

inline void Press(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(pos), w.mapToGlobal(QPointF(pos)), button, button,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

inline void Release(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(pos), w.mapToGlobal(QPointF(pos)), button,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

inline void Click(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  Press(w, pos, button);
  Release(w, pos, button);
}

inline void Move(QWidget& w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, QPointF(pos), w.mapToGlobal(QPointF(pos)), Qt::NoButton, held,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// One notch of the wheel: up (away from the user) for notches > 0.
inline void Wheel(QWidget& w, QPoint pos, int notches) {
  QWheelEvent e(QPointF(pos), w.mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, 120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &e);
}

inline int PixelsOf(const QImage& image, QRect area, QColor colour) {
  int n = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

inline int NonWhitePixels(const QImage& image, QRect area) {
  return area.width() * area.height() - PixelsOf(image, area, Qt::white);
}

// Pixels that differ between two images of one size, and their bounding box.
struct ImageDifference {
  int count = 0;
  QRect box;
};

inline ImageDifference Difference(const QImage& a, const QImage& b) {
  ImageDifference d;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++d.count;
      d.box |= QRect(x, y, 1, 1);
    }
  }
  return d;
}
