/*
 * Paints the fixed part of the gas flow panel into an image: enclosures, pipes, devices, labels,
 * empty reading frames and the legend. PaintBackground makes the image and calls one helper per
 * group, all on the same painter. Positions come from the shared panel tables, while many label
 * offsets are written here. Later helpers paint over earlier ones, so the order of the calls is
 * part of the drawing. The helpers leave their pen, brush and font set, so each one sets what it
 * needs before it draws.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "SchematicPainters.h"
#include "SchematicStyle.h"

namespace schematic {
namespace {

constexpr double kVentArrow = 10;
constexpr double kCrossingGap = 15;
constexpr int kLabelPx = 12;
constexpr int kSmallPx = 11;

// The area's edges are offsets from the box's position: a box at x 100 with an area from 4 to 60
// spans 104 to 164.
QRectF TextBox(PanelPoint box, PanelRegion area) {
  return QRectF(QPointF(box.x + area.left, box.y + area.top),
                QPointF(box.x + area.right, box.y + area.bottom));
}

// Here the four numbers are panel coordinates of the edges, neither offsets nor sizes.
QRectF Region(const PanelRegion& r) {
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// Changes the painter's font and pen and does not put them back. A shape drawn after a text needs
// its own pen set again.
void Text(QPainter& p, const QRectF& rect, const QString& text, int px = kLabelPx,
          int align = Qt::AlignLeft | Qt::AlignVCenter, const QColor& colour = kInk,
          bool bold = false) {
  p.setFont(SchematicFont(px, bold));
  p.setPen(colour);
  p.drawText(rect, align, text);
}

void Enclosures(QPainter& p) {
  p.setPen(QPen(kOvenBorder, 1.4, Qt::DashLine));
  p.setBrush(kOvenTint);
  p.drawRoundedRect(kSixPortOven, 8, 8);
  p.drawRoundedRect(kTcdOven, 6, 6);
  Text(p, {740, 314, 70, 16}, QStringLiteral("恒温箱"), kSmallPx, Qt::AlignRight | Qt::AlignVCenter,
       kOvenBorder.darker(130));

  // The gradient uses panel coordinates, so it must run between the furnace's own edges to show
  // its full range, light at the top and darker at the bottom.
  QLinearGradient heat(kFurnace.topLeft(), kFurnace.bottomLeft());
  heat.setColorAt(0, QColor(255, 232, 222));
  heat.setColorAt(1, QColor(248, 196, 178));
  p.setPen(QPen(QColor(190, 90, 70), 1.6));
  p.setBrush(heat);
  p.drawRoundedRect(kFurnace, 6, 6);
  Text(p, {826, 399, 60, 17}, QStringLiteral("加热炉"), kLabelPx, Qt::AlignLeft | Qt::AlignVCenter,
       QColor(150, 60, 40), true);
}

void SampleTubeOutline(QPainter& p) {
  QPainterPath tube;
  tube.addPolygon(SampleTube());
  p.setBrush(Qt::NoBrush);
  // The same path is stroked twice, 13 wide and then 10.5 wide on top, which leaves a wall of 1.25
  // on each side. The flat caps keep the ends of the tube open.
  p.setPen(QPen(QColor(140, 165, 190), 13, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(tube);
  p.setPen(QPen(QColor(232, 242, 252), 10.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(tube);
}

void AllPipes(QPainter& p) {
  const std::vector<SegmentShape> shapes = SegmentShapes();
  for (const SegmentPlacement& place : AllSegmentPlacements()) {
    // Segments are numbered from 1, the shapes are indexed from 0.
    const SegmentShape& shape = shapes[place.segment - 1];
    const PanelPoint origin = SegmentOrigin(place.segment);
    std::vector<QPolygonF> moved;
    // The lines are stored where the segment's origin lies, so they move by the difference: an
    // origin at x 100 placed at x 130 shifts them by 30.
    for (const QPolygonF& line : shape.lines)
      moved.push_back(line.translated(place.at.x - origin.x, place.at.y - origin.y));
    StrokePipes(p, moved, kPipe);
  }
  StrokePipes(p, BackgroundPipes(), kPipe);
}

// The lower pipe is broken where another passes over it.
void CrossingGaps(QPainter& p) {
  for (const Crossing& c : Crossings()) {
    // The patch is slightly wider than the lower pipe, to cover its smoothed edges, and 15 long in
    // that pipe's direction.
    const QSizeF gap = c.lowerRunsVertically ? QSizeF(kPipeWidth + 1, kCrossingGap)
                                             : QSizeF(kCrossingGap, kPipeWidth + 1);
    QRectF patch(QPointF(), gap);
    patch.moveCenter(c.at);
    p.fillRect(patch, c.behind);
    const QPointF along =
        c.lowerRunsVertically ? QPointF(kCrossingGap, 0) : QPointF(0, kCrossingGap);
    // The patch has also wiped out the upper pipe, so 30 of it, 15 to each side of the crossing,
    // is drawn again. What stays open is the lower pipe just beside it.
    StrokePipes(p, {QPolygonF({c.at - along, c.at + along})}, kPipe);
  }
}

void VentMarks(QPainter& p) {
  for (const Vent& v : Vents()) {
    const QPointF tip = v.at + v.direction * kVentArrow;
    // Swapping x and y gives a vector across the arrow only for directions along an axis: (1, 0)
    // gives (0, 6), so the arrow is 10 long and 12 wide at its base. A slanted direction would
    // flatten it.
    const QPointF side(v.direction.y() * kVentArrow * 0.6, v.direction.x() * kVentArrow * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kSoftInk);
    p.drawPolygon(QPolygonF({v.at + side, tip, v.at - side}));
    // The label beside the arrow's tip, clear of the pipe.
    const QRectF label = v.direction.x() > 0 ? QRectF(tip.x() + 2, tip.y() - 8, 30, 16)
                                             : QRectF(v.at.x() + 8, tip.y() - 13, 30, 15);
    Text(p, label, QStringLiteral("放空"), kSmallPx, Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
  }
}

void Device(QPainter& p, const QRectF& rect, double radius = 4) {
  p.setPen(QPen(kDeviceBorder, 1.4));
  p.setBrush(kDeviceFill);
  p.drawRoundedRect(rect, radius, radius);
}

void FlowControllers(QPainter& p) {
  for (int c = 0; c < kPanelFlowChannels; ++c) {
    Device(p, kMfcBody[c], 3);
    const QString name = QStringLiteral("MFC-%1").arg(c + 1);
    // A body wider than it is high has its name written across; otherwise the name is turned to
    // read upwards.
    if (kMfcBody[c].width() > kMfcBody[c].height()) {
      Text(p, kMfcBody[c], name, kSmallPx, Qt::AlignCenter, kInk, true);
    } else {
      p.save();
      // The origin moves to the body's centre before the turn, so the name rotates in place. The
      // rectangle then has width and height exchanged: a body 20 wide and 60 high gives (-30, -10,
      // 60, 20).
      p.translate(kMfcBody[c].center());
      p.rotate(-90);
      Text(p,
           QRectF(-kMfcBody[c].height() / 2, -kMfcBody[c].width() / 2, kMfcBody[c].height(),
                  kMfcBody[c].width()),
           name, kSmallPx, Qt::AlignCenter, kInk, true);
      // Takes back the turn, which would otherwise apply to everything drawn later.
      p.restore();
    }
  }
}

void DetectorBlock(QPainter& p) {
  Device(p, kTcdBlock, 5);
  const QString names[2] = {QStringLiteral("参比"), QStringLiteral("测量")};
  for (int i = 0; i < 2; ++i) {
    const QRectF cell = kTcdCells[i];
    // Set on each pass, because the filament leaves its own pen behind.
    p.setPen(QPen(kDeviceBorder, 1));
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(cell);
    // The heated filament in the cell.
    QPolygonF filament;
    // Nine points, 4 apart, make a zigzag 32 wide that starts 8 inside the cell and alternates
    // between 4 below and 4 above its middle.
    for (int k = 0; k <= 8; ++k)
      filament << QPointF(cell.left() + 8 + k * 4, cell.center().y() + (k % 2 ? -4 : 4));
    p.setPen(QPen(QColor(200, 90, 40), 1.4));
    p.drawPolyline(filament);
  }
  // The heights of both texts are fixed numbers, and only left edge and width follow kTcdBlock.
  // Moving the block up or down means changing them too.
  Text(p, {kTcdBlock.left(), 103, kTcdBlock.width(), 14}, QStringLiteral("TCD"), kLabelPx,
       Qt::AlignCenter, kInk, true);
  Text(p, {kTcdBlock.left(), 116, kTcdBlock.width(), 13},
       names[0] + QStringLiteral(" / ") + names[1], 9, Qt::AlignCenter, kSoftInk);
}

void SteamGenerator(QPainter& p) {
  Device(p, kSteamGenerator, 5);
  Text(p, {kSteamGenerator.left(), kSteamGenerator.top() + 1, kSteamGenerator.width(), 16},
       QStringLiteral("蒸汽发生器"), kSmallPx, Qt::AlignCenter);
  p.setPen(QPen(QColor(70, 130, 200), 1.4));
  for (int row = 0; row < 2; ++row) {
    QPainterPath wave;
    const double y = kSteamGenerator.bottom() - 11 + row * 5;
    wave.moveTo(kSteamGenerator.left() + 8, y);
    // Each pass adds one full wave of 8, an upward arc and then a downward one. The bound of 10
    // before the right edge makes the last wave end at least 2 inside it.
    for (double x = kSteamGenerator.left() + 8; x < kSteamGenerator.right() - 10; x += 8)
      wave.quadTo(x + 2, y - 2.5, x + 4, y), wave.quadTo(x + 6, y + 2.5, x + 8, y);
    p.drawPath(wave);
  }
}

void SampleBed(QPainter& p) {
  p.setPen(QPen(QColor(120, 80, 40), 1));
  p.setBrush(QBrush(QColor(176, 122, 64), Qt::BDiagPattern));
  // Fills with its own colour and ignores the brush. The hatching of drawRect is transparent
  // between its lines, so this ground has to be there first.
  p.fillRect(kSampleBed, QColor(236, 214, 180));
  p.drawRect(kSampleBed);
  Text(p, {kSampleBed.right() + 3, kSampleBed.top() + 3, 30, 16}, QStringLiteral("样品"), kSmallPx,
       Qt::AlignLeft | Qt::AlignVCenter, QColor(120, 70, 30));
}

void ReadingFrame(QPainter& p, const QRectF& box) {
  p.setPen(QPen(kBoxFrame, 1));
  p.setBrush(QColor(247, 248, 247));
  // The line runs 1.5 outside the box, so it does not cut into the text area.
  p.drawRoundedRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
}

void Button(QPainter& p, const PanelRegion& region, const QString& text) {
  // The drawn button is smaller than its region, by 2 at the sides and 3 at top and bottom.
  const QRectF r = Region(region).adjusted(2, 3, -2, -3);
  QLinearGradient face(r.topLeft(), r.bottomLeft());
  face.setColorAt(0, QColor(246, 249, 253));
  face.setColorAt(1, kButtonFill);
  p.setPen(QPen(kButtonBorder, 1.2));
  p.setBrush(face);
  p.drawRoundedRect(r, 5, 5);
  Text(p, r, text, kLabelPx, Qt::AlignCenter, kChannelBlue.darker(110), true);
}

void Readings(QPainter& p) {
  const QString setText = QStringLiteral("设定");
  for (int c = 0; c < kPanelFlowChannels; ++c) {
    // Only the frame, label and button are painted for a channel; the box itself stays empty.
    const QRectF box = TextBox(kFlowBox[c], kReadingTextArea);
    ReadingFrame(p, box);
    Text(p, {box.left(), box.top() - 17, 110, 15}, QStringLiteral("MFC-%1 流量").arg(c + 1),
         kSmallPx, Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
    Button(p, kFlowRegion[c], setText);
  }
  const QRectF furnace = TextBox(kFurnaceBox, kReadingTextArea);
  ReadingFrame(p, furnace);
  Text(p, {furnace.left() - 40, furnace.top(), 36, furnace.height()}, QStringLiteral("炉温"),
       kSmallPx, Qt::AlignRight | Qt::AlignVCenter, kSoftInk);
  Button(p, kFurnaceRegion, QStringLiteral("升温"));

  // The zones are listed one by one, and their labels below are placed individually. A larger
  // kPanelZones would need an entry here, as the added rectangles would be empty.
  const QRectF zones[kPanelZones] = {TextBox(kZoneBox[0], kReadingTextArea),
                                     TextBox(kZoneBox[1], kReadingTextArea),
                                     TextBox(kZoneBox[2], kReadingTextArea)};
  for (int z = 0; z < kPanelZones; ++z) {
    ReadingFrame(p, zones[z]);
    Button(p, kZoneRegion[z], setText);
  }
  Text(p, {zones[0].left() - 64, zones[0].top(), 60, zones[0].height()}, QStringLiteral("TCD恒温"),
       kSmallPx, Qt::AlignRight | Qt::AlignVCenter, kSoftInk);
  Text(p, {zones[1].left(), zones[1].top() - 17, 100, 15}, QStringLiteral("六通阀恒温"), kSmallPx,
       Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
  Text(p, {zones[2].left(), zones[2].bottom() + 3, 120, 15}, QStringLiteral("蒸汽发生器恒温"),
       kSmallPx, Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);

  const QRectF loop = TextBox(kLoopVolumeBox, kLoopTextArea);
  ReadingFrame(p, loop);
  Text(p, {loop.left(), loop.bottom() + 3, 60, 15}, QStringLiteral("定量环"), kSmallPx,
       Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
}

void ValveLabels(QPainter& p) {
  for (int i = 0; i < kPanelGasValves; ++i)
    Text(p, {2, kGasValveIconY[i] - 18.0, 60, 15}, QStringLiteral("阀门%1").arg(i + 1), kSmallPx,
         Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
  // Outputs 6 and 7 are the seventh and eighth valves.
  for (auto [icon, number] : {std::pair{kOutput6Icon, 7}, std::pair{kOutput7Icon, 8}})
    Text(p, {icon.x - 6.0, icon.y + 27.0, 45, 15}, QStringLiteral("阀门%1").arg(number), kSmallPx,
         Qt::AlignLeft | Qt::AlignVCenter, kSoftInk);
}

void TitleAndLegend(QPainter& p) {
  Text(p, {12, 4, 300, 24}, QStringLiteral("KIV-7000(V2) 气路流程图"), 16,
       Qt::AlignLeft | Qt::AlignVCenter, kInk, true);
  struct Item {
    QColor colour;
    QString text;
  };
  const Item items[] = {{GasColour(Gas::Carrier), QStringLiteral("载气")},
                        {GasColour(Gas::Reactive), QStringLiteral("反应气")},
                        {GasColour(Gas::Mixed), QStringLiteral("混合气")},
                        {kPipe, QStringLiteral("无气流")}};
  // Entries are 100 apart: a line of 26, then a text from 32 to 92, which leaves 8 before the next
  // one.
  double x = 200;
  const double y = 604;
  for (const Item& item : items) {
    // Drawn with the same function as the pipes, so the samples match them in width and style.
    StrokePipes(p, {QPolygonF({{x, y}, {x + 26, y}})}, item.colour);
    Text(p, {x + 32, y - 9, 60, 18}, item.text, kLabelPx, Qt::AlignLeft | Qt::AlignVCenter);
    x += 100;
  }
}

}  // namespace

QImage PaintBackground() {
  QImage image(kPanelWidth, kPanelHeight, QImage::Format_ARGB32);
  image.fill(kPage);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Enclosures go first so that their fill does not hide pipes, and the crossings must follow the
  // pipes they patch. The devices come after both and cover pipe ends that reach into them.
  Enclosures(p);
  SampleTubeOutline(p);
  AllPipes(p);
  CrossingGaps(p);
  VentMarks(p);
  FlowControllers(p);
  DetectorBlock(p);
  SteamGenerator(p);
  SampleBed(p);
  Readings(p);
  ValveLabels(p);
  TitleAndLegend(p);
  return image;
}

}  // namespace schematic
