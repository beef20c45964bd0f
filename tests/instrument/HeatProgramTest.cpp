/*
 * Checks the heating program as list text, as frames and as stored records. ManualProgram reads
 * the document into HeatSegments, and StepRecordOf and SegmentsOf convert to a step record and
 * back. SendHeatProgram sends the segments first and the start frame last.
 */
#include "HeatProgram.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "QStringPrinter.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The start uses the same 0x40 frame as a segment, with 0 where the segment number stands.
const Bytes kHeatStart{0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC};

// A frame of the heating program goes twice, 100 ms apart.
void AppendTwice(std::vector<WireEvent>& events, const Bytes& frame) {
  events.push_back(FrameEvent(Peer::Instrument, frame));
  events.push_back(PauseEvent(100));
  events.push_back(FrameEvent(Peer::Instrument, frame));
}

TEST(HeatProgramText, SegmentListRowsKeepTheirColumnSpacing) {
  EXPECT_EQ(SegmentListHeader(),
            QStringLiteral("升温段             温度(℃)             升温速率(℃/min)             "
                           "恒温时间(min)"));
  const QString expected = QString(4, ' ') + "2" + QString(21, ' ') + "500" + QString(28, ' ') +
                           "10" + QString(38, ' ') + "30";
  EXPECT_EQ(SegmentRow(2, 500, 10, 30), expected);
  // The argument is the number of segments already listed; at ten the label stops counting.
  EXPECT_EQ(NextSegmentLabel(0), QStringLiteral("第1段"));
  EXPECT_EQ(NextSegmentLabel(9), QStringLiteral("第10段"));
  EXPECT_EQ(NextSegmentLabel(10), QStringLiteral("第10段"));
}

TEST(HeatProgramSend, StepRecordGoesOutLikeTheManualProgram) {
  WireRecorder wire;
  CommandSender commands{wire, wire};
  HeatStepRecord step;
  step.segmentCount = 1;
  step.temperature[0] = 500;
  step.rate[0] = 10;
  step.hold[0] = 30;
  SendHeatProgram(commands, wire, step);
  std::vector<WireEvent> expected;
  // Segment 1: 01 F4 is 500 ℃, 0A is 10 ℃/min and 00 1E is 30 min.
  AppendTwice(expected, {0x40, 0x01, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC});
  expected.push_back(PauseEvent(100));
  AppendTwice(expected, kHeatStart);
  EXPECT_EQ(wire.events, expected);
}

TEST(HeatProgramForms, ManualProgramAndStepRecordCarryTheSameSegments) {
  CKIVDoc doc;
  // The count is cut to the ten segments the arrays hold, so index 9 becomes the last one and its
  // 800 the program's target.
  doc.m_heatSegCount = 12;  // from a damaged file
  doc.m_heatTemp[9] = 800;
  doc.m_heatRate[9] = 5;
  doc.m_heatHold[9] = 7;
  const HeatSegments manual = ManualProgram(doc);
  EXPECT_EQ(manual.count, 10);
  EXPECT_EQ(ProgramTarget(manual), 800);
  const HeatSegments back = SegmentsOf(StepRecordOf(manual));
  EXPECT_EQ(back.count, 10);
  EXPECT_EQ(back.temp, manual.temp);
  EXPECT_EQ(back.rate, manual.rate);
  EXPECT_EQ(back.hold, manual.hold);
  // Without segments there is no target, which is an empty optional and not 0 ℃.
  EXPECT_FALSE(ProgramTarget(HeatSegments{}).has_value());
}

}  // namespace
