/*
 * Follows a gas choice from its check to the stored entry, its label and the frame for the flow
 * module. A choice names gases by list position, and the instrument codes are looked up from
 * there. FlowChoiceRefusal returns an empty text for a valid choice, or the first fault it finds.
 * SetFlow takes a channel counted from 1 and stores the choice in the panel's or the step's entry;
 * only the panel's goes out on the wire.
 */
#include "FlowSetting.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "GasList.h"
#include "QStringPrinter.h"
#include "WireRecorder.h"

namespace {

constexpr std::int32_t kAmmonia = 0;
constexpr std::int32_t kNitrogen = 3;
constexpr std::int32_t kHydrogen = 13;
constexpr std::int32_t kArgon = 16;

TEST(GasListTest, CarriesTheInstrumentCodesAndFormulas) {
  EXPECT_EQ(GasName(kNitrogen), QStringLiteral("氮气"));
  EXPECT_EQ(GasCode(kNitrogen), 1);
  EXPECT_EQ(GasName(kHydrogen), QStringLiteral("氢气"));
  EXPECT_EQ(GasCode(kHydrogen), 4);
  EXPECT_EQ(GasCode(kArgon), 2);
  EXPECT_EQ(GasName(20), QStringLiteral("乙烷"));
  EXPECT_EQ(GasCode(20), 11);

  CKIVDoc doc;
  // The formulas land in the document at the same positions as the gas list, so one index serves
  // both.
  FillGasFormulas(doc);
  EXPECT_EQ(doc.m_gasFormula[kAmmonia], QStringLiteral("NH3"));
  EXPECT_EQ(doc.m_gasFormula[kHydrogen], QStringLiteral("H2"));
  EXPECT_EQ(doc.m_gasFormula[10], QStringLiteral("Air"));
  EXPECT_EQ(doc.m_gasFormula[20], QStringLiteral("C2H6"));
}

TEST(GasListTest, SelectionOutsideTheListFallsBackToNitrogen) {
  // The list runs from 0 to 20. GasCode falls back in the same way, so position 99 gives
  // nitrogen's code 1 instead of a read past the table.
  EXPECT_EQ(ValidGasIndex(-1), kNitrogen);
  EXPECT_EQ(ValidGasIndex(21), kNitrogen);
  EXPECT_EQ(ValidGasIndex(20), 20);
  EXPECT_EQ(GasCode(99), 1);
}

TEST(FlowSettingTest, SharesMustEachLieInRangeAndAddUpToAHundred) {
  struct Case {
    std::int32_t a, b;
    bool valid;
  };
  // 101/-1 and -10/110 add up to 100 and are still refused, so the sum alone is not enough; each
  // share must lie in 0 to 100.
  const Case cases[] = {{100, 0, true},   {0, 100, true},    {10, 90, true},
                        {60, 40, true},   {50, 40, false},   {50, 60, false},
                        {101, -1, false}, {-10, 110, false}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GasRatioValid(c.a, c.b), c.valid) << c.a << "/" << c.b;
    const FlowChoice choice{kHydrogen, c.a, kArgon, c.b, 30};
    EXPECT_EQ(FlowChoiceRefusal(choice), c.valid ? QString() : GasRatioError());
  }
}

TEST(FlowSettingTest, FlowMustLieWithinTheFlowLimit) {
  // The frame has two bytes for the flow. Cut to 16 bits, 65536 would go out as 0 and 100000 as
  // 34464, so the check must see the full value.
  for (std::int32_t flow : {-1, -30, 1001, 65536, 100000})
    EXPECT_EQ(FlowChoiceRefusal({kNitrogen, 100, kNitrogen, 0, flow}), FlowInvalid()) << flow;
  for (std::int32_t flow : {0, 1, 1000})
    EXPECT_TRUE(FlowChoiceRefusal({kNitrogen, 100, kNitrogen, 0, flow}).isEmpty()) << flow;
  // The shares are checked first.
  EXPECT_EQ(FlowChoiceRefusal({kNitrogen, 50, kNitrogen, 40, -1}), GasRatioError());
}

TEST(FlowSettingTest, SingleGasKeepsItsNameAndCodeAndAMixtureIsMixed) {
  struct Case {
    std::int32_t a, b;
    const char* name;
    std::int32_t code;
  };
  // A share of 100 on either side counts as a single gas with its own code. When both shares are
  // above zero the code is 0, which belongs to neither gas.
  const Case cases[] = {
      {100, 0, "氢气", 4}, {0, 100, "氩气", 2}, {10, 90, "混合", 0}, {60, 40, "混合", 0}};
  for (const Case& c : cases) {
    const GasLabel label = GasLabelFor({kHydrogen, c.a, kArgon, c.b, 30});
    EXPECT_EQ(label.name, QString::fromUtf8(c.name)) << c.a << "/" << c.b;
    EXPECT_EQ(label.legacyGasCode, c.code) << c.a << "/" << c.b;
  }
}

// One recorder serves as both arguments of the sender, so frames and pauses end up in a single
// ordered list. It is declared before commands because members are built in that order and
// commands is built from it.
class SetFlowTest : public ::testing::Test {
 protected:
  WireRecorder wire;
  CommandSender commands{wire, wire};
  CKIVDoc doc;
};

TEST_F(SetFlowTest, PanelChoiceIsStoredAndSentToTheFlowModule) {
  SetFlow(doc, commands, FlowTarget::Panel, 1, {kNitrogen, 100, kNitrogen, 0, 30});
  // After 4A come the channel counted from 0, code and share of gas A, code and share of gas B,
  // and the flow in two bytes: 64 is 100 % and 00 1E is 30.
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{FrameEvent(
                Peer::FlowModule, {0x4A, 0x00, 0x01, 0x64, 0x01, 0x00, 0x00, 0x1E, 0xFF, 0xFC})}));
  const GasEntry& entry = doc.m_panelGas[0];
  EXPECT_EQ(entry.gasName, QStringLiteral("[氮气]"));
  EXPECT_EQ(entry.flow, 30);
  EXPECT_EQ(entry.gasA, 1);
  EXPECT_EQ(entry.legacyGasCode, 1);
  EXPECT_EQ(entry.digital, 1);
  EXPECT_TRUE(entry.gasAText.isEmpty());
}

TEST_F(SetFlowTest, HydrogenArgonMixtureGoesOutWithBothCodesAndShares) {
  SetFlow(doc, commands, FlowTarget::Panel, 2, {kHydrogen, 10, kArgon, 90, 300});
  // 04 0A is hydrogen at 10 %, 02 5A argon at 90 %, and 01 2C the flow of 300.
  EXPECT_EQ(wire.FramesTo(Peer::FlowModule),
            (std::vector<std::vector<std::uint8_t>>{
                {0x4A, 0x01, 0x04, 0x0A, 0x02, 0x5A, 0x01, 0x2C, 0xFF, 0xFC}}));
  const GasEntry& entry = doc.m_panelGas[1];
  EXPECT_EQ(entry.gasName, QStringLiteral("[混合]"));
  EXPECT_EQ(entry.legacyGasCode, 0);
  EXPECT_EQ(entry.gasASelection, kHydrogen);
  EXPECT_EQ(entry.gasBSelection, kArgon);
  EXPECT_EQ(entry.ratioA, 10);
  EXPECT_EQ(entry.ratioB, 90);
}

TEST_F(SetFlowTest, ZeroFlowSwitchesTheChannelOff) {
  SetFlow(doc, commands, FlowTarget::Panel, 3, {kHydrogen, 100, kArgon, 0, 0});
  // The frame that switches off does not carry the chosen hydrogen: it has fixed codes 1 and 2
  // with shares 100 and 0, then flow 0 and a pause of 100 ms. The entry still keeps the choice, as
  // the label below shows.
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{FrameEvent(Peer::FlowModule, {0x4A, 0x02, 0x01, 0x64, 0x02,
                                                                  0x00, 0x00, 0x00, 0xFF, 0xFC}),
                                    PauseEvent(100)}));
  EXPECT_EQ(doc.m_panelGas[2].flow, 0);
  EXPECT_EQ(doc.m_panelGas[2].gasName, QStringLiteral("[氢气]"));
}

TEST_F(SetFlowTest, StepChoiceKeepsTheGasTextsAndSendsNothing) {
  SetFlow(doc, commands, FlowTarget::Step, 2, {kHydrogen, 0, kArgon, 100, 50});
  EXPECT_TRUE(wire.events.empty());
  const GasEntry& entry = doc.m_stepGas[1];
  EXPECT_EQ(entry.gasName, QStringLiteral("[氩气]"));
  // Both texts are kept although hydrogen has a share of 0; label and code follow argon alone.
  EXPECT_EQ(entry.gasAText, QStringLiteral("氢气"));
  EXPECT_EQ(entry.gasBText, QStringLiteral("氩气"));
  EXPECT_EQ(entry.legacyGasCode, 2);
  EXPECT_EQ(entry.flow, 50);
  EXPECT_EQ(doc.m_panelGas[1], GasEntry{});
}

}  // namespace
