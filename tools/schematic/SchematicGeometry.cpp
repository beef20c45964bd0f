/*
 * Turns segment numbers, port numbers and fixed coordinates into the lines that the painters
 * stroke. SegmentShapes walks the numbers in order and asks Carrier, Reactive, Mixed or
 * DetectorOutlet for the lines; the first three pass the stretch they share on to Route, less the
 * base number of their range. Port positions come from SixPortPoint, while many neighbouring
 * coordinates are written out, so moving a device means changing both. The functions keep no state
 * and can be called in any order.
 */
#include "SchematicGeometry.h"

#include <QtMath>
#include <map>

#include "SchematicStyle.h"

namespace schematic {
namespace {

// Pipe centre lines of the panel (see the layout table for the places).
constexpr double kCarrier1Y = 95.5;   // channel 1 to the reference cell
// A pipe is 5 wide, so a centre line ending in .5 has its edges on whole pixels: 199.5 fills 197
// to 202 without blurred borders.
constexpr double kCarrier2Y = 199.5;  // channel 2 through the six-port valves
constexpr double kMeasureY = 136.5;   // into the measuring cell
constexpr double kSampleLoopY = 172.5;
// Must equal the y that SixPortPoint gives for ports L and R, or the pipes leaving those ports
// would slant.
constexpr double kValveRowY = 259.5;  // L and R ports of both six-port valves
constexpr double kManifold1X = 175.5;
constexpr double kManifold2X = 199.5;
constexpr double kCollectorX = 155.5;
constexpr double kSplitY = 150.5;
// This and kMfcOutX are the left and right edges of the first two kMfcBody boxes: 254 + 55 = 309.
constexpr double kMfcInX = 254;
constexpr double kMfcOutX = 309;
// This and kDetectorOutX are the edges of kTcdBlock: 888 + 72 = 960.
constexpr double kDetectorInX = 888;
constexpr double kDetectorOutX = 960;
constexpr double kTcdVentX = 995;
constexpr double kTubeLeftX = 850;
constexpr double kTubeRightX = 890;
constexpr double kTubeBottomY = 395;
constexpr double kLoopLeftX = 415;
constexpr double kLoopRightX = 600;
constexpr double kLoopBottomY = 322;
constexpr double kOutput7X = 402.5;
constexpr double kOutput6X = 516.5;
constexpr double kChannel3Y = 474.5;
constexpr double kOutput6Y = 411.5;
constexpr double kJoinX = 397.5;  // channel 3 joins channel 2's line here
constexpr double kJoinLowY = 216.5;
constexpr double kBypassX = 377.5;  // channel 3 rises left of six-port valve 0
constexpr double kBypassTurnY = 440;
constexpr double kInjectLoopY = 362;
constexpr double kValve1VentY = 345;
constexpr double kValve1VentX = 780;
constexpr double kValve0VentX = 550;
constexpr double kValve0VentY = 298;

// Makes an open run of points; the last one is not joined back to the first.
QPolygonF Line(std::initializer_list<QPointF> points) {
  return QPolygonF(QList<QPointF>(points));
}

double Y(int valve, int port) {
  return SixPortPoint(valve, port).y();
}

std::vector<QPolygonF> Route(int part) {
  const double ul0 = Y(0, kPortUL);
  switch (part) {
    case 1:
      return {Line({{395, kCarrier2Y}, {487.5, kCarrier2Y}, {487.5, ul0}}),
              Line({{521.5, ul0}, {521.5, kCarrier2Y}, {539, kCarrier2Y}})};
    case 2:
      return {Line({{539, kCarrier2Y}, {687.5, kCarrier2Y}, {687.5, Y(1, kPortUL)}})};
    case 3:
      return {Line({SixPortPoint(1, kPortL),
                    {639.5, kValveRowY},
                    {639.5, kSampleLoopY},
                    {kTubeRightX, kSampleLoopY},
                    {kTubeRightX, kTubeBottomY}})};
    case 4:
      // Pipe ends are flat, so this line runs half a pipe width past kTubeRightX, to 892.5, and
      // fills the corner where part 3 comes down.
      return {Line({{742, kValveRowY},
                    {kTubeLeftX, kValveRowY},
                    {kTubeLeftX, kTubeBottomY},
                    {kTubeRightX + kPipeWidth / 2, kTubeBottomY}})};
    case 5:
      return {Line({SixPortPoint(1, kPortUR), {721.5, kMeasureY}, {869, kMeasureY}})};
    default:
      return {Line({{869, kMeasureY}, {kDetectorInX, kMeasureY}})};
  }
}

// The first route part, entered from channel 3's rise.
std::vector<QPolygonF> JoinedRouteStart() {
  // The rise starts at 216.5 + 2.5 = 219, the lower edge of the pipe that segment 22 brings in, so
  // the corner is filled. Its left edge, 397.5 - 2.5 = 395, is where the plain part 1 starts.
  const double ul0 = Y(0, kPortUL);
  return {Line({{kJoinX, kJoinLowY + kPipeWidth / 2},
                {kJoinX, kCarrier2Y},
                {487.5, kCarrier2Y},
                {487.5, ul0}}),
          Line({{521.5, ul0}, {521.5, kCarrier2Y}, {539, kCarrier2Y}})};
}

std::vector<QPolygonF> Carrier(int segment) {
  switch (segment) {
    case 1:
      return {Line({{48, 115.5}, {127, 115.5}})};
    case 2:
      return {Line({{127, 115.5}, {kManifold1X, 115.5}, {kManifold1X, 148}})};
    case 3:
      return {Line({{126, 179.5}, {kManifold1X, 179.5}, {kManifold1X, 167}})};
    case 4:
      // The cross-piece starts at 173, the left edge of the first manifold, and its upper edge,
      // 150.5 - 2.5 = 148, is where segments 2 and 5 meet this one.
      return {Line({{kManifold1X, 148}, {kManifold1X, 167}}),
              Line({{173, kSplitY}, {kManifold2X, kSplitY}, {kManifold2X, 167}})};
    case 5:
      return {Line({{kManifold2X, 148}, {kManifold2X, kCarrier1Y}, {kMfcInX, kCarrier1Y}})};
    case 6:
      return {Line({{kManifold2X, 167}, {kManifold2X, kCarrier2Y}, {kMfcInX, kCarrier2Y}})};
    case 7:
      return {Line({{kMfcOutX, kCarrier1Y}, {869, kCarrier1Y}})};
    case 8:
      return {Line({{kMfcOutX, kCarrier2Y}, {395, kCarrier2Y}})};
    case 14:
      return {Line({{869, kCarrier1Y}, {kDetectorInX, kCarrier1Y}})};
    default:
      // Segments 9 to 13 arrive here; 14 has its own case because it ends channel 1 and not
      // channel 2.
      return Route(segment - kRouteChannel2);
  }
}

std::vector<QPolygonF> Reactive(int segment) {
  const double lr0 = Y(0, kPortLR);
  switch (segment) {
    case 15:
      return {Line({{48, 269.5}, {127, 269.5}})};
    case 16:
      return {Line({{127, 269.5}, {kCollectorX, 269.5}, {kCollectorX, 371}})};
    case 17:
      // Ends at the collector's far edge, 155.5 + 2.5 = 158, so the junction is covered over its
      // full width.
      return {Line({{127, 353.5}, {kCollectorX + kPipeWidth / 2, 353.5}})};
    case 18:
      return {Line({{kCollectorX, 371}, {kCollectorX, 464}})};
    case 19:
      return {Line({{kCollectorX, 464}, {kCollectorX, 529.5}, {173, 529.5}})};
    case 20:
      return {Line({{173, 529.5}, {314, 529.5}})};
    case 21:
      return {Line({{323, kChannel3Y}, {390, kChannel3Y}})};
    case 22:
      return {Line({{kOutput7X, 462},
                    {kOutput7X, kBypassTurnY},
                    {kBypassX, kBypassTurnY},
                    {kBypassX, kJoinLowY},
                    {kJoinX + kPipeWidth / 2, kJoinLowY}})};
    case 23:
      return {Line({{420, kChannel3Y}, {445, kChannel3Y}, {445, kOutput6Y}, {504, kOutput6Y}})};
    case 24:
      return {
          Line({{kOutput6X, 399}, {kOutput6X, kInjectLoopY}, {487.5, kInjectLoopY}, {487.5, 292}})};
    case 25:
      return {Line({{531, lr0}, {kValve0VentX, lr0}, {kValve0VentX, kValve0VentY}})};
    case 26:
      return {Line({{529, kOutput6Y}, {687.5, kOutput6Y}, {687.5, 292}})};
    case 27:
      return {Line({{721.5, 292}, {721.5, kValve1VentY}, {kValve1VentX, kValve1VentY}})};
    case kRouteChannel3 + 1:
      return JoinedRouteStart();
    default:
      return Route(segment - kRouteChannel3);
  }
}

std::vector<QPolygonF> Mixed(int segment) {
  // With both channels flowing the route also begins at channel 3's rise, so part 1 is replaced;
  // the other parts are the shared ones.
  if (segment == kRouteBothChannels + 1) return JoinedRouteStart();
  return Route(segment - kRouteBothChannels);
}

// The detector's two outlets to the vent; kept for other models, not drawn
// on this panel.
std::vector<QPolygonF> DetectorOutlet(int segment) {
  // Segment 40 ends at 139, the lower edge of segment 41's pipe (136.5 + 2.5), so both outlets
  // join and share one vent.
  if (segment == 40)
    return {Line({{kDetectorOutX, kCarrier1Y}, {kTcdVentX, kCarrier1Y}, {kTcdVentX, 139}})};
  return {Line({{kDetectorOutX, kMeasureY}, {kTcdVentX, kMeasureY}, {kTcdVentX, 178}})};
}

}  // namespace

QColor GasColour(Gas gas) {
  switch (gas) {
    case Gas::Carrier:
      return {30, 160, 80};
    case Gas::Reactive:
      return {222, 72, 50};
    case Gas::Mixed:
      return {142, 82, 204};
  }
  return kPipe;
}

// The size is in pixels and not points, so text keeps its size in the images whatever the screen
// resolution.
QFont SchematicFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Because y grows downwards, growing angles run clockwise. Port 1 (LR) at 60° gives (51.5 + 17,
// 46.5 + 29.4), about (68.5, 75.9).
QPointF SixPortLocal(int port) {
  const double angle = qDegreesToRadians(60.0 * port);
  return kSixLocalCentre + QPointF(kSixRadius * qCos(angle), kSixRadius * qSin(angle));
}

// The valve number indexes kSixPortBody unchecked; callers here pass 0 or 1.
QPointF SixPortPoint(int valve, int port) {
  const PanelPoint body = kSixPortBody[valve];
  return QPointF(body.x, body.y) + SixPortLocal(port);
}

// Each position uses every port once, and inject is the back position turned by one port: UL-UR
// becomes UR-R.
std::vector<std::pair<int, int>> SixPortChannels(bool inject) {
  if (inject) return {{kPortUR, kPortR}, {kPortLR, kPortLL}, {kPortL, kPortUL}};
  return {{kPortUL, kPortUR}, {kPortR, kPortLR}, {kPortLL, kPortL}};
}

std::vector<SegmentShape> SegmentShapes() {
  std::vector<SegmentShape> shapes;
  for (int k = 1; k <= 41; ++k) {
    // The tests run from the lowest range up, so each needs only its upper limit.
    if (k <= 14) {
      shapes.push_back({k, Gas::Carrier, Carrier(k)});
    } else if (k <= kRouteBothChannels) {
      shapes.push_back({k, Gas::Reactive, Reactive(k)});
    } else if (k <= kRouteBothChannels + 6) {
      shapes.push_back({k, Gas::Mixed, Mixed(k)});
    } else {
      shapes.push_back({k, Gas::Carrier, DetectorOutlet(k)});
    }
  }
  return shapes;
}

PanelPoint SegmentOrigin(int segment) {
  for (const SegmentPlacement& p : AllSegmentPlacements())
    if (p.segment == segment) return p.at;
  // These are the top-left corners of the outlet pipes: 95.5 - 2.5 = 93 and 136.5 - 2.5 = 134. Any
  // other number without a placement also gets the second point.
  return segment == 40 ? PanelPoint{960, 93} : PanelPoint{960, 134};
}

std::vector<QPolygonF> BackgroundPipes() {
  std::vector<QPolygonF> pipes;
  for (int i = 0; i < kPanelGasValves; ++i) {
    // Dividing by 2.0 keeps the half pixel: 25 / 2.0 = 12.5 meets the middle of the icon's own
    // stub, where whole-number division would give 12.
    const double y = kGasValveIconY[i] + kValveIconSize.height() / 2.0;
    pipes.push_back(Line({{0, y}, {static_cast<double>(kGasValveIconX), y}}));
  }
  // In the inject position UL-L and R-UR put this loop between the two lines of route part 1. In
  // the back position it lies between LL and LR, the ports that segments 24 and 25 serve.
  pipes.push_back(Line({SixPortPoint(0, kPortL),
                        {kLoopLeftX, kValveRowY},
                        {kLoopLeftX, kLoopBottomY},
                        {kLoopRightX, kLoopBottomY},
                        {kLoopRightX, kValveRowY},
                        SixPortPoint(0, kPortR)}));
  // This stub and the next two end where segments 25, 23 and route part 4 begin, so no gap shows
  // before those overlays.
  pipes.push_back(Line({SixPortPoint(0, kPortLR), {531, Y(0, kPortLR)}}));
  pipes.push_back(Line({SixPortPoint(1, kPortR), {742, kValveRowY}}));
  pipes.push_back(Line({{415, kChannel3Y}, {420, kChannel3Y}}));
  pipes.push_back(Line({{kDetectorInX, kCarrier1Y}, {kDetectorOutX, kCarrier1Y}}));
  pipes.push_back(Line({{kDetectorInX, kMeasureY}, {kDetectorOutX, kMeasureY}}));
  for (int k : {40, 41})
    for (const QPolygonF& line : DetectorOutlet(k)) pipes.push_back(line);
  return pipes;
}

QPolygonF SampleTube() {
  return Line({{kTubeLeftX, 268},
               {kTubeLeftX, kTubeBottomY},
               {kTubeRightX, kTubeBottomY},
               {kTubeRightX, 268}});
}

// Each point repeats the end of a pipe, of segments 41, 25 and 27 in turn, and has to move with
// it.
std::vector<Vent> Vents() {
  return {{{kTcdVentX, 178}, {0, 1}},
          {{kValve0VentX, kValve0VentY}, {0, 1}},
          {{kValve1VentX, kValve1VentY}, {1, 0}}};
}

// The broken pipes are route part 3's rise under part 2, its level run under part 5, and the
// loop's bottom under segment 24. Only the last lies inside kSixPortOven, whose y runs from 206 to
// 332, so only there does the oven tint show through.
std::vector<Crossing> Crossings() {
  return {{{639.5, kCarrier2Y}, true, kPage},
          {{721.5, kSampleLoopY}, false, kPage},
          {{487.5, kLoopBottomY}, false, kOvenTint}};
}

}  // namespace schematic
