#pragma once
// Painting the schematic pictures: the background, the icons of the image
// slots and the path segments. Each returns a transparent (icons, segments)
// or opaque (background) ARGB32 image at the size the panel expects.

#include <QImage>
#include <QString>
#include <vector>

#include "SchematicGeometry.h"

class QPainter;

namespace schematic {

// Pipes as the panel shows them: flat ends, mitred corners.
void StrokePipes(QPainter& painter, const std::vector<QPolygonF>& lines, const QColor& colour);

QImage PaintBackground();

// The icon of an image slot that is not a background.
QImage PaintIcon(int slot);

// A segment image whose top-left corner is its origin; an empty error when
// every pipe lies right of and below the origin, as the panel draws it.
QImage PaintSegment(const SegmentShape& shape, QString& error);

}  // namespace schematic
