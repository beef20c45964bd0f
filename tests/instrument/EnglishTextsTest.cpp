// The instrument layer's texts in English: the gas list as lists show it
// (while gas labels and templates keep the stored Chinese list texts), the
// refusals of the table of limits, the safe-state description and the
// heating program's list texts.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "CommandedState.h"
#include "EnglishLanguage.h"
#include "FlowSetting.h"
#include "GasList.h"
#include "HeatProgram.h"
#include "HeatStepSegments.h"
#include "QStringPrinter.h"

namespace {

// Positions in the gas list, not the codes the instrument gets: GasCode turns 13 into 4 and 16
// into 2.
constexpr std::int32_t kHydrogen = 13;
constexpr std::int32_t kArgon = 16;

TEST(EnglishGasList, ListsShowEnglishNamesWhileLabelsKeepTheStoredText) {
  // English has to hold for every lookup below and end with this scope, since the next test
  // expects the stored Chinese texts again.
  ScopedEnglish english;
  for (std::int32_t i = 0; i < kGasListSize; ++i) {
    EXPECT_FALSE(HasChinese(GasName(i))) << GasName(i).toStdString();
    EXPECT_TRUE(HasChinese(GasListText(i))) << i;  // the stored form stays
    // The two ways to a shown name must agree: by list position and by translating the stored
    // text.
    EXPECT_EQ(ShownGasListText(GasListText(i)), GasName(i));
  }
  EXPECT_EQ(GasName(kNitrogenListIndex), QStringLiteral("Nitrogen"));
  EXPECT_EQ(GasName(kHydrogen), QStringLiteral("Hydrogen"));
  EXPECT_EQ(GasName(99), QStringLiteral("Nitrogen"));  // outside the list: the preselected gas

  // A choice stored in English reads back in a Chinese program, and the
  // reverse: the label and the texts a template keeps do not follow the language.
  GasEntry single;
  // The braces hold gas A, its share, gas B, its share and the flow. With true as last argument
  // the entry also gets both gas texts, even that of argon, whose share is 0.
  StoreFlowChoice(single, {kHydrogen, 100, kArgon, 0, 30}, true);
  EXPECT_EQ(single.gasName, QStringLiteral("[氢气]"));
  EXPECT_EQ(single.gasAText, QStringLiteral("氢气"));
  EXPECT_EQ(single.gasBText, QStringLiteral("氩气"));
  // Both shares are above zero here, so the label names no gas and reads as a mixture.
  GasEntry mixture;
  StoreFlowChoice(mixture, {kHydrogen, 10, kArgon, 90, 30}, true);
  EXPECT_EQ(mixture.gasName, QStringLiteral("[混合]"));

  // A known name is translated inside its brackets and the brackets stay. The last four rows hold
  // no known name, so they come back unchanged; the empty text, the lone bracket and the empty
  // pair guard the code that strips the brackets.
  const struct {
    const char* stored;
    const char* shown;
  } labels[] = {{"[氢气]", "[Hydrogen]"},
                {"[混合]", "[Mixture]"},
                {"氩气", "Argon"},
                {"混合", "Mixture"},
                {"[N2]", "[N2]"},
                {"", ""},
                {"[", "["},
                {"[]", "[]"}};
  for (const auto& l : labels)
    EXPECT_EQ(ShownGasLabel(QString::fromUtf8(l.stored)), QString::fromUtf8(l.shown)) << l.stored;
}

TEST(EnglishGasList, WithoutTranslatorTheListIsTheStoredText) {
  for (std::int32_t i = 0; i < kGasListSize; ++i) EXPECT_EQ(GasName(i), GasListText(i));
  EXPECT_EQ(ShownGasLabel(QStringLiteral("[氢气]")), QStringLiteral("[氢气]"));
  EXPECT_EQ(ShownGasLabel(QStringLiteral("[混合]")), QStringLiteral("[混合]"));
}

TEST(EnglishLimits, RefusalsNameFieldValueAndRangeInEnglish) {
  ScopedEnglish english;
  // Running up to Count takes in a limit added to the enum later, so one without an English name
  // fails here.
  for (int id = 0; id < static_cast<int>(LimitId::Count); ++id) {
    const QString invalid = InvalidText(static_cast<LimitId>(id));
    EXPECT_FALSE(HasChinese(invalid)) << invalid.toStdString();
    EXPECT_TRUE(invalid.endsWith(QStringLiteral(" is invalid."))) << invalid.toStdString();
  }
  for (int z = 0; z < kZoneCount; ++z)
    EXPECT_FALSE(HasChinese(ZoneName(z))) << ZoneName(z).toStdString();

  // Segment 1 is within its limits and only the hold time of segment 2 is not. The refusal must
  // therefore look past the first segment and count from 1 in its text.
  HeatStepRecord second = OneSegmentHeating(300, 10, 0);
  second.segmentCount = 2;
  second.temperature[1] = 600;
  second.rate[1] = 10;
  second.hold[1] = -1;
  // Zone 0 is the one the text calls TCD zone; 300 lies above its upper limit of 200.
  GasPathStep zoneTooHot;
  zoneTooHot.zoneOn[0] = 1;
  zoneTooHot.zoneTemp[0] = 300;
  // Each share of 60 is a possible share by itself; only the sum of 120 is refused. The flow of 30
  // is within its limit, so the text can only be about the shares.
  GasPathStep badShares;
  badShares.gas[0].flow = 30;
  badShares.gas[0].gasA = 4;
  badShares.gas[0].gasB = 2;
  badShares.gas[0].ratioA = 60;
  badShares.gas[0].ratioB = 60;
  // The refusals are built while this table is filled, so ScopedEnglish must already be in place.
  // The sample mass of 0 shows a lower bound that is itself refused, which the text has to say.
  const struct {
    QString text;
    const char* english;
  } cases[] = {
      {InvalidText(LimitId::SampleMass), "Sample mass is invalid."},
      {FlowChoiceRefusal({kHydrogen, 100, kArgon, 0, 5000}), "Flow is invalid."},
      {HeatStepOutsideLimits(TooHotHeating()),
       "Segment 1: Temperature 5000 ℃ is outside 0 to 1200 ℃"},
      {HeatStepOutsideLimits(second), "Segment 2: Hold time -1 min is outside 0 to 9999 min"},
      {CheckLimit(LimitId::SampleMass, 0), "Sample mass 0 g is outside 0 to 100 g (excluding 0)"},
      {GasStepOutsideLimits(zoneTooHot), "TCD zone Temperature 300 ℃ is outside 50 to 200 ℃"},
      {GasStepOutsideLimits(badShares), "MFC-1 Gas shares must add up to 100%."},
      {ZeroStepOutsideLimits({kZeroByCount, 0, 9999999}),
       "Zeroing count 9999999 is outside 1 to 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, QString::fromUtf8(c.english));
}

TEST(EnglishLimits, TemplatesAndFramesAreRefusedInEnglish) {
  ScopedEnglish english;
  CKIVDoc doc;
  // The program has two entries, backed by one wait record and one heating record. The wait of 5
  // min is valid, so the refusal must come from the heating, with its place in the program put
  // before the segment's own text.
  doc.m_uaeProgram = {201, 101};
  doc.m_uaeWaitSteps = {5};
  doc.m_uaeHeatSteps = {TooHotHeating()};
  EXPECT_EQ(UaeProgramOutsideLimits(doc),
            QStringLiteral("Heating 1: Segment 1: Temperature 5000 ℃ is outside 0 to 1200 ℃"));
  // Now the faults are swapped: the heating is valid and the wait of 0 min lies below its minimum
  // of 1.
  doc.m_uaeHeatSteps = {OneSegmentHeating(300, 10, 0)};
  doc.m_uaeWaitSteps = {0};
  EXPECT_EQ(UaeProgramOutsideLimits(doc),
            QStringLiteral("Wait 1: Wait time 0 min is outside 1 to 9999 min"));

  // Values are read from the raw bytes, high byte first: 13 88 is 5000, 01 2C is 300, and channel
  // byte 13 is 19 in decimal. The second frame breaks off after three bytes, so it is refused for
  // its form before a value can be judged.
  const struct {
    Peer to;
    std::vector<std::uint8_t> frame;
    const char* english;
  } frames[] = {
      {Peer::Instrument,
       {0x40, 0x01, 0x13, 0x88, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0xFC},
       "HeatSegment segment 1: Temperature 5000 ℃ is outside 0 to 1200 ℃"},
      {Peer::Instrument, {0x40, 0x01, 0x00}, "HeatSegment: Malformed frame"},
      {Peer::Instrument,
       {0x41, 0x01, 0x2C, 0x30, 0xFF, 0xFC},
       "ZoneSet TCD zone: Temperature 300 ℃ is outside 50 to 200 ℃"},
      {Peer::FlowModule,
       {0x3D, 0x13, 0xFF, 0xFC},
       "PurgeStart/PurgeStop: Channel byte 19 is invalid"},
  };
  for (const auto& f : frames) {
    const auto why = FrameOutsideLimits(f.to, f.frame);
    // ASSERT leaves the test here, because reading an empty optional on the next line would be
    // undefined behaviour.
    ASSERT_TRUE(why.has_value()) << f.english;
    EXPECT_EQ(*why, f.english);
  }
}

TEST(EnglishCommandedState, SafeStateBoxNamesWhatMayStillRun) {
  ScopedEnglish english;
  CommandedState s;
  // A state in which nothing was commanded gives an empty text, so a caller can tell that there is
  // nothing to warn about.
  EXPECT_EQ(DescribeCommanded(s), QString());
  // The arrays and runPosition count from 0 but the text counts from 1: flows[0] is MFC-1,
  // sixPort[1] is valve 2 and runPosition 2 is step 3. The plain outputs are only counted, so 1
  // and 4 appear as 2 valves.
  s.heating = true;
  s.segmentCount = 1;
  s.segments[0].target = 300;
  s.flows[0].flow = 30;
  s.detector = 1;
  s.zoneOn[2] = 1;
  s.zoneTemp[2] = 120;
  s.coldOn = 1;
  s.coldTemp = -80;
  s.outputs[1] = s.outputs[4] = 1;
  s.sixPort[1] = 1;
  s.runActive = true;
  s.runPosition = 2;
  EXPECT_EQ(DescribeCommanded(s),
            QStringLiteral("the instrument may still be heating (target 300 ℃), MFC-1 flowing "
                           "30 ml/min, detector on, Steam zone 120 ℃, cold-trap control -80 ℃, "
                           "2 valve(s) open, six-port valve 2 in inject position, custom "
                           "experiment at step 3"));
}

TEST(EnglishHeatProgram, SegmentListAndLabelInEnglish) {
  ScopedEnglish english;
  // The columns are set apart by 13 spaces in English as well, so only the words change.
  const QString gap(13, QLatin1Char(' '));
  EXPECT_EQ(SegmentListHeader(), QStringLiteral("Segment") + gap + QStringLiteral("Temp. (℃)") +
                                     gap + QStringLiteral("Rate (℃/min)") + gap +
                                     QStringLiteral("Hold (min)"));
  // SegmentLabel takes the number to show, while NextSegmentLabel takes how many segments exist
  // already. With ten present it stays at 10, as a program has no eleventh segment.
  EXPECT_EQ(SegmentLabel(3), QStringLiteral("Segment 3"));
  EXPECT_EQ(NextSegmentLabel(10), QStringLiteral("Segment 10"));
  // The rate of 40 is what is refused; this text names the field without its range, unlike the
  // refusals of HeatStepOutsideLimits.
  EXPECT_EQ(CheckSegment(500, 40, 0), QStringLiteral("Heating rate is invalid."));
}

}  // namespace
