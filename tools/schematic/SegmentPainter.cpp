/*
 * Strokes pipe lines and cuts each segment's picture to size. PaintSegment first measures the
 * stroked outline, rejects one that starts before its origin, then paints with the same pen it
 * measured with.
 */
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>

#include "SchematicPainters.h"
#include "SchematicStyle.h"

namespace schematic {
namespace {

// How far a stroke may reach left of or above the origin through rounding.
constexpr double kTolerance = 0.01;

QPen PipePen(const QColor& colour) {
  return QPen(colour, kPipeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Measures the stroke and not the points, since width and mitred corners reach past them. The
// first union with the null rectangle just gives the first outline.
QRectF StrokeBounds(const std::vector<QPolygonF>& lines) {
  QPainterPathStroker stroker(PipePen(Qt::black));
  QRectF bounds;
  for (const QPolygonF& line : lines) {
    QPainterPath path;
    path.addPolygon(line);
    bounds = bounds.united(stroker.createStroke(path).boundingRect());
  }
  return bounds;
}

}  // namespace

void StrokePipes(QPainter& painter, const std::vector<QPolygonF>& lines, const QColor& colour) {
  // Saving and restoring keeps the caller's pen, brush and hints unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(PipePen(colour));
  painter.setBrush(Qt::NoBrush);
  for (const QPolygonF& line : lines) painter.drawPolyline(line);
  painter.restore();
}

QImage PaintSegment(const SegmentShape& shape, QString& error) {
  const PanelPoint origin = SegmentOrigin(shape.segment);
  const QRectF bounds = StrokeBounds(shape.lines);
  // Cleared first, so a string reused by the caller cannot report an earlier failure.
  error.clear();
  if (bounds.left() < origin.x - kTolerance || bounds.top() < origin.y - kTolerance) {
    error =
        QStringLiteral("P%1 reaches left of or above its place (%2, %3): pipes start at (%4, %5)")
            .arg(shape.segment)
            .arg(origin.x)
            .arg(origin.y)
            .arg(bounds.left())
            .arg(bounds.top());
    return {};
  }
  // Size counts from the origin, not from the pipe's own edge, and rounds up to keep a partly
  // covered last pixel.
  const int width = qCeil(bounds.right() - origin.x);
  const int height = qCeil(bounds.bottom() - origin.y);
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Moves panel coordinates so that the origin falls on pixel (0, 0).
  painter.translate(-origin.x, -origin.y);
  StrokePipes(painter, shape.lines, GasColour(shape.gas));
  return image;
}

}  // namespace schematic
