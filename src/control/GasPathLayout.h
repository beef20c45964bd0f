#pragma once
// Where everything sits on the gas path panel: icons, reading boxes, click
// regions and the places of the path segments. Pixel coordinates of the
// panel's client area, x to the right and y downwards; an image is drawn at
// its own size with its top-left corner at the given point.
//
// The image generator under tools/ paints the schematic from these same
// tables, so that every icon and segment lands on its pipe. Plain constants,
// no Qt.

#include <array>
#include <vector>

#include "InstrumentFigures.h"

struct PanelPoint {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const PanelPoint&) const = default;
};

// A click region, open on both ends: a point on its border is outside.
struct PanelRegion {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool Contains(int x, int y) const {
    return left < x && x < right && top < y && y < bottom;
  }
};

inline constexpr int kPanelWidth = 1030;
inline constexpr int kPanelHeight = 630;
inline constexpr PanelPoint kPanelOkButton{939, 568};

// The panel shows every gas valve, flow channel and six-port valve of the
// instrument, and the first three of its four zones (the heated lines have
// no box).
inline constexpr int kPanelGasValves = kGasValveCount;
inline constexpr int kPanelFlowChannels = kGasChannelCount;
inline constexpr int kPanelZones = 3;
inline constexpr int kPanelSixPortValves = kSixPortValveCount;
inline constexpr int kOutput6 = 6;
inline constexpr int kOutput7 = 7;

// Gas valves 0..5: the valve icon and, above it to the right, its state mark.
inline constexpr int kGasValveIconX = 25;
inline constexpr std::array<int, kPanelGasValves> kGasValveIconY{103, 167, 258, 341, 433, 516};
inline constexpr int kGasValveMarkX = 78;
inline constexpr std::array<int, kPanelGasValves> kGasValveMarkY{88, 152, 242, 326, 418, 502};
inline constexpr int kGasValveClickSize = 25;

inline constexpr PanelPoint kDetectorIcon{875, 42};
inline constexpr PanelPoint kOutput6Icon{504, 399};
inline constexpr PanelPoint kOutput7Icon{390, 462};
// Per six-port valve: the switch (sixL / sixR) and the valve body.
inline constexpr std::array<PanelPoint, kPanelSixPortValves> kSixPortSwitch{
    {{384, 224}, {743, 224}}};
inline constexpr std::array<PanelPoint, kPanelSixPortValves> kSixPortBody{{{453, 213}, {653, 213}}};

// Click regions.
inline constexpr PanelRegion kDetectorRegion{875, 42, 962, 80};
inline constexpr PanelRegion kOutput6Region{504, 399, 529, 424};
inline constexpr PanelRegion kOutput7Region{390, 462, 415, 487};
inline constexpr std::array<PanelRegion, kPanelSixPortValves> kSixPortRegion{
    {{384, 224, 450, 249}, {743, 224, 809, 249}}};
inline constexpr std::array<PanelRegion, kPanelFlowChannels> kFlowRegion{
    {{391, 32, 436, 65}, {391, 136, 436, 169}, {295, 424, 340, 457}}};
inline constexpr PanelRegion kFurnaceRegion{961, 427, 1006, 460};
inline constexpr std::array<PanelRegion, kPanelZones> kZoneRegion{
    {{810, 20, 855, 53}, {565, 138, 610, 171}, {713, 438, 758, 471}}};

constexpr PanelRegion GasValveRegion(int valve) {
  return {kGasValveIconX, kGasValveIconY[valve], kGasValveIconX + kGasValveClickSize,
          kGasValveIconY[valve] + kGasValveClickSize};
}

// Reading boxes: the text box runs from (x + 2, y + 7) to (x + 85, y + 30);
// the loop volume box from (x + 2, y + 1) to (x + 66, y + 18).
inline constexpr std::array<PanelPoint, kPanelFlowChannels> kFlowBox{
    {{309, 35}, {309, 139}, {213, 427}}};
inline constexpr PanelPoint kFurnaceBox{879, 430};
inline constexpr std::array<PanelPoint, kPanelZones> kZoneBox{{{730, 20}, {485, 138}, {633, 438}}};
inline constexpr PanelPoint kLoopVolumeBox{421, 275};
inline constexpr PanelRegion kReadingTextArea{2, 7, 85, 30};  // relative to the box
inline constexpr PanelRegion kLoopTextArea{2, 1, 66, 18};

// Places of the path segments Pk.
inline constexpr std::array<PanelPoint, 2> kP1At{{{48, 113}, {48, 177}}};  // after valves 0, 1
inline constexpr PanelPoint kP2At{127, 113};
inline constexpr PanelPoint kP3At{126, 167};
inline constexpr PanelPoint kP4At{173, 148};
inline constexpr PanelPoint kP5At{197, 93};
inline constexpr PanelPoint kP6At{197, 167};
inline constexpr PanelPoint kP7At{309, 93};
inline constexpr PanelPoint kP14ReferenceAt{869, 90};  // channel 1 into the detector
inline constexpr PanelPoint kP8At{309, 197};
// The six places of the route from channel 2's line to the detector; a route
// of base b draws P(b + 1) .. P(b + 6) there.
inline constexpr std::array<PanelPoint, 6> kRouteAt{
    {{395, 196}, {539, 196}, {637, 170}, {742, 253}, {719, 133}, {869, 131}}};
inline constexpr int kRouteChannel2 = 8;       // channel 2 alone
inline constexpr int kRouteChannel3 = 27;      // channel 3 through output 7 alone
inline constexpr int kRouteBothChannels = 33;  // channels 2 and 3 mixed
inline constexpr int kRouteSampleFirst = 3;    // route parts 3 and 4 pass the sample
inline constexpr std::array<PanelPoint, 4> kP15At{{{48, 267}, {48, 351}, {48, 444}, {48, 527}}};
inline constexpr PanelPoint kP16At{127, 267};
inline constexpr std::array<PanelPoint, 3> kP17At{{{127, 351}, {127, 444}, {127, 527}}};
inline constexpr PanelPoint kP18At{153, 371};
inline constexpr PanelPoint kP19At{153, 464};
inline constexpr PanelPoint kP20At{173, 527};
inline constexpr PanelPoint kP21At{309, 452};
inline constexpr PanelPoint kP22At{375, 214};
inline constexpr PanelPoint kP23At{420, 391};
inline constexpr PanelPoint kP24At{484, 292};
inline constexpr PanelPoint kP25At{531, 284};
inline constexpr PanelPoint kP26At{528, 292};
inline constexpr PanelPoint kP27At{718, 292};
// Channel 3 through the sample while six-port valve 1 is back: the shapes of
// route parts 3 and 4.
inline constexpr int kP30 = 30;
inline constexpr int kP31 = 31;

struct SegmentPlacement {
  int segment = 0;  // k of Pk, 1..41
  PanelPoint at;
  bool operator==(const SegmentPlacement&) const = default;
};

// Every place at which the panel may draw a segment, each once, segments in
// ascending order. The generator draws the background's pipes from this list.
inline std::vector<SegmentPlacement> AllSegmentPlacements() {
  std::vector<SegmentPlacement> all;
  for (PanelPoint p : kP1At) all.push_back({1, p});
  all.push_back({2, kP2At});
  all.push_back({3, kP3At});
  all.push_back({4, kP4At});
  all.push_back({5, kP5At});
  all.push_back({6, kP6At});
  all.push_back({7, kP7At});
  all.push_back({8, kP8At});
  for (int base : {kRouteChannel2, kRouteChannel3, kRouteBothChannels}) {
    for (int part = 0; part < static_cast<int>(kRouteAt.size()); ++part) {
      const int segment = base + 1 + part;
      if (base == kRouteChannel2 && segment == 14) all.push_back({14, kP14ReferenceAt});
      all.push_back({segment, kRouteAt[part]});
    }
    if (base == kRouteChannel2) {
      for (PanelPoint p : kP15At) all.push_back({15, p});
      all.push_back({16, kP16At});
      for (PanelPoint p : kP17At) all.push_back({17, p});
      all.push_back({18, kP18At});
      all.push_back({19, kP19At});
      all.push_back({20, kP20At});
      all.push_back({21, kP21At});
      all.push_back({22, kP22At});
      all.push_back({23, kP23At});
      all.push_back({24, kP24At});
      all.push_back({25, kP25At});
      all.push_back({26, kP26At});
      all.push_back({27, kP27At});
    }
  }
  return all;
}
