/*
 * Checks the rules behind the gas path panel without building a window: which element a point
 * hits, and which icons, readings and path segments a state produces. Each test fills a plain
 * state, calls one function and compares the returned list, where order counts as well as content.
 * The hand-written cases fix single situations, while two exhaustive tests walk every point of the
 * panel and 8192 combinations of valves, positions and flows.
 */
#include "GasPathScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "QStringPrinter.h"
#include "SchematicImages.h"

namespace {

using Draws = std::vector<SegmentPlacement>;

// Reduces the list of hits to one element or none. It uses EXPECT because an ASSERT cannot leave a
// function that returns a value; if regions overlap, the failure is recorded and the first hit is
// used.
std::optional<PanelHit> Hit(int x, int y) {
  const std::vector<PanelHit> hits = HitTest(x, y);
  EXPECT_LE(hits.size(), 1u) << "(" << x << ", " << y << ")";
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

TEST(GasPathSceneTest, ClickRegionsAreOpenOnBothEnds) {
  struct Case {
    int x, y;
    std::optional<PanelHit> hit;
  };
  using E = PanelElement;
  // The points lie in pairs on either side of an edge. For gas valve 0, x = 26 and 49 hit while 25
  // and 50 miss, so its region is 25 < x < 50, and likewise 103 < y < 128.
  const Case cases[] = {
      {26, 104, PanelHit{E::GasValve, 0}},
      {49, 127, PanelHit{E::GasValve, 0}},
      {25, 110, std::nullopt},
      {50, 110, std::nullopt},
      {30, 103, std::nullopt},
      {30, 128, std::nullopt},
      {30, 265, PanelHit{E::GasValve, 2}},
      {30, 540, PanelHit{E::GasValve, 5}},
      {876, 43, PanelHit{E::Detector}},
      {961, 79, PanelHit{E::Detector}},
      {962, 60, std::nullopt},
      {900, 80, std::nullopt},
      {510, 410, PanelHit{E::Output6}},
      {529, 410, std::nullopt},
      {400, 470, PanelHit{E::Output7}},
      {400, 487, std::nullopt},
      {385, 225, PanelHit{E::SixPortValve, 0}},
      {450, 230, std::nullopt},
      {808, 248, PanelHit{E::SixPortValve, 1}},
      {743, 230, std::nullopt},
      {392, 33, PanelHit{E::FlowReading, 0}},
      {391, 50, std::nullopt},
      {435, 168, PanelHit{E::FlowReading, 1}},
      {435, 169, std::nullopt},
      {300, 450, PanelHit{E::FlowReading, 2}},
      {340, 450, std::nullopt},
      {1005, 459, PanelHit{E::FurnaceReading}},
      {1006, 459, std::nullopt},
      {811, 21, PanelHit{E::ZoneBox, 0}},
      {855, 30, std::nullopt},
      {600, 150, PanelHit{E::ZoneBox, 1}},
      {565, 150, std::nullopt},
      {757, 470, PanelHit{E::ZoneBox, 2}},
      {757, 471, std::nullopt},
      {5, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const std::optional<PanelHit> hit = Hit(c.x, c.y);
    // Both sides must agree on whether there is a hit before either optional is read.
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (hit) {
      EXPECT_EQ(*hit, *c.hit);
    }
  }
}

TEST(GasPathSceneTest, NoPointOfThePanelHitsTwoElements) {
  // Visits each pixel, so an overlap of a single point is found. ASSERT stops at the first one;
  // otherwise two overlapping regions would report a failure for every shared pixel.
  for (int x = 0; x < kPanelWidth; ++x)
    for (int y = 0; y < kPanelHeight; ++y) ASSERT_LE(HitTest(x, y).size(), 1u) << x << "," << y;
}

TEST(GasPathSceneTest, RightClickRegionIsSixPortValveZeroOnly) {
  EXPECT_TRUE(HitsPulseValve(385, 225));
  // (449, 248) is the last point inside, since x = 450 already misses this valve for a normal
  // click and y = 249 misses below.
  EXPECT_TRUE(HitsPulseValve(449, 248));
  EXPECT_FALSE(HitsPulseValve(384, 230));
  EXPECT_FALSE(HitsPulseValve(400, 249));
  EXPECT_FALSE(HitsPulseValve(760, 230));  // six-port valve 1
}

TEST(GasPathSceneTest, FlowOfExactlyThreeIsNotMoving) {
  // The limit is exclusive: 3.0 counts as standing still and 3.01 as moving. A negative flow is
  // never moving, however large.
  EXPECT_FALSE(FlowMoving(3.0));
  EXPECT_FALSE(FlowMoving(3.0f));
  EXPECT_TRUE(FlowMoving(3.01));
  EXPECT_FALSE(FlowMoving(-5.0));

  GasPathState state;
  state.flow = {3.0, 3.0, 3.0};
  // Output 7 is open, yet all three flows are at the limit, so no path may be drawn for it.
  state.outputs[kOutput7] = 1;
  EXPECT_TRUE(PathDraws(state).empty());

  PanelReadings readings;
  // The colour follows the same limit as the paths: 3.0 stays orange and 3.1 turns blue.
  readings.flow = {3.0, 3.1, 0.0};
  const std::vector<ReadingDraw> draws = ReadingDraws(readings);
  EXPECT_EQ(draws[0].text, QStringLiteral("3.0ml"));
  EXPECT_EQ(draws[0].colour, kReadingOrange);
  EXPECT_EQ(draws[1].colour, kReadingBlue);
  EXPECT_EQ(draws[2].colour, kReadingOrange);
}

TEST(GasPathSceneTest, ReadingsSitInTheirBoxesBlueWhileTheirConditionHolds) {
  PanelReadings r;
  r.flow = {25.04, 0.0, 12.34};
  r.furnaceTemp = 352.46;
  r.programRunning = true;
  r.zoneTemp = {100.0, 80.26, 60.0};
  r.zoneOn = {false, true, false};
  r.loopVolume = 0.5;
  // The order is three flows, furnace, three zones, loop volume. A flow is blue above the limit,
  // the furnace while the program runs and a zone while it is on. Values are rounded to one
  // decimal, 352.46 to 352.5, but the loop volume keeps three. A QRect made from two points
  // includes both corners, so 311 to 394 is 84 pixels wide.
  const std::vector<ReadingDraw> expected = {
      {QStringLiteral("25.0ml"), QRect(QPoint(311, 42), QPoint(394, 65)), kReadingBlue},
      {QStringLiteral("0.0ml"), QRect(QPoint(311, 146), QPoint(394, 169)), kReadingOrange},
      {QStringLiteral("12.3ml"), QRect(QPoint(215, 434), QPoint(298, 457)), kReadingBlue},
      {QStringLiteral("352.5℃"), QRect(QPoint(881, 437), QPoint(964, 460)), kReadingBlue},
      {QStringLiteral("100.0℃"), QRect(QPoint(732, 27), QPoint(815, 50)), kReadingOrange},
      {QStringLiteral("80.3℃"), QRect(QPoint(487, 145), QPoint(570, 168)), kReadingBlue},
      {QStringLiteral("60.0℃"), QRect(QPoint(635, 445), QPoint(718, 468)), kReadingOrange},
      {QStringLiteral("0.500ml"), QRect(QPoint(423, 276), QPoint(487, 293)), kReadingOrange},
  };
  const std::vector<ReadingDraw> draws = ReadingDraws(r);
  // The sizes must match before the loop uses one index for both lists.
  ASSERT_EQ(draws.size(), expected.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(draws[i].text, expected[i].text);
    EXPECT_EQ(draws[i].box, expected[i].box);
    EXPECT_EQ(draws[i].colour, expected[i].colour);
  }
}

TEST(GasPathSceneTest, OpenGasValveTwoShowsItsIconsAndTheReactiveManifold) {
  GasPathState state;
  state.outputs[2] = 1;
  const std::vector<IconDraw> icons = IconDraws(state);
  // Each gas valve contributes two icons, its body and its mark, so valve 2 starts at 2 * 2 = 4
  // and valve 3 at 6.
  EXPECT_EQ(icons[4], (IconDraw{kSlotValveOpen, {25, 258}}));
  EXPECT_EQ(icons[5], (IconDraw{kSlotMarkOpen, {78, 242}}));
  EXPECT_EQ(icons[6], (IconDraw{kSlotValveClosed, {25, 341}}));
  const Draws expected = {{15, {48, 267}},  {16, {127, 267}}, {17, {127, 351}}, {17, {127, 444}},
                          {17, {127, 527}}, {18, {153, 371}}, {19, {153, 464}}, {20, {173, 527}}};
  EXPECT_EQ(PathDraws(state), expected);
}

TEST(GasPathSceneTest, SixPortValvesShowSwitchAndBodyOfTheirPosition) {
  GasPathState state;
  state.sixPort = {1, 0};
  state.detector = 1;
  state.outputs[kOutput6] = 1;
  const std::vector<IconDraw> icons = IconDraws(state);
  // The last seven icons are the detector, the two outputs, then switch and body for each six-port
  // valve. Counting from the end keeps the test independent of the number of gas valve icons
  // before them.
  const std::vector<IconDraw> tail(icons.end() - 7, icons.end());
  const std::vector<IconDraw> expected = {
      {kSlotDetectorOn, {875, 42}},      {kSlotOutputOn, {504, 399}},
      {kSlotOutputOff, {390, 462}},      {kSlotSixSwitchInject, {384, 224}},
      {kSlotSixPort0Inject, {453, 213}}, {kSlotSixSwitchBack, {743, 224}},
      {kSlotSixPort1Back, {653, 213}}};
  EXPECT_EQ(tail, expected);
  state.sixPort = {0, 1};
  const std::vector<IconDraw> switched = IconDraws(state);
  EXPECT_EQ(switched.end()[-2], (IconDraw{kSlotSixSwitchInject, {743, 224}}));
  EXPECT_EQ(switched.end()[-1], (IconDraw{kSlotSixPort1Inject, {653, 213}}));
}

TEST(GasPathSceneTest, OverlaysFollowValvesFlowsAndSixPortPositions) {
  struct Case {
    const char* name;
    GasPathState state;
    Draws expected;
  };
  // Lists only the open outputs; the others keep their default of closed, and both six-port valves
  // stay in position 0 unless given.
  auto with = [](std::initializer_list<int> outputs, std::array<double, 3> flow,
                 std::array<std::uint8_t, 2> six = {0, 0}) {
    GasPathState s;
    for (int o : outputs) s.outputs[o] = 1;
    s.flow = flow;
    s.sixPort = six;
    return s;
  };
  // One place can take different segments depending on what flows there: at (395, 196) it is 9 for
  // channel 2 alone, 28 for channel 3 alone and 34 for both. A gas valve draws its manifold even
  // with no flow, as valve 1 does here.
  const Case cases[] = {
      {"nothing open", with({}, {0, 0, 0}), {}},
      {"valve 1 alone",
       with({1}, {0, 0, 0}),
       {{1, {48, 177}},
        {2, {127, 113}},
        {3, {126, 167}},
        {4, {173, 148}},
        {5, {197, 93}},
        {6, {197, 167}}}},
      {"channel 1 to the reference cell", with({}, {30, 0, 0}), {{7, {309, 93}}, {14, {869, 90}}}},
      {"channel 2, sample bypassed",
       with({}, {0, 30, 0}),
       {{8, {309, 197}}, {9, {395, 196}}, {10, {539, 196}}, {13, {719, 133}}, {14, {869, 131}}}},
      {"channel 2 through the sample",
       with({}, {0, 30, 0}, {0, 1}),
       {{8, {309, 197}},
        {9, {395, 196}},
        {10, {539, 196}},
        {11, {637, 170}},
        {12, {742, 253}},
        {13, {719, 133}},
        {14, {869, 131}}}},
      {"channel 3 alone through output 7",
       with({7}, {0, 0, 30}, {0, 1}),
       {{28, {395, 196}},
        {29, {539, 196}},
        {30, {637, 170}},
        {31, {742, 253}},
        {32, {719, 133}},
        {33, {869, 131}},
        {21, {309, 452}},
        {22, {375, 214}}}},
      {"channels 2 and 3 mixed",
       with({7}, {0, 30, 30}),
       {{8, {309, 197}},
        {34, {395, 196}},
        {35, {539, 196}},
        {38, {719, 133}},
        {39, {869, 131}},
        {21, {309, 452}},
        {22, {375, 214}}}},
      {"channel 3 into the loop",
       with({6}, {0, 0, 30}),
       {{21, {309, 452}}, {23, {420, 391}}, {24, {484, 292}}, {25, {531, 284}}}},
      {"channel 3 through the sample",
       with({}, {0, 0, 30}),
       {{21, {309, 452}},
        {23, {420, 391}},
        {26, {528, 292}},
        {27, {718, 292}},
        {30, {637, 170}},
        {31, {742, 253}}}},
      {"channel 3 to the vent while the carrier takes the sample",
       with({}, {0, 0, 30}, {0, 1}),
       {{21, {309, 452}}, {23, {420, 391}}, {26, {528, 292}}, {27, {718, 292}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PathDraws(c.state), c.expected) << c.name;
}

TEST(GasPathSceneTest, EveryDrawnSegmentIsAPlaceTheImagesWereMadeFor) {
  const std::vector<SegmentPlacement> places = AllSegmentPlacements();
  GasPathState s;
  // Each mask is one state: the low bits open the outputs, bits 8 and 9 set the six-port valves
  // and bits 10 to 12 the flows. For example 0x1280 has bits 7, 9 and 12 set: output 7 open,
  // six-port valve 1 switched and channel 3 flowing. The state is reused, so each round overwrites
  // all of these fields.
  for (int mask = 0; mask < (1 << 13); ++mask) {
    for (int o = 0; o < kOutputCount; ++o) s.outputs[o] = (mask >> o) & 1;
    s.sixPort = {static_cast<std::uint8_t>((mask >> 8) & 1),
                 static_cast<std::uint8_t>((mask >> 9) & 1)};
    // 30.0 and 0.0 lie on either side of the limit of 3.0, so two values per channel cover moving
    // and standing flow.
    for (int c = 0; c < 3; ++c) s.flow[c] = (mask >> (10 + c)) & 1 ? 30.0 : 0.0;
    for (const SegmentPlacement& d : PathDraws(s))
      ASSERT_NE(std::find(places.begin(), places.end(), d), places.end())
          << "P" << d.segment << " at " << d.at.x << "," << d.at.y;
  }
}

}  // namespace
