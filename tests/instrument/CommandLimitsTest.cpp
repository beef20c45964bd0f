/*
 * Checks the limits in the three places where a bad value could get through: the frame about to be
 * sent, the step record about to run, and the file being loaded. A frame check gives no value when
 * the frame passes and a reason otherwise; a record check gives an empty string or a message
 * naming the value and its range. The file tests write real templates and settings to a temporary
 * folder and confirm that refused values leave the document as it was.
 */
#include "CommandLimits.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "CKIVDoc.h"
#include "CheckedFiles.h"
#include "CommandSender.h"
#include "HeatStepSegments.h"
#include "MsProgress.h"
#include "QStringPrinter.h"
#include "UaeTemplate.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<std::string> Outside(Peer to, const Bytes& frame) {
  return FrameOutsideLimits(to, frame);
}

// Every sender at the edges of what the dialogs accept: each frame the
// program can send must pass the send-path check.
TEST(CommandLimitsFrames, EveryFrameTheSendersBuildFromValidValuesPasses) {
  // Frames are collected first and judged in one loop at the end, so a new sender needs just its
  // call here. Values sit at both ends of their ranges, such as 0 and 1200 for the temperature, so
  // a limit that is tighter by one shows up.
  WireRecorder wire;
  CommandSender s{wire, wire};
  for (int n = 0; n < 8; ++n) {
    s.ValveOpen(n);
    s.ValveClose(n);
  }
  s.ValveClose(19);  // the stop-everything sequence closes output 19 too
  for (int v = 0; v < 2; ++v) {
    s.PortValveOn(v);
    s.PortValveOff(v);
  }
  s.TcdOn();
  s.TcdOff();
  s.FurnaceUp();
  s.FurnaceDown();
  s.FurnaceForward();
  s.FurnaceBack();
  for (int seg : {1, 10}) {
    s.HeatSegment(seg, 0, 1, 0);
    s.HeatSegment(seg, 1200, 30, 9999);
  }
  s.HeatStart();
  s.HeatStop();
  for (int z = 0; z < 4; ++z) {
    s.ZoneSet(z, 50);
    s.ZoneSet(z, 200);
    s.ZoneOff(z);
  }
  for (int t : {0, -80, -160}) s.ColdTrapSet(t);
  s.ColdTrapOff();
  for (int v : {1, 10}) s.SetOvershootSuppression(v);
  for (int v : {0, 14}) s.SetBridgeVoltage(v);
  s.MsProgress(kMsRunStarted);
  for (Peer to : {Peer::Instrument, Peer::FlowModule}) {
    s.Poll(to);
    s.LinkHello(to);
    s.LinkBye(to);
  }
  for (int c = 1; c <= 3; ++c) {
    s.SetFlow(c, 1, 100, 12, 0, 1000);
    // A mixture has to add up to 100, here 10 and 90; the pure gas above uses 100 and 0.
    s.SetFlow(c, 4, 10, 2, 90, 1);
    s.FlowOff(c);
    s.PurgeStart(c);
    s.PurgeStop(c);
    s.SetFlowRange(c, 1);
    s.SetFlowRange(c, 1000);
  }
  int frames = 0;
  for (const WireEvent& e : wire.events) {
    // The recorder holds the pauses between frames too, and those carry no bytes to judge.
    if (e.kind != WireEvent::Frame) continue;
    ++frames;
    const auto why = FrameOutsideLimits(e.to, e.bytes);
    EXPECT_FALSE(why.has_value()) << *why;
  }
  // Guards the loop above, which would pass without checking anything if the recorder had caught
  // no frames.
  EXPECT_GT(frames, 80);
}

TEST(CommandLimitsFrames, TheFixedFramesOfTheCommandTablePass) {
  // The cold trap frames (0x47) carry the size of a temperature below zero: 0x50 stands for -80
  // and 0xA0 for -160. The last entry has the bytes that are refused for the instrument in the
  // next test. It passes because the limits depend on the peer, and the spectrometer's frames are
  // not read as heating commands.
  const std::pair<Peer, Bytes> frames[] = {
      {Peer::Instrument, {0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC}},
      {Peer::Instrument, {0x41, 0x00, 0x78, 0x30, 0xFF, 0xFC}},
      {Peer::Instrument, {0x43, 0x00, 0x00, 0x31, 0xFF, 0xFC}},
      {Peer::Instrument, {0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC}},
      {Peer::Instrument, {0x47, 0x00, 0xA0, 0x30, 0xFF, 0xFC}},
      {Peer::Instrument, {0x49, 0x0A, 0xFF, 0xFC}},
      {Peer::Instrument, {0x44}},
      {Peer::FlowModule, {0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, 0xFF, 0xFC}},
      {Peer::FlowModule, {0x4A, 0x00, 0x04, 0x0A, 0x02, 0x5A, 0x00, 0x1E, 0xFF, 0xFC}},
      {Peer::FlowModule, {0x3D, 0x11, 0xFF, 0xFC}},
      {Peer::FlowModule, {0x3D, 0x22, 0xFF, 0xFC}},
      {Peer::FlowModule, {0x3E, 0x11, 0x01, 0xF4, 0xFF, 0xFC}},
      {Peer::Spectrometer, {0x40, 0x01, 0x13, 0x88, 0x63, 0xFF, 0xF9, 0x00, 0xFF, 0xFC}},
  };
  for (const auto& [to, frame] : frames) {
    const auto why = Outside(to, frame);
    EXPECT_FALSE(why.has_value()) << *why;
  }
}

TEST(CommandLimitsFrames, FramesCarryingValuesOutsideTheLimitsAreRefusedWithTheValue) {
  struct Case {
    Peer to;
    Bytes frame;
    const char* named;  // what the reason must name
  };
  // Most cases lie one step past a limit: 0x1F is a rate of 31, 0x2710 a hold of 10000, 0xC9 is
  // 201, 0x31 is 49, 0xA1 is -161 and 0x03E9 a flow of 1001. In the MFC-2 case the single values
  // are fine, but 0x32 and 0x28 make 50 + 40 = 90 instead of 100. Flow channels are counted from 0
  // in the frame and from 1 in the message, so byte 3 is reported as channel 4.
  const Case cases[] = {
      // 5000 ℃, 99 ℃/min, hold −7 as 0xFFF9: the target is named first.
      {Peer::Instrument,
       {0x40, 0x01, 0x13, 0x88, 0x63, 0xFF, 0xF9, 0x00, 0xFF, 0xFC},
       "HeatSegment 第1段：温度 5000 ℃ 超出范围 0～1200 ℃"},
      {Peer::Instrument,
       {0x40, 0x01, 0x01, 0xF4, 0x1F, 0x00, 0x00, 0x00, 0xFF, 0xFC},
       "升温速率 31"},
      {Peer::Instrument,
       {0x40, 0x01, 0x01, 0xF4, 0x0A, 0x27, 0x10, 0x00, 0xFF, 0xFC},
       "恒温时间 10000"},
      {Peer::Instrument, {0x40, 0x0B, 0x01, 0xF4, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0xFC}, "升温段 11"},
      {Peer::Instrument,
       {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0xFF, 0xFC},
       "帧格式不对"},
      {Peer::Instrument, {0x40, 0x01, 0x01, 0xF4}, "帧格式不对"},
      {Peer::Instrument, {0x41, 0x00, 0xC9, 0x30, 0xFF, 0xFC}, "ZoneSet TCD恒温：温度 201 ℃"},
      {Peer::Instrument, {0x44, 0x00, 0x31, 0x30, 0xFF, 0xFC}, "管路恒温：温度 49 ℃"},
      {Peer::Instrument, {0x47, 0x00, 0xA1, 0x30, 0xFF, 0xFC}, "温度 -161 ℃"},
      {Peer::Instrument, {0x49, 0x00, 0xFF, 0xFC}, "数值 0"},
      {Peer::Instrument, {0x49, 0x0B, 0xFF, 0xFC}, "数值 11"},
      {Peer::Instrument, {0x3C, 0x0F, 0xFF, 0xFC}, "桥压 15 V"},
      {Peer::FlowModule, {0x4A, 0x00, 0x01, 0x64, 0x01, 0x00, 0x03, 0xE9, 0xFF, 0xFC}, "流量 1001"},
      {Peer::FlowModule, {0x4A, 0x01, 0x04, 0x32, 0x02, 0x28, 0x00, 0x1E, 0xFF, 0xFC}, "MFC-2"},
      {Peer::FlowModule,
       {0x4A, 0x00, 0x0D, 0x64, 0x01, 0x00, 0x00, 0x1E, 0xFF, 0xFC},
       "气体代码 13"},
      {Peer::FlowModule, {0x4A, 0x03, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC}, "通道 4"},
      {Peer::FlowModule, {0x3E, 0x10, 0x00, 0x00, 0xFF, 0xFC}, "量程 0"},
      {Peer::FlowModule, {0x3E, 0x20, 0x01, 0xF4, 0xFF, 0xFC}, "通道字节 32"},
      {Peer::FlowModule, {0x3D, 0x13, 0xFF, 0xFC}, "通道字节 19"},
  };
  for (const Case& c : cases) {
    const auto why = Outside(c.to, c.frame);
    // Has to stop the test here, since the next line dereferences the reason.
    ASSERT_TRUE(why.has_value()) << c.named;
    EXPECT_NE(why->find(c.named), std::string::npos) << *why;
  }
}

TEST(CommandLimitsRecords, HeatStepNamesTheFirstValueOutside) {
  EXPECT_EQ(HeatStepOutsideLimits(OneSegmentHeating(1200, 30, 9999)), QString());
  EXPECT_EQ(HeatStepOutsideLimits(TooHotHeating()),
            QStringLiteral("第1段 温度 5000 ℃ 超出范围 0～1200 ℃"));
  EXPECT_EQ(HeatStepOutsideLimits(OneSegmentHeating(500, 0, 0)),
            QStringLiteral("第1段 升温速率 0 ℃/min 超出范围 1～30 ℃/min"));
  HeatStepRecord empty;
  // The segment count is checked as a value of its own; a step with no segments would otherwise
  // have nothing to fail on.
  EXPECT_EQ(HeatStepOutsideLimits(empty), QStringLiteral("升温段数 0 超出范围 1～10"));
  HeatStepRecord second = OneSegmentHeating(300, 10, 0);
  second.segmentCount = 2;
  second.temperature[1] = 600;
  second.rate[1] = 10;
  // The first segment is valid, so the message shows that checking goes on to the second and
  // numbers it from 1.
  second.hold[1] = -1;
  EXPECT_EQ(HeatStepOutsideLimits(second),
            QStringLiteral("第2段 恒温时间 -1 min 超出范围 0～9999 min"));
  HeatStepRecord condition = OneSegmentHeating(300, 10, 0);
  // The heating values are all within range here; the step is refused for its nextStep alone.
  condition.nextStep = 3;
  EXPECT_FALSE(HeatStepOutsideLimits(condition).isEmpty());
}

TEST(CommandLimitsRecords, GasStepChecksOnlyWhatItCommands) {
  // One step is changed throughout, and each fault is put right before the next is added, because
  // a message names one fault at a time.
  GasPathStep step;       // fresh: channels not in use
  step.gas[1].gasA = 99;  // unused channel: its gases are never sent
  EXPECT_EQ(GasStepOutsideLimits(step), QString());
  step.gas[1].flow = 0;  // FlowOff carries gases of its own
  EXPECT_EQ(GasStepOutsideLimits(step), QString());
  step.gas[1].flow = 30;
  EXPECT_EQ(GasStepOutsideLimits(step), QStringLiteral("MFC-2 气体代码 99 超出范围 1～12"));
  step.gas[1] = {};
  step.gas[0].flow = 30;
  step.gas[0].gasA = 4;
  step.gas[0].gasB = 2;
  // Each share is possible by itself, but 60 + 60 = 120 is not a mixture. With 40 the sum is 100
  // and the same channel passes.
  step.gas[0].ratioA = 60;
  step.gas[0].ratioB = 60;
  EXPECT_EQ(GasStepOutsideLimits(step), QStringLiteral("MFC-1 气体比例错误！"));
  step.gas[0].ratioB = 40;
  EXPECT_EQ(GasStepOutsideLimits(step), QString());
  step.zoneOn[2] = 1;
  step.zoneTemp[2] = 300;
  EXPECT_EQ(GasStepOutsideLimits(step),
            QStringLiteral("蒸汽发生器恒温 温度 300 ℃ 超出范围 50～200 ℃"));
  step.zoneTemp[2] = 150;
  // Switches are stored as numbers, so a 2 is possible in a record and has to be refused like any
  // other value.
  step.outputs[3] = 2;
  EXPECT_EQ(GasStepOutsideLimits(step), QStringLiteral("阀3 开关 2 超出范围 0～1"));
}

TEST(CommandLimitsRecords, ZeroingPulseWaitAndLoopSteps) {
  // Only the criterion's own value counts.
  EXPECT_EQ(ZeroStepOutsideLimits({kZeroByBand, 6, 0}), QString());
  EXPECT_EQ(ZeroStepOutsideLimits({kZeroByCount, 0, 3}), QString());
  EXPECT_EQ(ZeroStepOutsideLimits({kZeroByCount, 0, 9999999}),
            QStringLiteral("调零次数 9999999 超出范围 1～100"));
  EXPECT_FALSE(ZeroStepOutsideLimits({kZeroByCount, 50, 0}).isEmpty());
  EXPECT_FALSE(ZeroStepOutsideLimits({kZeroByBand, 0, 50}).isEmpty());
  // A criterion that is neither band nor count is refused, even with both values at 10.
  EXPECT_FALSE(ZeroStepOutsideLimits({2, 10, 10}).isEmpty());
  EXPECT_EQ(PulseStepOutsideLimits({5, 1}), QString());
  EXPECT_EQ(PulseStepOutsideLimits({5, -1}), QStringLiteral("等待时间 -1 min 超出范围 1～60 min"));
  EXPECT_FALSE(PulseStepOutsideLimits({0, 1}).isEmpty());
  EXPECT_EQ(WaitStepOutsideLimits(1), QString());
  EXPECT_FALSE(WaitStepOutsideLimits(0).isEmpty());
  EXPECT_FALSE(LoopStepOutsideLimits(1000).isEmpty());
}

TEST(CommandLimitsRecords, SampleMassMustLieAboveZero) {
  EXPECT_FALSE(WithinLimit(LimitId::SampleMass, 0.0));
  EXPECT_FALSE(WithinLimit(LimitId::SampleMass, -1.0));
  // Comparisons with NaN are false, so a check that merely looked for values at or below zero
  // would let it pass.
  EXPECT_FALSE(WithinLimit(LimitId::SampleMass, std::nan("")));
  EXPECT_TRUE(WithinLimit(LimitId::SampleMass, 0.0001));
  EXPECT_EQ(InvalidText(LimitId::SampleMass), QStringLiteral("样品质量 无效！"));
}

class CheckedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // A template of one wait step and one heating step.
  QString WriteTemplate(const HeatStepRecord& heat) {
    // Saving does not check the limits, which lets the tests produce a file with 5000 ℃ in it. The
    // counter gives each call a new name, so no template overwrites an earlier one.
    CKIVDoc source;
    source.m_uaeProgram = {201, 101};
    source.m_uaeWaitSteps = {5};
    source.m_uaeHeatSteps = {heat};
    const QString path = dir.filePath(QStringLiteral("t%1.uae").arg(++written));
    EXPECT_TRUE(SaveUaeTemplate(source, path));
    return path;
  }

  QTemporaryDir dir;
  int written = 0;
};

TEST_F(CheckedFilesTest, TemplateOutsideTheLimitsLeavesTheProgramAsItWas) {
  CKIVDoc doc;
  // A valid program is loaded first, so that there is something a refused load could damage.
  ASSERT_TRUE(
      LoadCheckedUaeTemplate(doc, WriteTemplate(OneSegmentHeating(450, 20, 0)), false).loaded);
  const std::vector<std::int32_t> program = doc.m_uaeProgram;
  ASSERT_EQ(program, (std::vector<std::int32_t>{201, 101}));

  // Appending is tried as well as replacing: the whole file has to be judged before its steps are
  // added, or the wait step ahead of the bad heating step would already be in the program.
  for (bool append : {false, true}) {
    const TemplateLoad load = LoadCheckedUaeTemplate(doc, WriteTemplate(TooHotHeating()), append);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.outsideLimits,
              QStringLiteral("程序升温1：第1段 温度 5000 ℃ 超出范围 0～1200 ℃"));
    EXPECT_EQ(doc.m_uaeProgram, program);
    ASSERT_EQ(doc.m_uaeHeatSteps.size(), 1u);
    EXPECT_EQ(doc.m_uaeHeatSteps[0], OneSegmentHeating(450, 20, 0));
  }
  // A file that is not a template says nothing about limits.
  const TemplateLoad missing = LoadCheckedUaeTemplate(doc, dir.filePath("none.uae"), false);
  EXPECT_FALSE(missing.loaded);
  EXPECT_TRUE(missing.outsideLimits.isEmpty());
}

TEST_F(CheckedFilesTest, SettingsOutsideTheLimitsKeepTheValuesHeldBefore) {
  CKIVDoc written;
  written.m_dataFolder = dir.path();
  // The three ranges are judged one by one: 500 is taken over, while 0 and 70000 each leave the
  // 200 held before.
  written.m_flowRange = {500, 0, 70000};
  written.m_overshoot = 11;
  // Cut down to one byte, 268 would become 12 and pass the limit of 14, so it has to be judged at
  // full width.
  written.m_bridgeVoltage = 268;
  written.m_fileName = QStringLiteral("样品A");
  ASSERT_TRUE(WriteSettingsFile(written, {}));

  CKIVDoc doc;
  // Both documents name the same data folder, so this one reads the file written above.
  doc.m_dataFolder = dir.path();
  doc.m_flowRange = {200, 200, 200};
  doc.m_overshoot = 4;
  doc.m_bridgeVoltage = 9;
  ChartRanges ranges;
  // Refused values do not make the read incomplete; the remaining settings, such as the file name,
  // are still taken over.
  EXPECT_TRUE(ReadCheckedSettingsFile(doc, ranges).complete);
  EXPECT_EQ(doc.m_flowRange, (std::array<std::int32_t, 3>{500, 200, 200}));
  EXPECT_EQ(doc.m_overshoot, 4);
  EXPECT_EQ(doc.m_bridgeVoltage, 9);
  EXPECT_EQ(doc.m_fileName, QStringLiteral("样品A"));
}

}  // namespace
