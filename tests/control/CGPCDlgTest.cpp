/*
 * Checks the gas path panel by handing it clicks at fixed pixels and reading back what changed.
 * The panel works on the fixture's document, readings and wire recorder, so a test can look at the
 * sent frames, the document's switch mirrors and the drawing lists after a click. In manual mode a
 * click on a switch commands the instrument; in new-step mode the same click edits m_stepEdit and
 * sends nothing, and OK then puts that step into the program. View mode shows a stored step and
 * leaves the program alone. A derived fixture adds small images and inspects pixels after OnTimer.
 */
#include "CGPCDlg.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include "ApplyGasPathStep.h"
#include "CFlowSetDlg.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "LiveReadings.h"
#include "QStringPrinter.h"
#include "SampledReadings.h"
#include "SchematicImages.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A point inside each clickable element.
constexpr PanelPoint kOnValve2{30, 265};
constexpr PanelPoint kOnDetector{900, 60};
constexpr PanelPoint kOnOutput6{510, 410};
constexpr PanelPoint kOnOutput7{400, 470};
constexpr PanelPoint kOnSixPort0{400, 230};
constexpr PanelPoint kOnSixPort1{760, 230};
// Counted from one: the flow dialog reports channel 2, while its settings sit at index 1 of
// m_stepGas and m_panelGas.
constexpr PanelPoint kOnFlow2{400, 150};
constexpr PanelPoint kOnFurnace{980, 440};
// Also counted from one, so openZoneDialog receives index 2 for it.
constexpr PanelPoint kOnZone3{730, 450};

// With a single colour, one pixel is enough to tell whether an image was drawn at a place.
QImage Solid(QSize size, QRgb colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

// Holds everything a panel is built from, so several panels opened in one test work on the same
// document and record into the same wire. The dialogs opened through hooks are replaced by
// counters.
class GPCDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Panels go before the fixture members they were built with. A QPointer turns null once its
    // panel is destroyed, and deleting null does nothing, so a panel that is already gone causes
    // no double delete.
    for (QPointer<CGPCDlg>& d : panels) delete d.data();
  }

  // The hooks are set before show, so they are in place before a click can arrive. A step index of
  // -1 means that no position in the program is chosen.
  CGPCDlg& Open(PanelMode mode = kPanelManual, int stepIndex = -1) {
    auto* panel =
        new CGPCDlg(mode, doc, readings, sampled, commands, wire, prompts, nullptr, stepIndex);
    panel->openHeatingDialog = [this] { ++heatingOpened; };
    panel->openZoneDialog = [this](int zone, int mode) { zonesOpened.push_back({zone, mode}); };
    panel->openSixPortPulseDialog = [this] { ++pulseSettingsOpened; };
    panel->show();
    panels.emplace_back(panel);
    return *panel;
  }

  // Calls the handler directly with panel coordinates, so no window system or event loop takes
  // part.
  static void Click(CGPCDlg& panel, PanelPoint at) { panel.OnLButtonDown(at.x, at.y); }

  static WireEvent Instrument(Bytes frame) {
    return FrameEvent(Peer::Instrument, std::move(frame));
  }

  WireRecorder wire;
  // The recorder fills both arguments, which puts frames and pauses into one list in the order
  // they happened. It is declared first because members are initialised in declaration order.
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  LiveReadings readings;
  SampledReadings sampled;
  CKIVDoc doc;
  int heatingOpened = 0;
  int pulseSettingsOpened = 0;
  std::vector<std::pair<int, int>> zonesOpened;
  // Weak pointers, because a panel may be destroyed before TearDown runs.
  std::vector<QPointer<CGPCDlg>> panels;
};

TEST_F(GPCDlgTest, OpensAtItsFixedSizeWithOkOnlyForANewStep) {
  for (PanelMode mode : {kPanelManual, kPanelNewStep, kPanelViewStep}) {
    CGPCDlg& panel = Open(mode);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("气路控制"));
    EXPECT_EQ(panel.size(), QSize(1030, 630));
    EXPECT_EQ(panel.OkButton()->pos(), QPoint(939, 568));
    EXPECT_EQ(panel.OkButton()->isVisible(), mode == kPanelNewStep) << mode;
  }
}

TEST_F(GPCDlgTest, ClickingClosedValveTwoOpensItAndDrawsTheReactiveManifold) {
  CGPCDlg& panel = Open();
  Click(panel, kOnValve2);
  // Comparing the whole list also proves that a plain valve gets no pause after its frame.
  EXPECT_EQ(wire.events, std::vector<WireEvent>{Instrument({0x3A, 0x12, 0xFF, 0xFC})});
  EXPECT_EQ(doc.m_valveOn[2], 1);
  const GasPathState state = panel.State();
  const std::vector<IconDraw> icons = IconDraws(state);
  // Entries 4 and 5 are valve 2's body and its open mark; both must change with the one click.
  EXPECT_EQ(icons[4], (IconDraw{kSlotValveOpen, {25, 258}}));
  EXPECT_EQ(icons[5], (IconDraw{kSlotMarkOpen, {78, 242}}));
  const std::vector<SegmentPlacement> paths = PathDraws(state);
  // front and back are undefined on an empty vector, so the test has to stop here if nothing is
  // drawn.
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), (SegmentPlacement{15, {48, 267}}));
  EXPECT_EQ(paths.back(), (SegmentPlacement{20, {173, 527}}));
}

TEST_F(GPCDlgTest, ManualClicksSendTheirCommandsWithThePortValvePause) {
  struct Case {
    const char* name;
    PanelPoint at;
    std::vector<WireEvent> firstClick;
    std::vector<WireEvent> secondClick;
  };
  // In the second byte the low digit is the number of the switch and the high digit the action.
  // Opening output 6 gives 0x16 and closing it 0x36, whereas the detector and the six-port valves
  // use 0x2 for off, so six-port valve 1 goes from 0x11 to 0x21. Only the six-port frames are
  // followed by a pause of 100.
  const Case cases[] = {
      {"valve 2",
       kOnValve2,
       {Instrument({0x3A, 0x12, 0xFF, 0xFC})},
       {Instrument({0x3A, 0x32, 0xFF, 0xFC})}},
      {"output 6",
       kOnOutput6,
       {Instrument({0x3A, 0x16, 0xFF, 0xFC})},
       {Instrument({0x3A, 0x36, 0xFF, 0xFC})}},
      {"output 7",
       kOnOutput7,
       {Instrument({0x3A, 0x17, 0xFF, 0xFC})},
       {Instrument({0x3A, 0x37, 0xFF, 0xFC})}},
      {"detector",
       kOnDetector,
       {Instrument({0x3B, 0x10, 0xFF, 0xFC})},
       {Instrument({0x3B, 0x20, 0xFF, 0xFC})}},
      {"six-port valve 0",
       kOnSixPort0,
       {Instrument({0x38, 0x10, 0xFF, 0xFC}), PauseEvent(100)},
       {Instrument({0x38, 0x20, 0xFF, 0xFC}), PauseEvent(100)}},
      {"six-port valve 1",
       kOnSixPort1,
       {Instrument({0x38, 0x11, 0xFF, 0xFC}), PauseEvent(100)},
       {Instrument({0x38, 0x21, 0xFF, 0xFC}), PauseEvent(100)}},
  };
  // One panel serves all cases. This works because the second click of a case returns its switch
  // to off before the next case begins.
  CGPCDlg& panel = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wire.Clear();
    Click(panel, c.at);
    EXPECT_EQ(wire.events, c.firstClick);
    wire.Clear();
    Click(panel, c.at);
    EXPECT_EQ(wire.events, c.secondClick);
  }
}

TEST_F(GPCDlgTest, SixPortToggleSetsTheValveAndItsMirroredOutput) {
  // The valve and its mirrored output are seeded together, as a click would leave them, so that
  // the click below is a switch back.
  doc.m_sixPortOn[1] = 1;
  doc.m_valveOn[kSixPort1ValveSlot] = 1;
  CGPCDlg& panel = Open();
  Click(panel, kOnSixPort1);
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{Instrument({0x38, 0x21, 0xFF, 0xFC}), PauseEvent(100)}));
  EXPECT_EQ(doc.m_sixPortOn[1], 0);
  EXPECT_EQ(doc.m_valveOn[kSixPort1ValveSlot], 0);
  const std::vector<IconDraw> icons = IconDraws(panel.State());
  // Counted from the end, so the check does not depend on how many icons are drawn before the last
  // two.
  EXPECT_EQ(icons.end()[-2], (IconDraw{kSlotSixSwitchBack, {743, 224}}));
  EXPECT_EQ(icons.end()[-1], (IconDraw{kSlotSixPort1Back, {653, 213}}));

  Click(panel, kOnSixPort0);
  EXPECT_EQ(doc.m_sixPortOn[0], 1);
  EXPECT_EQ(doc.m_valveOn[kSixPort0ValveSlot], 1);
  EXPECT_EQ(doc.m_valveOn[0], 0);  // no valve output follows
  Click(panel, kOnDetector);
  EXPECT_EQ(doc.m_detectorOn, 1);
  EXPECT_EQ(doc.m_valveOn[kDetectorValveSlot], 1);
}

// Every manual switch goes through the document's one writer, so the
// commanded record follows the mirrors click by click.
TEST_F(GPCDlgTest, ManualClicksKeepTheCommandedRecordInStep) {
  doc.m_currentGasState.zoneOn[1] = 1;  // left as it is by every click
  CGPCDlg& panel = Open();
  // Valve 2 comes first and last, so it is switched on and then off again while the others stay
  // on.
  for (PanelPoint at : {kOnValve2, kOnOutput7, kOnDetector, kOnSixPort1, kOnSixPort0, kOnValve2}) {
    Click(panel, at);
    EXPECT_EQ(CommandedGasPath(doc), doc.m_currentGasState);
  }
  // Of the outputs just index 7 remains set, since the second click on valve 2 took index 2 back
  // to 0.
  EXPECT_EQ(doc.m_currentGasState.outputs,
            (std::array<std::uint8_t, kOutputCount>{0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(doc.m_currentGasState.sixPort, (std::array<std::uint8_t, 2>{1, 1}));
  EXPECT_EQ(doc.m_currentGasState.detector, 1);
  // The test set this flag in the record alone; finding it in the mirror shows that the zones are
  // carried over along with the switches.
  EXPECT_EQ(doc.m_zoneOn[1], 1);
}

// The panel shows the flows as the main tick held them, like the status bar:
// an idle channel whose sensor lingers at 0.3 reads 0.0.
TEST_F(GPCDlgTest, ShowsTheFlowsTheMainTickHeld) {
  CGPCDlg& panel = Open();
  // The live value differs from the held one on purpose: a panel reading the live set would show
  // 0.3.
  readings.flow[1] = 0.3f;
  sampled.flow[1] = 0.0f;
  sampled.flow[2] = 12.5f;
  // No tick is needed in between, as Readings and State take the held values when they are called.
  EXPECT_EQ(panel.Readings().flow[1], 0.0);
  EXPECT_EQ(panel.Readings().flow[2], 12.5);
  EXPECT_EQ(panel.State().flow[2], 12.5);
  EXPECT_EQ(ReadingDraws(panel.Readings())[1].text, QStringLiteral("0.0ml"));
}

TEST_F(GPCDlgTest, ClickOnARegionBorderDoesNothing) {
  CGPCDlg& panel = Open();
  // The edge of a region does not belong to it. The furnace, for example, reacts at x = 980 but
  // not at x = 961 on the same row, and the detector at x = 900 but not at x = 875.
  for (PanelPoint at : {PanelPoint{25, 110}, PanelPoint{50, 110}, PanelPoint{30, 103},
                        PanelPoint{875, 60}, PanelPoint{450, 230}, PanelPoint{961, 440}})
    Click(panel, at);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_valveOn, (std::array<std::uint8_t, kValveSlotCount>{}));
  EXPECT_EQ(heatingOpened, 0);
}

TEST_F(GPCDlgTest, ReadingsOpenTheirDialogs) {
  CGPCDlg& panel = Open();
  Click(panel, kOnFlow2);
  // The flow dialog is created as a child of the panel, which is how it can be found here and why
  // it is destroyed together with the panel.
  const QList<CFlowSetDlg*> flows = panel.findChildren<CFlowSetDlg*>();
  ASSERT_EQ(flows.size(), 1);
  EXPECT_EQ(flows[0]->Channel(), 2);
  EXPECT_TRUE(flows[0]->isVisible());
  Click(panel, kOnFurnace);
  EXPECT_EQ(heatingOpened, 1);
  Click(panel, kOnZone3);
  EXPECT_EQ(zonesOpened, (std::vector<std::pair<int, int>>{{2, kPanelManual}}));
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(GPCDlgTest, StepModeChangesTheStepOnlyAndSendsNothing) {
  doc.m_valveOn[3] = 1;  // the instrument's state, which editing must not disturb
  CGPCDlg& panel = Open(kPanelNewStep);
  // The furnace is among the clicks because it opens its dialog in manual mode only; here the
  // counter must stay at 0.
  for (PanelPoint at : {kOnValve2, kOnOutput7, kOnDetector, kOnSixPort1, kOnFurnace})
    Click(panel, at);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(heatingOpened, 0);
  EXPECT_EQ(doc.m_stepEdit.outputs[2], 1);
  EXPECT_EQ(doc.m_stepEdit.outputs[kOutput7], 1);
  EXPECT_EQ(doc.m_stepEdit.detector, 1);
  EXPECT_EQ(doc.m_stepEdit.sixPort[1], 1);
  // Only the seeded slot may be set afterwards, so the comparison catches a click that leaks into
  // some other slot.
  std::array<std::uint8_t, kValveSlotCount> live{};
  live[3] = 1;
  EXPECT_EQ(doc.m_valveOn, live);
  EXPECT_EQ(doc.m_sixPortOn[1], 0);
  EXPECT_EQ(doc.m_detectorOn, 0);
  // The picture follows the edited step instead of the instrument: output 2 is on though the valve
  // is not, and output 3 is off though the valve is on.
  EXPECT_EQ(panel.State().outputs[2], 1);
  EXPECT_EQ(panel.State().outputs[3], 0);

  // Zones stay reachable in step mode, and the mode is passed on so that the zone dialog can tell
  // which settings it edits.
  Click(panel, kOnZone3);
  EXPECT_EQ(zonesOpened, (std::vector<std::pair<int, int>>{{2, kPanelNewStep}}));
  Click(panel, kOnFlow2);
  const QList<CFlowSetDlg*> flows = panel.findChildren<CFlowSetDlg*>();
  ASSERT_EQ(flows.size(), 1);
  flows[0]->OnOK();  // channel 2 was never set: the default 30 goes into the step
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_stepGas[1].flow, 30);
  EXPECT_EQ(doc.m_panelGas[1].flow, kFlowNotSet);
}

TEST_F(GPCDlgTest, OkStoresTheEditedStepAndCloses) {
  GasPathStep earlier;
  earlier.outputs[5] = 1;
  doc.m_uaeGasSteps = {earlier};
  // Program entries number the gas steps from one, so entry 1 stands for m_uaeGasSteps[0].
  doc.m_uaeProgram = {1};
  CGPCDlg& panel = Open(kPanelNewStep);
  EXPECT_EQ(doc.m_stepEdit, earlier);  // a new step starts as a copy of the last one
  int stored = 0;
  panel.stepStored = [&stored] { ++stored; };
  Click(panel, kOnValve2);
  panel.OkButton()->click();

  GasPathStep expected = earlier;
  expected.outputs[2] = 1;
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(doc.m_uaeGasSteps.size(), 2u);
  EXPECT_EQ(doc.m_uaeGasSteps[1], expected);
  EXPECT_EQ(stored, 1);
  // The closed panel is still asked for its state, so closing must not destroy the object on the
  // spot.
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(GPCDlgTest, OkInsertsAtTheSelectionInInsertMode) {
  doc.m_uaeGasSteps = {GasPathStep{}};
  // Entry 101 goes with the single heating step and entry 1 with the gas step.
  doc.m_uaeProgram = {101, 1};
  doc.m_uaeHeatSteps.resize(1);
  doc.m_uaeInsert = 1;
  CGPCDlg& panel = Open(kPanelNewStep, 0);
  Click(panel, kOnOutput6);
  panel.OnOK();
  // Inserted at position 0, the new step becomes gas step 1 and the old one is renumbered from 1
  // to 2. The heating entry 101 moves along but keeps its number.
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{1, 101, 2}));
  ASSERT_EQ(doc.m_uaeGasSteps.size(), 2u);
  EXPECT_EQ(doc.m_uaeGasSteps[0].outputs[kOutput6], 1);
}

TEST_F(GPCDlgTest, ViewModeShowsTheChosenStepAndStoresNothing) {
  GasPathStep first, second;
  first.outputs[0] = 1;
  second.sixPort[0] = 1;
  doc.m_uaeGasSteps = {first, second};
  doc.m_uaeProgram = {1, 2};
  // The index counts from zero, so 1 picks the second step.
  CGPCDlg& panel = Open(kPanelViewStep, 1);
  EXPECT_EQ(doc.m_stepEdit, second);
  EXPECT_EQ(panel.State().sixPort[0], 1);
  // OK and closing are both tried, as neither may add to the program in this mode.
  panel.OnOK();
  panel.close();
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(doc.m_uaeGasSteps.size(), 2u);
}

TEST_F(GPCDlgTest, ViewModeWithAnIndexPastTheListLeavesTheStepAlone) {
  GasPathStep edit;
  edit.detector = 1;
  doc.m_stepEdit = edit;
  // The list is empty, so index 4 has no step to copy and the edit in progress must survive.
  Open(kPanelViewStep, 4);
  EXPECT_EQ(doc.m_stepEdit, edit);
}

// The right click opens the pulse settings and switches nothing itself.
TEST_F(GPCDlgTest, RightClickOnTheLoopValveOpensThePulseSettingsInManualModeOnly) {
  CGPCDlg& panel = Open();
  panel.OnRButtonDown(kOnSixPort0.x, kOnSixPort0.y);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_sixPortOn[0], 0);
  EXPECT_EQ(pulseSettingsOpened, 1);

  panel.OnRButtonDown(kOnSixPort1.x, kOnSixPort1.y);
  // The right click uses the same exclusive edges as the left one: x = 384 misses while x = 400
  // hits.
  panel.OnRButtonDown(384, kOnSixPort0.y);  // on the region's border
  EXPECT_EQ(pulseSettingsOpened, 1);

  CGPCDlg& step = Open(kPanelNewStep);
  step.OnRButtonDown(kOnSixPort0.x, kOnSixPort0.y);
  EXPECT_EQ(pulseSettingsOpened, 1);
  EXPECT_EQ(doc.m_stepEdit.sixPort[0], 0);
}

// The picture with small stand-in images: a white background and a red P7
// and P14. The flow of channel 1 at exactly 3.0 ml/min draws neither.
class GPCDlgPictureTest : public GPCDlgTest {
 protected:
  // Runs before a panel is opened. Segment images are stored by number less one, so P7 is at index
  // 6 and P14 at index 13.
  void SetUp() override {
    doc.m_images[kSlotBackground] = Solid({kPanelWidth, kPanelHeight}, qRgb(255, 255, 255));
    doc.m_pathImages[7 - 1] = Solid({10, 5}, qRgb(255, 0, 0));
    doc.m_pathImages[14 - 1] = Solid({10, 5}, qRgb(255, 0, 0));
  }
  QRgb At(const CGPCDlg& panel, PanelPoint p) const { return panel.Bitmap().pixel(p.x, p.y); }
  // Whether a box of the picture holds a pixel of the colour.
  static bool Shows(const CGPCDlg& panel, const QRect& box, QRgb colour) {
    // Both bounds are inclusive because right() and bottom() of a QRect name its last column and
    // row. The search wants an exact colour anywhere in the box, so it does not depend on where
    // the font puts its strokes.
    for (int x = box.left(); x <= box.right(); ++x)
      for (int y = box.top(); y <= box.bottom(); ++y)
        if (panel.Bitmap().pixel(x, y) == colour) return true;
    return false;
  }
};

TEST_F(GPCDlgPictureTest, EachTickRedrawsTheChannelOneOverlaysOnceItFlows) {
  CGPCDlg& panel = Open();
  // Exactly 3.0 is not yet a flow: the overlays need more than that, and the reading stays orange
  // instead of blue.
  sampled.flow[0] = 3.0f;
  panel.OnTimer();
  EXPECT_EQ(At(panel, kP7At), qRgb(255, 255, 255));
  EXPECT_EQ(At(panel, kP14ReferenceAt), qRgb(255, 255, 255));
  const QRect flowBox(QPoint(311, 42), QPoint(394, 65));
  EXPECT_EQ(At(panel, {312, 43}), kReadingBackground);
  EXPECT_TRUE(Shows(panel, flowBox, kReadingOrange));
  EXPECT_FALSE(Shows(panel, flowBox, kReadingBlue));
  sampled.flow[0] = 3.5f;
  // The picture is redrawn on the tick, so the new flow is checked after this call.
  panel.OnTimer();
  EXPECT_EQ(At(panel, kP7At), qRgb(255, 0, 0));
  EXPECT_EQ(At(panel, kP14ReferenceAt), qRgb(255, 0, 0));
  EXPECT_TRUE(Shows(panel, flowBox, kReadingBlue));
}

TEST_F(GPCDlgPictureTest, AMissingSegmentFileLeavesOnlyThatOverlayOut) {
  // A null image stands for a file that could not be loaded. Drawing must skip it and go on to the
  // later segments.
  doc.m_pathImages[7 - 1] = QImage();
  sampled.flow[0] = 30.0f;
  CGPCDlg& panel = Open();
  panel.OnTimer();
  EXPECT_EQ(At(panel, kP7At), qRgb(255, 255, 255));
  EXPECT_EQ(At(panel, kP14ReferenceAt), qRgb(255, 0, 0));
}

}  // namespace
