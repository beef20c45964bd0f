#pragma once
// The drawing of the gas path: where every pipe runs and where the devices
// sit, in the panel's pixel coordinates. The places of icons, reading boxes
// and segments come from the panel's own layout table (GasPathLayout.h);
// this file adds the pipe centre lines of each segment and the parts that
// only the background shows. Both the background and the segment images are
// drawn from these lines, so an overlay always covers its pipe exactly.

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <vector>

#include "GasPathLayout.h"

namespace schematic {

inline constexpr double kPipeWidth = 5.0;

enum class Gas { Carrier, Reactive, Mixed };

// One segment image: its gas (colour) and pipe centre lines, in panel
// coordinates at the segment's first place in AllSegmentPlacements().
struct SegmentShape {
  int segment = 0;
  Gas gas = Gas::Carrier;
  std::vector<QPolygonF> lines;
};

// Shapes of P1..P41, in order.
std::vector<SegmentShape> SegmentShapes();

// Where a segment's image is drawn on the panel: its first place, or for
// segments that this panel never draws (P40, P41) a nominal one.
PanelPoint SegmentOrigin(int segment);

// Six-port valve bodies: the circle within the body image, ports every 60°
// clockwise from the right.
inline constexpr QSize kSixImageSize{90, 84};
inline constexpr QPointF kSixLocalCentre{51.5, 46.5};
inline constexpr double kSixRadius = 34.0;
enum SixPortPort { kPortR, kPortLR, kPortLL, kPortL, kPortUL, kPortUR, kSixPorts };
QPointF SixPortLocal(int port);
QPointF SixPortPoint(int valve, int port);
// Internal channels: back position connects UL-UR, R-LR, LL-L; the inject
// position UR-R, LR-LL, L-UL.
std::vector<std::pair<int, int>> SixPortChannels(bool inject);

// Small icons.
inline constexpr QSize kValveIconSize{25, 25};
inline constexpr QSize kMarkIconSize{20, 20};
inline constexpr QSize kDetectorIconSize{87, 38};
inline constexpr QSize kOutputIconSize{25, 25};
inline constexpr QSize kSixSwitchSize{66, 25};
inline constexpr QSize kFourPortSize{60, 60};
inline constexpr QSize kBadgeSize{18, 18};

// Devices drawn on the background.
inline constexpr QRectF kMfcBody[kPanelFlowChannels] = {
    {254, 85, 55, 21}, {254, 189, 55, 21}, {300, 466, 23, 61}};
inline constexpr QRectF kSixPortOven{392, 206, 420, 126};
inline constexpr QRectF kTcdOven{880, 81, 88, 75};
inline constexpr QRectF kTcdBlock{888, 84, 72, 66};
inline constexpr QRectF kTcdCells[2] = {{900, 89, 48, 13}, {900, 130, 48, 13}};
inline constexpr QRectF kSteamGenerator{575, 388, 80, 42};
inline constexpr QRectF kFurnace{820, 285, 100, 133};
inline constexpr QRectF kSampleBed{843, 345, 14, 25};

// Pipes only the background shows: supply lines into the gas valves, the
// loop of six-port valve 0, port stubs, the detector's cells and the vents.
std::vector<QPolygonF> BackgroundPipes();
// The quartz sample tube around the pipes in the furnace.
QPolygonF SampleTube();
// Pipe ends open to the air, each with the direction the gas leaves in.
struct Vent {
  QPointF at;
  QPointF direction;
};
std::vector<Vent> Vents();
// Where one pipe passes over another: the lower pipe is broken there.
struct Crossing {
  QPointF at;
  bool lowerRunsVertically = false;
  QColor behind;  // what shows through the break
};
std::vector<Crossing> Crossings();

}  // namespace schematic
