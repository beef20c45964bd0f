/*
 * Paints the toolbar pictures and the program's icon with QPainter at run time. ToolbarIcon picks
 * the inks for the look and has ToolbarPixmap paint the same command twice, in full and faded;
 * ToolbarPixmap prepares a transparent square and lets Paint choose the drawing by command id.
 * Magnifier, Arrows, Curve and Letter are shapes shared between commands.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "CommandIds.h"

namespace {
// The drawings use fixed coordinates on a 32 by 32 grid with its centre at (16, 16). Another size
// here would crop or pad them, not scale them.
constexpr int kSize = 32;
// ink draws outlines, accent the main figure and warm the heat or cut marks. Colours written out
// in Paint stay the same in both looks.
struct Inks {
  QColor ink, accent, warm;
};
// Navy line work reads on the light looks; the dark look needs it light.
const Inks kLightInks{QColor(0x1f, 0x3a, 0x5f), QColor(0x2e, 0x86, 0xc1), QColor(0xd3, 0x54, 0x00)};
const Inks kDarkInks{QColor(0xdc, 0xe8, 0xf5), QColor(0x6c, 0xb8, 0xf0), QColor(0xf3, 0x9c, 0x4f)};
// A disabled button's picture fades into the toolbar.
constexpr double kDisabledOpacity = 0.35;

// The lens is centred on (13, 13), so the horizontal bar alone reads as a minus and the vertical
// one through the same point makes it a plus.
void Magnifier(QPainter& p, const Inks& c, bool plus) {
  p.setPen(QPen(c.ink, 2.5));
  p.drawEllipse(QRectF(5, 5, 16, 16));
  p.setPen(QPen(c.ink, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(27, 27));
  p.setPen(QPen(c.accent, 2.5));
  p.drawLine(QPointF(9, 13), QPointF(17, 13));
  if (plus) p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

// A shaft with two arrowheads, pointing to the edges for outward and to the centre otherwise. The
// barbs lie 6 behind the tip: outward the left tip is at x 4 with barbs at 10, inward it is at 13
// with barbs at 7.
void Arrows(QPainter& p, const Inks& c, bool horizontal, bool outward) {
  p.setPen(QPen(c.ink, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.save();
  if (!horizontal) {
    // Moves the centre to the origin, turns and moves back, so that the left end (4, 16) lands at
    // the top, (16, 4). Without the two shifts the arrow would turn about the corner and leave the
    // picture.
    p.translate(16, 16);
    p.rotate(90);
    p.translate(-16, -16);
  }
  p.drawLine(QPointF(4, 16), QPointF(28, 16));
  const double tipL = outward ? 4 : 13, tipR = outward ? 28 : 19;
  const double dir = outward ? 1 : -1;
  p.drawLine(QPointF(tipL, 16), QPointF(tipL + 6 * dir, 10));
  p.drawLine(QPointF(tipL, 16), QPointF(tipL + 6 * dir, 22));
  p.drawLine(QPointF(tipR, 16), QPointF(tipR - 6 * dir, 10));
  p.drawLine(QPointF(tipR, 16), QPointF(tipR - 6 * dir, 22));
  p.restore();
}

// A single peak: baseline at y 24, top at (16, 5), since y grows downwards.
void Curve(QPainter& p, const QColor& color) {
  QPainterPath path(QPointF(3, 24));
  path.cubicTo(QPointF(12, 24), QPointF(13, 5), QPointF(16, 5));
  path.cubicTo(QPointF(19, 5), QPointF(20, 24), QPointF(29, 24));
  p.setPen(QPen(color, 2.5));
  p.drawPath(path);
}

// Leaves its font and pen set on the painter, so whatever is drawn afterwards must set its own.
void Letter(QPainter& p, const QString& text, const QColor& color) {
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Pen and brush carry over from one shape to the next within a case, and later shapes cover
// earlier ones, so the order of the calls matters.
void Paint(QPainter& p, const Inks& c, int id) {
  switch (id) {
    case cmd::kOpen:
      p.setPen(QPen(c.ink, 2));
      p.setBrush(QColor(0xf5, 0xc8, 0x42));
      p.drawRect(QRectF(4, 10, 24, 16));
      p.drawRect(QRectF(4, 7, 10, 4));
      break;
    case cmd::kSaveData:
      p.setPen(QPen(c.ink, 2));
      p.setBrush(c.accent);
      p.drawRect(QRectF(5, 5, 22, 22));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(10, 5, 12, 8));
      p.drawRect(QRectF(9, 18, 14, 9));
      break;
    case cmd::kZoomIn:
      Magnifier(p, c, true);
      break;
    case cmd::kZoomOut:
      Magnifier(p, c, false);
      break;
    case cmd::kHZoomOut:
      Arrows(p, c, true, false);
      break;
    case cmd::kHZoomIn:
      Arrows(p, c, true, true);
      break;
    case cmd::kVZoomOut:
      Arrows(p, c, false, false);
      break;
    case cmd::kVZoomIn:
      Arrows(p, c, false, true);
      break;
    case cmd::kZero:
      Letter(p, QStringLiteral("0"), c.accent);
      break;
    case cmd::kCutPeak:
      Curve(p, c.accent);
      p.setPen(QPen(c.warm, 2, Qt::DashLine));
      p.drawLine(QPointF(9, 3), QPointF(9, 29));
      p.drawLine(QPointF(23, 3), QPointF(23, 29));
      break;
    case cmd::kDelete:
      p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 8), QPointF(24, 24));
      p.drawLine(QPointF(24, 8), QPointF(8, 24));
      break;
    case cmd::kRestore:
      p.setPen(QPen(QColor(0x27, 0xae, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
      // Angles are in sixteenths of a degree: the arc starts at the top and runs counter-clockwise
      // for 270 degrees, leaving the upper right quarter open. The two lines below put an
      // arrowhead on its start at (16, 6).
      p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
      p.drawLine(QPointF(16, 6), QPointF(11, 2));
      p.drawLine(QPointF(16, 6), QPointF(11, 10));
      break;
    case cmd::kRuler:
      p.setPen(QPen(c.ink, 2));
      p.setBrush(QColor(0xf7, 0xdc, 0x6f));
      p.drawRect(QRectF(3, 11, 26, 10));
      // Marks stand at 7, 11, 15, 19, 23 and 27; those at 7, 15 and 23 leave 7 when divided by 8
      // and are the long ones.
      for (int x = 7; x < 28; x += 4) p.drawLine(QPointF(x, 11), QPointF(x, x % 8 == 7 ? 17 : 15));
      break;
    case cmd::kFlip:
      Curve(p, c.accent);
      p.save();
      // Maps y to 32 - y, so the second curve hangs upside down: its baseline moves from 24 to 8
      // and its top from 5 to 27.
      p.translate(0, 32);
      p.scale(1, -1);
      Curve(p, c.warm);
      p.restore();
      break;
    case cmd::kDenoise: {
      QPainterPath noisy(QPointF(3, 16));
      // Swings between 11 and 21, evenly about the smooth line at 16: x 5 gives 11, x 7 gives 21.
      for (int x = 5; x <= 29; x += 2) noisy.lineTo(QPointF(x, x % 4 == 1 ? 11 : 21));
      p.setPen(QPen(QColor(0x95, 0xa5, 0xa6), 1.5));
      p.drawPath(noisy);
      p.setPen(QPen(c.accent, 3));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      break;
    }
    case cmd::kGasPath:
      p.setPen(QPen(c.ink, 3));
      p.drawLine(QPointF(3, 10), QPointF(29, 10));
      p.drawLine(QPointF(3, 22), QPointF(29, 22));
      p.drawLine(QPointF(16, 10), QPointF(16, 22));
      p.setBrush(c.accent);
      p.drawEllipse(QPointF(16, 16), 5, 5);
      break;
    case cmd::kHeating:
      p.setPen(QPen(c.ink, 2));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(12, 3, 8, 20), 4, 4);
      p.setBrush(c.warm);
      p.drawEllipse(QPointF(16, 25), 5, 5);
      // Painted last, over the bulb's outline, so that column and bulb join.
      p.fillRect(QRectF(14.5, 10, 3, 14), c.warm);
      break;
    case cmd::kStop: {
      QPolygonF octagon;
      for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees gives the octagon flat sides at top, bottom, left and right;
        // the first corner is at about (28, 21).
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        octagon << QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xc0, 0x39, 0x2b));
      p.drawPolygon(octagon);
      p.fillRect(QRectF(9, 14, 14, 4), Qt::white);
      break;
    }
    case cmd::kReport:
      p.setPen(QPen(c.ink, 2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 3, 18, 26));
      for (int y = 9; y <= 23; y += 5) p.drawLine(QPointF(11, y), QPointF(21, y));
      break;
    case cmd::kAbout:
      p.setPen(Qt::NoPen);
      p.setBrush(c.accent);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      Letter(p, QStringLiteral("?"), Qt::white);
      break;
    // An id without a drawing yields a fully transparent picture.
    default:
      break;
  }
}

QPixmap ToolbarPixmap(int commandId, const Inks& inks, double opacity) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Opacity works on each shape as it is drawn, so in the faded form overlapped parts show
  // through.
  p.setOpacity(opacity);
  Paint(p, inks, commandId);
  // The painter must let go of the pixmap before it is returned.
  p.end();
  return pixmap;
}
}  // namespace

QIcon ToolbarIcon(int commandId, bool darkLook) {
  const Inks& inks = darkLook ? kDarkInks : kLightInks;
  QIcon icon(ToolbarPixmap(commandId, inks, 1.0));
  // Given explicitly so that Qt does not derive its own greyed picture for disabled buttons.
  icon.addPixmap(ToolbarPixmap(commandId, inks, kDisabledOpacity), QIcon::Disabled);
  return icon;
}

QIcon ProgramIcon() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x3a, 0x5f));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  Curve(p, QColor(0xf5, 0xc8, 0x42));
  p.end();
  return QIcon(pixmap);
}
