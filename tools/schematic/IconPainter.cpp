/*
 * Draws the small pictures that PaintIcon hands out by slot number: valves, lamps, switches, valve
 * bodies and numbered badges. Each picture starts as a transparent image of fixed size, gets a
 * painter with smoothing switched on, and is painted from back to front, so later shapes cover the
 * ends of earlier ones. A flag or a number chooses its colours, position and text. The pictures
 * share no changing state, so they can be made in any order.
 */
#include <QPainter>
#include <QPainterPath>

#include "SchematicImages.h"
#include "SchematicPainters.h"
#include "SchematicStyle.h"

namespace schematic {
namespace {

constexpr int kFirstBadgeSlot = 22;
constexpr int kLastBadgeSlot = 31;
constexpr int kFourPort1Slot = 8;
constexpr int kFourPort2Slot = 9;
constexpr int kMarkUnusedSlot = 5;
constexpr int kTwoWayOffSlot = 12;
constexpr int kTwoWayOnSlot = 13;

// A new QImage holds undefined pixels, so the fill is what makes the parts an icon leaves
// unpainted transparent.
QImage Blank(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Render hints belong to the painter and not to the image, so each new painter needs this call
// before it draws.
void Begin(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
}

// The callers pass stubs 5 pixels thick, equal to kPipeWidth. From 10 to 15 in a 25-pixel icon
// they are centred on 12.5, like a pipe through its middle.
void PipeStub(QPainter& p, QRectF rect) {
  p.fillRect(rect, kPipe);
}

// Gas valve: a bow-tie body on the pipe with its hand wheel on top, green
// when open, red when closed.
QImage GasValve(bool open) {
  QImage image = Blank(kValveIconSize);
  QPainter p(&image);
  Begin(p);
  PipeStub(p, {0, 10, 25, 5});
  QPainterPath body;
  // addPolygon does not close an outline, so each triangle repeats its first point to get its
  // third side stroked. The two tips meet at the icon's centre.
  body.addPolygon(QPolygonF({{3, 4.5}, {12.5, 12.5}, {3, 20.5}, {3, 4.5}}));
  body.addPolygon(QPolygonF({{22, 4.5}, {12.5, 12.5}, {22, 20.5}, {22, 4.5}}));
  p.setPen(QPen(kDeviceBorder, 1.2));
  p.setBrush(open ? kOpenGreen : kClosedRed);
  p.drawPath(body);
  p.setPen(QPen(kDeviceBorder, 1.6));
  p.drawLine(QPointF(12.5, 12.5), QPointF(12.5, 3));
  // The wheel shows the state without relying on colour: a flat bar when open, a cross when
  // closed.
  if (open) {
    p.drawLine(QPointF(7.5, 2.2), QPointF(17.5, 2.2));
  } else {
    p.drawLine(QPointF(10, 0.8), QPointF(15, 5.2));
    p.drawLine(QPointF(15, 0.8), QPointF(10, 5.2));
  }
  return image;
}

// A round lamp with one character.
QImage Lamp(const QColor& fill, const QString& text) {
  QImage image = Blank(kMarkIconSize);
  QPainter p(&image);
  Begin(p);
  p.setPen(QPen(fill.darker(140), 1));
  p.setBrush(fill);
  // The outline is 1 wide and reaches half a pixel past the circle, to 0.5 and 19.5, so the
  // 20-pixel icon does not clip it.
  p.drawEllipse(QRectF(1, 1, 18, 18));
  p.setPen(Qt::white);
  p.setFont(SchematicFont(11, true));
  p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, text);
  return image;
}

QImage Detector(bool on) {
  QImage image = Blank(kDetectorIconSize);
  QPainter p(&image);
  Begin(p);
  p.setPen(QPen(on ? kOpenGreen.darker(120) : kOffGrey, 1.5));
  p.setBrush(on ? QColor(220, 245, 226) : QColor(232, 234, 238));
  p.drawRoundedRect(QRectF(1, 1, 85, 36), 7, 7);
  // The gradient is centred at (16, 17), up and left of the lamp's own centre (16.5, 18.5), which
  // moves the bright spot off the middle.
  QRadialGradient glow(QPointF(16, 17), 9);
  glow.setColorAt(0, on ? QColor(150, 255, 170) : QColor(190, 190, 190));
  glow.setColorAt(1, on ? kOpenGreen : QColor(110, 114, 120));
  p.setPen(QPen(kDeviceBorder, 1));
  p.setBrush(glow);
  p.drawEllipse(QRectF(8, 10, 17, 17));
  p.setPen(kInk);
  p.setFont(SchematicFont(14, true));
  p.drawText(QRectF(30, 0, 55, 38), Qt::AlignCenter,
             on ? QStringLiteral("TCD 开") : QStringLiteral("TCD 关"));
  return image;
}

// Three-way valve: in from the left, out at the top when on, to the right
// when off.
QImage ThreeWay(bool on) {
  QImage image = Blank(kOutputIconSize);
  QPainter p(&image);
  Begin(p);
  // The stubs go down first because the circle, spanning 3.5 to 21.5, has to hide their inner
  // ends.
  PipeStub(p, {0, 10, 6, 5});
  PipeStub(p, {10, 0, 5, 6});
  PipeStub(p, {19, 10, 6, 5});
  p.setPen(QPen(kDeviceBorder, 1.8));
  p.setBrush(on ? QColor(196, 238, 206) : QColor(226, 228, 233));
  p.drawEllipse(QPointF(12.5, 12.5), 9, 9);
  p.setPen(
      QPen(on ? kOpenGreen.darker(130) : kInk, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (on) {
    p.drawPolyline(QPolygonF({{5, 12.5}, {12.5, 12.5}, {12.5, 5}}));
  } else {
    p.drawLine(QPointF(5, 12.5), QPointF(20, 12.5));
  }
  return image;
}

// Two-way valve of other models: straight through when on.
QImage TwoWay(bool on) {
  QImage image = Blank(kOutputIconSize);
  QPainter p(&image);
  Begin(p);
  PipeStub(p, {0, 10, 6, 5});
  PipeStub(p, {19, 10, 6, 5});
  p.setPen(QPen(kDeviceBorder, 1.4));
  p.setBrush(on ? QColor(214, 242, 220) : QColor(236, 237, 240));
  p.drawEllipse(QPointF(12.5, 12.5), 8.5, 8.5);
  p.setPen(QPen(on ? kOpenGreen.darker(120) : kClosedRed, 3, Qt::SolidLine, Qt::RoundCap));
  if (on) {
    p.drawLine(QPointF(5, 12.5), QPointF(20, 12.5));
  } else {
    // Off turns the bar across the pipe, so it reads as a blocked way.
    p.drawLine(QPointF(12.5, 5), QPointF(12.5, 20));
  }
  return image;
}

// The switch of a six-port valve: the knob on the left in the inject
// position, on the right when back.
QImage SixSwitch(bool inject) {
  QImage image = Blank(kSixSwitchSize);
  QPainter p(&image);
  Begin(p);
  p.setPen(QPen(inject ? kChannelBlue : kOffGrey, 1.4));
  p.setBrush(inject ? QColor(214, 230, 252) : QColor(232, 234, 238));
  p.drawRoundedRect(QRectF(1, 1.5, 64, 22), 11, 11);
  const QRectF knob = inject ? QRectF(4, 4, 17, 17) : QRectF(45, 4, 17, 17);
  p.setPen(QPen(kDeviceBorder, 1));
  p.setBrush(inject ? kChannelBlue : QColor(150, 154, 160));
  p.drawEllipse(knob);
  p.setPen(kInk);
  p.setFont(SchematicFont(12, true));
  // The label takes the side the knob leaves free: the left knob ends at x 21, the right one
  // starts at x 45.
  const QRectF label = inject ? QRectF(23, 0, 40, 25) : QRectF(3, 0, 42, 25);
  p.drawText(label, Qt::AlignCenter, inject ? QStringLiteral("进样") : QStringLiteral("复位"));
  return image;
}

// A six-port valve body: the rotor with its three channels and six ports.
QImage SixPortBody(int valveNumber, bool inject) {
  QImage image = Blank(kSixImageSize);
  QPainter p(&image);
  Begin(p);
  p.setPen(QPen(kDeviceBorder, 2));
  p.setBrush(inject ? QColor(232, 242, 255) : QColor(249, 249, 245));
  p.drawEllipse(kSixLocalCentre, kSixRadius, kSixRadius);
  p.setPen(QPen(kChannelBlue, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (auto [from, to] : SixPortChannels(inject)) {
    const QPointF a = SixPortLocal(from);
    const QPointF b = SixPortLocal(to);
    // The control point is the chord's midpoint pulled towards the centre. Neighbouring ports on
    // radius 34 have their midpoint 29.4 from the centre; times 0.45 that is 13.2, so the curve
    // itself comes to about 21.3 from the centre and leaves room for the number.
    const QPointF bend = kSixLocalCentre + ((a + b) / 2 - kSixLocalCentre) * 0.45;
    QPainterPath channel(a);
    channel.quadTo(bend, b);
    p.drawPath(channel);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kDeviceBorder);
  // The dots follow the channels so that they cover the round line ends at the rim.
  for (int port = 0; port < kSixPorts; ++port) p.drawEllipse(SixPortLocal(port), 3.6, 3.6);
  p.setPen(kSoftInk);
  p.setFont(SchematicFont(13, true));
  p.drawText(QRectF(kSixLocalCentre - QPointF(10, 10), QSizeF(20, 20)), Qt::AlignCenter,
             QString::number(valveNumber));
  return image;
}

// Four-port valve of other models.
QImage FourPortBody(bool switched) {
  QImage image = Blank(kFourPortSize);
  QPainter p(&image);
  Begin(p);
  const QPointF c(30, 30);
  p.setPen(QPen(kDeviceBorder, 2));
  p.setBrush(QColor(249, 249, 245));
  p.drawEllipse(c, 24, 24);
  const QPointF ports[4] = {{30, 6}, {54, 30}, {30, 54}, {6, 30}};
  p.setPen(QPen(kChannelBlue, 4, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; i += 2) {
    // The ports run top, right, bottom, left. Unswitched, i = 0 and 2 join 0-1 and 2-3; switched,
    // they join 1-2 and 3-0, where the remainder wraps index 4 back to 0.
    const QPointF a = ports[(i + (switched ? 1 : 0)) % 4];
    const QPointF b = ports[(i + (switched ? 2 : 1)) % 4];
    QPainterPath channel(a);
    channel.quadTo(c + ((a + b) / 2 - c) * 0.4, b);
    p.drawPath(channel);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kDeviceBorder);
  for (const QPointF& port : ports) p.drawEllipse(port, 3.5, 3.5);
  return image;
}

QImage Badge(int number) {
  QImage image = Blank(kBadgeSize);
  QPainter p(&image);
  Begin(p);
  p.setPen(QPen(kChannelBlue.darker(120), 1));
  p.setBrush(kChannelBlue);
  p.drawEllipse(QRectF(0.5, 0.5, 17, 17));
  p.setPen(Qt::white);
  // The smaller font makes room for two digits, which only badge 10 has.
  p.setFont(SchematicFont(number < 10 ? 11 : 9, true));
  p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QString::number(number));
  return image;
}

}  // namespace

QImage PaintIcon(int slot) {
  // Slot 22 becomes badge 1 and slot 31 badge 10. The range is tested first so that the switch
  // needs no case for each badge.
  if (slot >= kFirstBadgeSlot && slot <= kLastBadgeSlot) return Badge(slot - kFirstBadgeSlot + 1);
  switch (slot) {
    case kSlotValveOpen:
      return GasValve(true);
    case kSlotValveClosed:
      return GasValve(false);
    case kSlotMarkOpen:
      return Lamp(kOpenGreen, QStringLiteral("开"));
    case kSlotMarkClosed:
      return Lamp(kOffGrey, QStringLiteral("关"));
    case kMarkUnusedSlot:
      return Lamp(QColor(230, 160, 40), QStringLiteral("!"));
    case kSlotSixPort0Inject:
      // The slot names count the six-port valves from 0, but the number painted on the rotor
      // counts from 1.
      return SixPortBody(1, true);
    case kSlotSixPort0Back:
      return SixPortBody(1, false);
    case kFourPort1Slot:
      return FourPortBody(false);
    case kFourPort2Slot:
      return FourPortBody(true);
    case kSlotDetectorOn:
      return Detector(true);
    case kSlotDetectorOff:
      return Detector(false);
    case kTwoWayOffSlot:
      return TwoWay(false);
    case kTwoWayOnSlot:
      return TwoWay(true);
    case kSlotOutputOff:
      return ThreeWay(false);
    case kSlotOutputOn:
      return ThreeWay(true);
    case kSlotSixSwitchInject:
      return SixSwitch(true);
    case kSlotSixSwitchBack:
      return SixSwitch(false);
    case kSlotSixPort1Back:
      return SixPortBody(2, false);
    case kSlotSixPort1Inject:
      return SixPortBody(2, true);
    default:
      // A null image marks a slot without an icon. Save in main.cpp refuses it and the run then
      // ends with an error, so a new slot needs a case here or an entry among the background
      // slots.
      return {};
  }
}

}  // namespace schematic
