/*
 * Turns the panel's state into lists of things to draw, and a point into the elements under it;
 * nothing here paints or keeps state. IconDraws follows the switch states alone. PathDraws
 * combines two sources: the pipes up to the channel inlets follow the open valves, the pipes after
 * them follow the measured flows. AddRoute and AddChannel3 share the sample's two places but test
 * six-port valve 1 in opposite senses, so one picture never draws both there.
 */
#include "GasPathScene.h"

#include "SchematicImages.h"

namespace {

constexpr int kFirstReactiveValve = 2;  // valves 2..5 feed channel 3
constexpr int kRouteParts = static_cast<int>(kRouteAt.size());

// The area is an offset from the box's own point, and both corners belong to the QRect: left 2 and
// right 10 give a width of 9.
QRect BoxAt(PanelPoint box, PanelRegion area) {
  return QRect(QPoint(box.x + area.left, box.y + area.top),
               QPoint(box.x + area.right, box.y + area.bottom));
}

ReadingDraw Reading(const char* format, double value, PanelPoint box, bool blue) {
  return {QString::asprintf(format, value), BoxAt(box, kReadingTextArea),
          blue ? kReadingBlue : kReadingOrange};
}

// The route from channel 2's line to the detector, through the sample when
// six-port valve 1 is in the inject position.
void AddRoute(std::vector<SegmentPlacement>& out, int base, bool throughSample) {
  // Parts count from 1, so part p takes number base + p and place p - 1. Skipped sample parts
  // leave a gap in the numbers, which keeps the later parts on their own places.
  for (int part = 1; part <= kRouteParts; ++part) {
    const bool samplePart = part == kRouteSampleFirst || part == kRouteSampleFirst + 1;
    if (samplePart && !throughSample) continue;
    out.push_back({base + part, kRouteAt[part - 1]});
  }
}

// Channel 3 after its controller: into channel 2's line through output 7,
// into the loop of six-port valve 0 through output 6, or on through six-port
// valve 1 (and the sample while that valve is back).
void AddChannel3(std::vector<SegmentPlacement>& out, const GasPathState& s) {
  out.push_back({21, kP21At});
  // Output 7 is tested first: with both outputs open only segments 21 and 22 are drawn, and output
  // 6 changes nothing here.
  if (s.outputs[kOutput7]) {
    out.push_back({22, kP22At});
    return;
  }
  out.push_back({23, kP23At});
  if (s.outputs[kOutput6]) {
    out.push_back({24, kP24At});
    out.push_back({25, kP25At});
    return;
  }
  out.push_back({26, kP26At});
  out.push_back({27, kP27At});
  if (!s.sixPort[1]) {
    // kRouteSampleFirst is a part number counted from 1, hence the - 1 for the first sample place
    // and none for the second.
    out.push_back({kP30, kRouteAt[kRouteSampleFirst - 1]});
    out.push_back({kP31, kRouteAt[kRouteSampleFirst]});
  }
}

}  // namespace

std::vector<IconDraw> IconDraws(const GasPathState& s) {
  std::vector<IconDraw> out;
  for (int i = 0; i < kPanelGasValves; ++i) {
    const bool on = s.outputs[i] != 0;
    out.push_back({on ? kSlotValveOpen : kSlotValveClosed, {kGasValveIconX, kGasValveIconY[i]}});
    out.push_back({on ? kSlotMarkOpen : kSlotMarkClosed, {kGasValveMarkX, kGasValveMarkY[i]}});
  }
  out.push_back({s.detector ? kSlotDetectorOn : kSlotDetectorOff, kDetectorIcon});
  out.push_back({s.outputs[kOutput6] ? kSlotOutputOn : kSlotOutputOff, kOutput6Icon});
  out.push_back({s.outputs[kOutput7] ? kSlotOutputOn : kSlotOutputOff, kOutput7Icon});
  const bool inject0 = s.sixPort[0] != 0;
  out.push_back({inject0 ? kSlotSixSwitchInject : kSlotSixSwitchBack, kSixPortSwitch[0]});
  out.push_back({inject0 ? kSlotSixPort0Inject : kSlotSixPort0Back, kSixPortBody[0]});
  const bool inject1 = s.sixPort[1] != 0;
  out.push_back({inject1 ? kSlotSixSwitchInject : kSlotSixSwitchBack, kSixPortSwitch[1]});
  out.push_back({inject1 ? kSlotSixPort1Inject : kSlotSixPort1Back, kSixPortBody[1]});
  return out;
}

std::vector<SegmentPlacement> PathDraws(const GasPathState& s) {
  std::vector<SegmentPlacement> out;
  const bool flow1 = FlowMoving(s.flow[0]);
  const bool flow2 = FlowMoving(s.flow[1]);
  const bool flow3 = FlowMoving(s.flow[2]);
  const bool output7 = s.outputs[kOutput7] != 0;

  // Carrier valves 0 and 1 up to the inlets of channels 1 and 2.
  for (int v = 0; v < 2; ++v)
    if (s.outputs[v]) out.push_back({1, kP1At[v]});
  // The line shared by both valves is added once, even when both are open, and whether or not any
  // flow is measured.
  if (s.outputs[0] || s.outputs[1]) {
    out.push_back({2, kP2At});
    out.push_back({3, kP3At});
    out.push_back({4, kP4At});
    out.push_back({5, kP5At});
    out.push_back({6, kP6At});
  }
  if (flow1) {
    out.push_back({7, kP7At});
    out.push_back({14, kP14ReferenceAt});
  }

  // 0 stands for no route. With output 7 open, flows of 5.0 and 4.0 in channels 2 and 3 give
  // kRouteBothChannels; with it closed, kRouteChannel2. Flows of 3.0 and 4.0 with it open give
  // kRouteChannel3, because 3.0 does not count as moving.
  int base = 0;
  if (flow2) {
    out.push_back({8, kP8At});
    base = flow3 && output7 ? kRouteBothChannels : kRouteChannel2;
  } else if (flow3 && output7) {
    base = kRouteChannel3;
  }
  if (base != 0) AddRoute(out, base, s.sixPort[1] != 0);

  // Valves 2..5 up to the inlet of channel 3.
  bool anyReactive = false;
  for (int v = kFirstReactiveValve; v < kPanelGasValves; ++v) {
    if (!s.outputs[v]) continue;
    // The places start at valve 2: valve 2 takes entry 0 and valve 5 entry 3.
    out.push_back({15, kP15At[v - kFirstReactiveValve]});
    anyReactive = true;
  }
  if (anyReactive) {
    out.push_back({16, kP16At});
    for (PanelPoint p : kP17At) out.push_back({17, p});
    out.push_back({18, kP18At});
    out.push_back({19, kP19At});
    out.push_back({20, kP20At});
  }
  if (flow3) AddChannel3(out, s);
  return out;
}

std::vector<ReadingDraw> ReadingDraws(const PanelReadings& r) {
  std::vector<ReadingDraw> out;
  // The colour follows the unrounded flow, so 3.04 reads 3.0ml in blue while exactly 3.0 reads the
  // same in orange.
  for (int c = 0; c < kPanelFlowChannels; ++c)
    out.push_back(Reading("%.1fml", r.flow[c], kFlowBox[c], FlowMoving(r.flow[c])));
  out.push_back(Reading("%.1f℃", r.furnaceTemp, kFurnaceBox, r.programRunning));
  for (int z = 0; z < kPanelZones; ++z)
    out.push_back(Reading("%.1f℃", r.zoneTemp[z], kZoneBox[z], r.zoneOn[z]));
  // Built without Reading because this box has its own text area and no condition that turns it
  // blue.
  out.push_back({QString::asprintf("%.3fml", r.loopVolume), BoxAt(kLoopVolumeBox, kLoopTextArea),
                 kReadingOrange});
  return out;
}

std::vector<PanelHit> HitTest(int x, int y) {
  std::vector<PanelHit> hits;
  for (int i = 0; i < kPanelGasValves; ++i) {
    if (GasValveRegion(i).Contains(x, y)) {
      hits.push_back({PanelElement::GasValve, i});
      // Ends the search among the gas valves only; the regions below are still tried.
      break;
    }
  }
  if (kDetectorRegion.Contains(x, y)) hits.push_back({PanelElement::Detector});
  if (kOutput6Region.Contains(x, y)) hits.push_back({PanelElement::Output6});
  if (kOutput7Region.Contains(x, y)) hits.push_back({PanelElement::Output7});
  for (int v = 0; v < kPanelSixPortValves; ++v)
    if (kSixPortRegion[v].Contains(x, y)) hits.push_back({PanelElement::SixPortValve, v});
  for (int c = 0; c < kPanelFlowChannels; ++c)
    if (kFlowRegion[c].Contains(x, y)) hits.push_back({PanelElement::FlowReading, c});
  if (kFurnaceRegion.Contains(x, y)) hits.push_back({PanelElement::FurnaceReading});
  for (int z = 0; z < kPanelZones; ++z)
    if (kZoneRegion[z].Contains(x, y)) hits.push_back({PanelElement::ZoneBox, z});
  return hits;
}

bool HitsPulseValve(int x, int y) {
  return kSixPortRegion[0].Contains(x, y);
}
