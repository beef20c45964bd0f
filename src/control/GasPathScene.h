#pragma once
// What the gas path panel draws for a given state, and what a click on it
// hits. Plain functions over plain values, so that the picture and the click
// regions can be checked without a window; CGPCDlg calls them.

#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "GasPathLayout.h"
#include "GasPathStep.h"

// A flow channel carries gas once its reading exceeds this (ml/min); a
// reading of exactly 3.0 does not count.
inline constexpr double kMovingFlowMlMin = 3.0;

constexpr bool FlowMoving(double flowMlMin) {
  return flowMlMin > kMovingFlowMlMin;
}

// Reading colours: blue while the condition holds, orange otherwise.
inline constexpr QRgb kReadingBlue = qRgb(96, 132, 239);
inline constexpr QRgb kReadingOrange = qRgb(244, 139, 79);
inline constexpr QRgb kReadingBackground = qRgb(247, 248, 247);

// The switch states and flow readings that decide the picture.
struct GasPathState {
  std::array<std::uint8_t, kOutputCount> outputs{};        // 1 = open
  std::array<std::uint8_t, kSixPortValveCount> sixPort{};  // 1 = inject position
  std::uint8_t detector = 0;                               // 1 = on
  std::array<double, kPanelFlowChannels> flow{};           // ml/min
};

// One image of the document's icon slots at a point.
struct IconDraw {
  int slot = 0;
  PanelPoint at;
  bool operator==(const IconDraw&) const = default;
};

// Icons in drawing order: gas valves with their marks, detector, outputs 6
// and 7, then each six-port valve's switch and body.
std::vector<IconDraw> IconDraws(const GasPathState& state);

// Path segments in drawing order.
std::vector<SegmentPlacement> PathDraws(const GasPathState& state);

// What the readings show.
struct PanelReadings {
  std::array<double, kPanelFlowChannels> flow{};  // ml/min
  double furnaceTemp = 0.0;                       // ℃
  bool programRunning = false;
  std::array<double, kPanelZones> zoneTemp{};  // ℃, zones 1..3 of the panel
  std::array<bool, kPanelZones> zoneOn{};
  double loopVolume = 0.0;  // ml
};

struct ReadingDraw {
  QString text;
  QRect box;  // filled with the background colour, text left-aligned in it
  QRgb colour = kReadingOrange;
  bool operator==(const ReadingDraw&) const = default;
};

// Flows 1..3, furnace, zones 1..3, loop volume.
std::vector<ReadingDraw> ReadingDraws(const PanelReadings& readings);

enum class PanelElement {
  GasValve,  // index 0..5
  Detector,
  Output6,
  Output7,
  SixPortValve,  // index 0..1
  FlowReading,   // index 0..2 for channels 1..3
  FurnaceReading,
  ZoneBox,  // index 0..2 for zones 1..3
};

struct PanelHit {
  PanelElement element;
  int index = 0;
  bool operator==(const PanelHit&) const = default;
};

// Every element whose region holds the point, in the order the panel tries
// them (the regions do not overlap, so at most one).
std::vector<PanelHit> HitTest(int x, int y);

// Whether a right click opens the six-port pulse settings: on six-port
// valve 0.
bool HitsPulseValve(int x, int y);
