/*
 * Checks how a program is written to a template file and read back into a document. The file
 * starts with a count and the codes, followed by a count and the records for each of the six step
 * types, with integers as four little-endian bytes. One fixture document and its expected bytes
 * pin the layout; other tests send programs through real files, replacing the present program or
 * appending to it. Zone settings are not stored, so loaded gas-path steps take them from the step
 * being edited, which must be set before the load. A refused file has to leave the document
 * unchanged, which UaeState verifies by comparing snapshots.
 */
#include "UaeTemplate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "CKIVDoc.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "UaeProgramEdit.h"

namespace {

// Hex written in parts, so that a file can be annotated piece by piece.
QByteArray HexParts(std::initializer_list<const char*> parts) {
  // Each part is decoded by itself, so it must hold whole bytes; fromHex skips the spaces between
  // groups.
  QByteArray bytes;
  for (const char* part : parts) bytes += QByteArray::fromHex(part);
  return bytes;
}

// One step of each type; every gas-path field differs from its neighbours.
void FillFixture(CKIVDoc& doc) {
  // Each code names the first record of its type, so every list below needs exactly one entry.
  doc.m_uaeProgram = {1, 101, 201, 301, 401, 501};

  GasPathStep gas;
  gas.outputs = {1, 0, 1, 0, 0, 0, 0, 1};
  gas.sixPort = {1, 0};
  gas.detector = 1;
  gas.zoneOn = {1, 1, 0, 1};  // not stored
  gas.zoneTemp = {120, 80, 0, 150};
  GasEntry& argon = gas.gas[0];
  argon.gasName = QStringLiteral("[Ar]");
  argon.gasAText = QStringLiteral("Ar");
  argon.flow = 30;
  argon.gasA = 5;
  argon.gasASelection = 1;
  argon.legacyGasCode = 5;
  argon.digital = 1;
  // The entry between, gas[1], is left untouched so that the file also shows how a fresh channel
  // is written.
  GasEntry& mixture = gas.gas[2];
  mixture.gasName = QStringLiteral("[混合]");
  mixture.gasAText = QStringLiteral("H2");
  mixture.gasBText = QStringLiteral("Ar");
  mixture.flow = 20;
  mixture.gasA = 7;
  mixture.gasASelection = 8;
  mixture.ratioA = 10;
  mixture.gasB = 5;
  mixture.gasBSelection = 1;
  mixture.ratioB = 90;
  mixture.digital = 1;
  doc.m_uaeGasSteps = {gas};

  HeatStepRecord heat;
  heat.segmentCount = 2;
  // With two segments in use the 999 and the two 9s must not reach the file, whose heating record
  // ends after the second segment.
  heat.temperature = {300, 500, 999};  // the third segment is not in use
  heat.rate = {10, 20, 9};
  heat.hold = {5, 30, 9};
  heat.nextStep = kNextAfterPeakTemp;
  heat.furnacePosition = kFurnacePosition2;
  doc.m_uaeHeatSteps = {heat};

  doc.m_uaeWaitSteps = {15};
  // The record holds criterion, band, count, while the file holds them the other way round: 5, 10,
  // 1.
  doc.m_uaeZeroSteps = {{kZeroByBand, 10, 5}};
  doc.m_uaePulseSteps = {{3, 2}};
  doc.m_uaeLoopSteps = {3};
}

// The template of FillFixture, byte by byte.
const QByteArray kFixtureFile = HexParts({
    "06000000 01000000 65000000 C9000000 2D010000 91010000 F5010000",  // codes
    "01000000",                                                        // one gas-path step
    "01 00 01 00 00 00 00 01  01 00  01",  // outputs, six-port valves, detector
    // channel 1: "[Ar]", "Ar", "", flow 30, gasA 5, sel 1, 100 %, gasB 0, sel 3, 0 %, code 5
    "04000000 5B00410072005D00  02000000 41007200  00000000",
    "1E000000 05000000 01000000 64000000 00000000 03000000 00000000 05000000  01",
    // channel 2: a fresh entry
    "00000000 00000000 00000000",
    "FFFFFFFF 00000000 03000000 64000000 00000000 03000000 00000000 00000000  00",
    // channel 3: "[混合]", "H2", "Ar", 20 ml/min of 10 % H2 (7, sel 8), 90 % Ar (5, sel 1)
    "04000000 5B00F76D08545D00  02000000 48003200  02000000 41007200",
    "14000000 07000000 08000000 0A000000 05000000 01000000 5A000000 00000000  01",
    // one heating step: 2 segments, after the highest temperature, furnace 2
    "01000000 02000000 01000000 01000000", "2C010000 0A000000 05000000  F4010000 14000000 1E000000",
    "01000000 0F000000",                    // one wait of 15 min
    "01000000 05000000 0A000000 01000000",  // zeroing: count 5, band 10, criterion 1
    "01000000 03000000 02000000",           // pulses: 3 at 2 min
    "01000000 03000000",                    // loop count 3
});

// What a load may change, compared whole.
struct UaeState {
  std::vector<std::int32_t> program;
  std::vector<GasPathStep> gas;
  std::vector<HeatStepRecord> heat;
  std::vector<std::int32_t> wait;
  std::vector<ZeroStepRecord> zero;
  std::vector<PulseStepRecord> pulse;
  std::vector<std::int32_t> loop;
  // Belongs to the snapshot because a successful load changes it as well: it becomes the last
  // gas-path step loaded.
  GasPathStep stepEdit;
  // This and temp are heating edit fields that a load has to leave alone, so a change in them
  // counts as a difference.
  std::int32_t segCount;
  std::array<std::int32_t, kMaxHeatSegments> temp;

  // Copies every value, so the snapshot stays as it was when the document is loaded into later.
  explicit UaeState(const CKIVDoc& d)
      : program(d.m_uaeProgram),
        gas(d.m_uaeGasSteps),
        heat(d.m_uaeHeatSteps),
        wait(d.m_uaeWaitSteps),
        zero(d.m_uaeZeroSteps),
        pulse(d.m_uaePulseSteps),
        loop(d.m_uaeLoopSteps),
        stepEdit(d.m_stepEdit),
        segCount(d.m_uaeSegCount),
        temp(d.m_uaeTemp) {}
  // Compares all members, so a field added here takes part as soon as the constructor fills it.
  bool operator==(const UaeState&) const = default;
};

// Zones do not come from the file, so the tests use this both to prepare the step being edited and
// to patch the expected steps.
void SetZones(GasPathStep& step, std::array<std::uint8_t, kZoneCount> on,
              std::array<std::int32_t, kZoneCount> temp) {
  step.zoneOn = on;
  step.zoneTemp = temp;
}

// The flow of the first channel serves as a mark by which a step is recognised; the rest is a
// fresh step.
GasPathStep GasStep(std::int32_t flow) {
  GasPathStep step;
  step.gas[0].flow = flow;
  return step;
}

// GoogleTest builds a new fixture object for each test, so each has its own temporary folder and
// file names may repeat between tests.
class UaeTemplateTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a folder.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString PathOf(const char* name) const { return dir.filePath(name); }
  // Writes bytes to a file of the name and returns its path.
  QString Put(const char* name, const QByteArray& bytes) {
    PutFile(PathOf(name), bytes);
    return PathOf(name);
  }

  QTemporaryDir dir;
};

TEST_F(UaeTemplateTest, WritesTheLayoutByteForByte) {
  CKIVDoc doc;
  FillFixture(doc);
  // Hex text with spaces makes a mismatch readable byte by byte.
  EXPECT_EQ(EncodeUaeTemplate(doc).toHex(' '), kFixtureFile.toHex(' '));
  ASSERT_TRUE(SaveUaeTemplate(doc, PathOf("set1.uae")));
  EXPECT_EQ(FileBytes(PathOf("set1.uae")).toHex(' '), kFixtureFile.toHex(' '));

  CKIVDoc empty;
  // An empty program is still a whole file: one count for the codes and six for the record lists,
  // all zero, 28 bytes in all.
  EXPECT_EQ(EncodeUaeTemplate(empty), QByteArray(7 * 4, '\0'));
}

TEST_F(UaeTemplateTest, LoadsEveryFieldAndTakesTheZonesOfTheStepBeingEdited) {
  CKIVDoc source;
  FillFixture(source);
  CKIVDoc doc;
  // These zones differ from those of the fixture, so the loaded step shows which of the two it
  // took.
  SetZones(doc.m_stepEdit, {0, 1, 1, 0}, {0, 60, 90, 0});
  doc.m_uaeSegCount = 1;  // the heating edit fields are left alone
  doc.m_uaeTemp[0] = 77;
  doc.m_uaeProgram = {1, 2};  // replaced
  doc.m_uaeGasSteps = {GasStep(5), GasStep(6)};

  ASSERT_TRUE(LoadUaeTemplate(doc, Put("a.uae", kFixtureFile), false));

  // The expected step is the fixture's with the zones that were in the edit record when the load
  // began.
  GasPathStep gas = source.m_uaeGasSteps[0];
  SetZones(gas, {0, 1, 1, 0}, {0, 60, 90, 0});
  HeatStepRecord heat = source.m_uaeHeatSteps[0];
  // The file holds two segments, so the third comes back as zeros and not as the 999, 9, 9 of the
  // source.
  heat.temperature[2] = heat.rate[2] = heat.hold[2] = 0;
  EXPECT_EQ(doc.m_uaeProgram, source.m_uaeProgram);
  EXPECT_EQ(doc.m_uaeGasSteps, std::vector{gas});
  EXPECT_EQ(doc.m_uaeHeatSteps, std::vector{heat});
  EXPECT_EQ(doc.m_uaeWaitSteps, source.m_uaeWaitSteps);
  EXPECT_EQ(doc.m_uaeZeroSteps, source.m_uaeZeroSteps);
  EXPECT_EQ(doc.m_uaePulseSteps, source.m_uaePulseSteps);
  EXPECT_EQ(doc.m_uaeLoopSteps, source.m_uaeLoopSteps);
  EXPECT_EQ(doc.m_stepEdit, gas) << "the last gas-path step loaded is the one being edited";
  EXPECT_EQ(doc.m_uaeSegCount, 1);
  EXPECT_EQ(doc.m_uaeTemp[0], 77);
  // Encoding the loaded document gives the same bytes, although the zones and the third segment
  // differ from the source, because neither is stored.
  EXPECT_EQ(EncodeUaeTemplate(doc), kFixtureFile);
}

TEST_F(UaeTemplateTest, RoundTripsAProgramOfSeveralStepsOfEachType) {
  CKIVDoc source;
  for (std::int32_t i = 1; i <= 3; ++i) {
    GasPathStep gas = GasStep(10 * i);
    gas.outputs[static_cast<std::size_t>(i)] = 1;
    gas.gas[1].gasName = QStringLiteral("[氢气%1]").arg(i);
    ASSERT_EQ(AppendUaeStep<UaeStepType::GasPath>(source, gas), UaeEditResult::Done);
    HeatStepRecord heat;
    // Each round uses another number of segments, so heating records differ in length and a reader
    // that assumed a fixed size would lose its place.
    heat.segmentCount = kMaxHeatSegments - i;
    // Values encode round and segment, for example 203 for round 2, segment index 3.
    for (std::size_t s = 0; s < static_cast<std::size_t>(heat.segmentCount); ++s)
      heat.temperature[s] = heat.rate[s] = heat.hold[s] = static_cast<std::int32_t>(100 * i + s);
    // Inserting at the front reverses the heating records, with round 3 first, so their order
    // differs from that of the other types.
    ASSERT_EQ(InsertUaeStep<UaeStepType::Heating>(source, heat, 0), UaeEditResult::Done);
    ASSERT_EQ(AppendUaeStep<UaeStepType::Wait>(source, i), UaeEditResult::Done);
    ASSERT_EQ(AppendUaeStep<UaeStepType::Zeroing>(source, {kZeroByCount, i, 2 * i}),
              UaeEditResult::Done);
    ASSERT_EQ(AppendUaeStep<UaeStepType::Pulse>(source, {i, i + 1}), UaeEditResult::Done);
  }
  ASSERT_EQ(AppendUaeStep<UaeStepType::Loop>(source, 2), UaeEditResult::Done);
  ASSERT_TRUE(SaveUaeTemplate(source, PathOf("many.uae")));

  CKIVDoc doc;
  ASSERT_TRUE(LoadUaeTemplate(doc, PathOf("many.uae"), false));
  // A load leaves the last gas-path step in the edit record; the source has to be brought to the
  // same state before the two are compared.
  source.m_stepEdit = source.m_uaeGasSteps.back();
  EXPECT_EQ(UaeState(doc), UaeState(source));
}

TEST_F(UaeTemplateTest, AppendingRenumbersInLoadOrderWithTheZonesOfEachLoad) {
  CKIVDoc first;
  first.m_uaeProgram = {101, 1, 201};
  first.m_uaeGasSteps = {GasStep(10)};
  first.m_uaeHeatSteps = {HeatStepRecord{}};
  first.m_uaeWaitSteps = {4};
  CKIVDoc second;
  // Both templates number their steps from 1, so appending this one must turn gas-path 1 and 2
  // into 2 and 3 and heating 101 into 102; the loop stays 501, being the first.
  second.m_uaeProgram = {1, 2, 101, 501};
  second.m_uaeGasSteps = {GasStep(20), GasStep(30)};
  second.m_uaeHeatSteps = {HeatStepRecord{.segmentCount = 1}};
  second.m_uaeLoopSteps = {3};
  ASSERT_TRUE(SaveUaeTemplate(first, PathOf("first.uae")));
  ASSERT_TRUE(SaveUaeTemplate(second, PathOf("second.uae")));

  CKIVDoc doc;
  SetZones(doc.m_stepEdit, {1, 0, 0, 0}, {110, 0, 0, 0});
  ASSERT_TRUE(LoadUaeTemplate(doc, PathOf("first.uae"), false));
  // Changed between the loads on purpose: the step loaded first must keep its zones, and the two
  // loaded now must take these.
  SetZones(doc.m_stepEdit, {0, 0, 0, 1}, {0, 0, 0, 140});
  ASSERT_TRUE(LoadUaeTemplate(doc, PathOf("second.uae"), true));

  EXPECT_EQ(doc.m_uaeProgram, (std::vector{101, 1, 201, 2, 3, 102, 501}));
  std::vector<GasPathStep> gas = {GasStep(10), GasStep(20), GasStep(30)};
  SetZones(gas[0], {1, 0, 0, 0}, {110, 0, 0, 0});
  SetZones(gas[1], {0, 0, 0, 1}, {0, 0, 0, 140});
  SetZones(gas[2], {0, 0, 0, 1}, {0, 0, 0, 140});
  EXPECT_EQ(doc.m_uaeGasSteps, gas);
  EXPECT_EQ(doc.m_uaeHeatSteps, (std::vector{HeatStepRecord{}, HeatStepRecord{.segmentCount = 1}}));
  EXPECT_EQ(doc.m_uaeWaitSteps, std::vector{4});
  EXPECT_EQ(doc.m_uaeLoopSteps, std::vector{3});
  EXPECT_EQ(doc.m_stepEdit, gas[2]);

  // The same file once more would make a second loop: refused whole.
  const UaeState before(doc);
  // The document already has a loop and the file brings another. Its other steps would fit, but
  // none of them may be added.
  EXPECT_FALSE(LoadUaeTemplate(doc, PathOf("second.uae"), true));
  EXPECT_EQ(UaeState(doc), before);
  // Replacing the program it may.
  EXPECT_TRUE(LoadUaeTemplate(doc, PathOf("second.uae"), false));
  EXPECT_EQ(doc.m_uaeProgram, second.m_uaeProgram);
}

TEST_F(UaeTemplateTest, AppendingPastNinetyNineStepsOfATypeIsRefused) {
  CKIVDoc doc;
  // Leaves room for exactly one more wait.
  for (int i = 0; i < kUaeMaxStepsPerType - 1; ++i)
    ASSERT_EQ(AppendUaeStep<UaeStepType::Wait>(doc, 1), UaeEditResult::Done);
  CKIVDoc twoWaits;
  twoWaits.m_uaeProgram = {201, 202};
  twoWaits.m_uaeWaitSteps = {5, 6};
  ASSERT_TRUE(SaveUaeTemplate(twoWaits, PathOf("two.uae")));
  // Code and record are removed together, because a template whose codes and records disagree is
  // refused.
  twoWaits.m_uaeProgram.pop_back();
  twoWaits.m_uaeWaitSteps.pop_back();
  ASSERT_TRUE(SaveUaeTemplate(twoWaits, PathOf("one.uae")));

  const UaeState before(doc);
  // The limit applies to present and loaded steps together: 98 + 2 is refused, while 98 + 1 below
  // is accepted and ends with code 299.
  EXPECT_FALSE(LoadUaeTemplate(doc, PathOf("two.uae"), true));
  EXPECT_EQ(UaeState(doc), before);
  ASSERT_TRUE(LoadUaeTemplate(doc, PathOf("one.uae"), true));
  EXPECT_EQ(doc.m_uaeProgram.back(), 200 + kUaeMaxStepsPerType);
}

// Any file that is not one whole, consistent template leaves the program
// there exactly as it was, whether it was to replace it or to be appended.
TEST_F(UaeTemplateTest, RefusedFilesLeaveTheProgramAsItWas) {
  CKIVDoc doc;
  FillFixture(doc);
  // Zones, outputs and segment count are set to values that a fresh document or the fixture would
  // not give, so that a partial load or a reset shows.
  SetZones(doc.m_stepEdit, {1, 1, 1, 1}, {50, 60, 70, 80});
  doc.m_stepEdit.outputs[4] = 1;
  doc.m_uaeSegCount = 2;
  const UaeState before(doc);
  // Six zero counts, one for each record list; kNoRecordsAfterGas has five, for the cases that
  // write the gas-path list themselves.
  const char* const kNoRecords = "00000000 00000000 00000000 00000000 00000000 00000000";
  const char* const kNoRecordsAfterGas = "00000000 00000000 00000000 00000000 00000000";
  // One fresh gas-path step: eight outputs, two valves and the detector as single bytes, then
  // three channels with empty texts.
  const char* const kEmptyGasStep =
      "00000000 00000000 000000"
      "00000000 00000000 00000000 FFFFFFFF 00000000 03000000 64000000 00000000 03000000 "
      "00000000 00000000 00"
      "00000000 00000000 00000000 FFFFFFFF 00000000 03000000 64000000 00000000 03000000 "
      "00000000 00000000 00"
      "00000000 00000000 00000000 FFFFFFFF 00000000 03000000 64000000 00000000 03000000 "
      "00000000 00000000 00";
  // Eleven segments of three integers are 33 integers of eight hex digits each. The file is long
  // enough for its segment count, so the count itself has to be what is refused.
  const std::string kElevenSegments(33 * 8, '0');
  // The announced hundred waits are really there, 400 bytes of them, so this file is not cut
  // short; it exceeds the 99 steps allowed for a type.
  QByteArray hundredWaits = HexParts({"00000000 00000000 00000000 64000000"});
  hundredWaits += QByteArray(100 * 4, '\1');
  hundredWaits += HexParts({"00000000 00000000 00000000"});

  // The name claims 2147483647 characters of two bytes each, while 200 bytes follow; the length in
  // bytes would no longer fit in 32 bits.
  QByteArray nameTooLong = HexParts({"00000000 01000000 0000000000000000 000000 FFFFFF7F"});
  nameTooLong += QByteArray(200, '\0');

  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // Apart from damaged counts, the cases cover codes that do not fit the records: CA is 202 with a
  // single wait stored, and 601 lies past the last type. Codes may not share a record either: 201
  // twice with one wait is refused, though each code names a record that exists.
  const Case cases[] = {
      {"empty file", {}},
      {"last byte missing", kFixtureFile.chopped(1)},
      {"a byte too many", kFixtureFile + HexParts({"00"})},
      {"huge code count", HexParts({"FFFFFF7F 01000000"})},
      {"code count past the file", HexParts({"32000000 01000000", kNoRecords})},
      {"negative code count", HexParts({"FFFFFFFF", kNoRecords})},
      {"huge gas-path count", HexParts({"00000000 FFFFFF7F", kEmptyGasStep})},
      {"gas-path count past the file",
       HexParts({"00000000 02000000", kEmptyGasStep, kNoRecordsAfterGas})},
      {"gas name longer than the file", nameTooLong},
      {"negative heating count",
       HexParts({"00000000 00000000 FEFFFFFF 00000000 00000000 00000000"})},
      {"eleven heating segments",
       HexParts({"01000000 65000000 00000000 01000000 0B000000 00000000 00000000",
                 kElevenSegments.c_str(), "00000000 00000000 00000000 00000000"})},
      {"negative segment count",
       HexParts({"00000000 00000000 01000000 FFFFFFFF 00000000 00000000 00000000 00000000 00000000 "
                 "00000000"})},
      {"a hundred waits", hundredWaits},
      {"code past its records", HexParts({"01000000 CA000000 00000000 00000000 01000000 05000000 "
                                          "00000000 00000000 00000000"})},
      {"code past the gas-path records",
       HexParts({"01000000 02000000 01000000", kEmptyGasStep, kNoRecordsAfterGas})},
      {"code 0", HexParts({"01000000 00000000", kNoRecords})},
      {"code 100", HexParts({"01000000 64000000", kNoRecords})},
      {"code 601", HexParts({"01000000 59020000", kNoRecords})},
      {"negative code", HexParts({"01000000 FFFFFFFF", kNoRecords})},
      {"more steps than records", HexParts({"02000000 C9000000 C9000000 00000000 00000000 01000000 "
                                            "05000000 00000000 00000000 00000000"})},
      {"two loop records",
       HexParts({"02000000 F5010000 F6010000 00000000 00000000 00000000 00000000 00000000",
                 "02000000 03000000 03000000"})},
      {"two loop steps of one record",
       HexParts({"02000000 F5010000 F5010000 00000000 00000000 00000000 00000000 00000000 01000000 "
                 "03000000"})},
  };
  // The document is not refilled between cases, so every refusal must leave it whole for the next
  // one.
  for (const Case& c : cases) {
    for (const bool append : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (append ? ", appended" : ""));
      EXPECT_FALSE(LoadUaeTemplate(doc, Put("bad.uae", c.bytes), append));
      EXPECT_EQ(UaeState(doc), before);
    }
  }
  // Cut anywhere.
  for (qsizetype size = 0; size < kFixtureFile.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(LoadUaeTemplate(doc, Put("cut.uae", kFixtureFile.left(size)), false));
    EXPECT_EQ(UaeState(doc), before);
  }
  EXPECT_FALSE(LoadUaeTemplate(doc, PathOf("missing.uae"), false));
  EXPECT_EQ(UaeState(doc), before);
}

// Run as an ordinary user even when the tests run as root, whom permissions
// do not stop.
TEST_F(UaeTemplateTest, SavingReplacesAnOldFileAndFailsInAReadOnlyFolder) {
  CKIVDoc doc;
  FillFixture(doc);
  const QString old = Put("set1.uae", "an older template");
  ASSERT_TRUE(SaveUaeTemplate(doc, old));
  EXPECT_EQ(FileBytes(old), kFixtureFile);
  // Hidden files are listed too, so a temporary file left behind by the save would be found.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"set1.uae"});

  // The child may run as another user, who needs the execute permission on this outer folder to
  // reach the one inside.
  ASSERT_TRUE(QFile::setPermissions(
      dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
  const QString folder = PathOf("readonly");
  ASSERT_TRUE(QDir(dir.path()).mkdir("readonly"));
  const QString target = QDir(folder).filePath("set1.uae");
  // The old file has to be written before the folder loses its write permission.
  PutFile(target, "an older template");
  ASSERT_TRUE(QFile::setPermissions(
      folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  // Flushes the output streams so that the child does not inherit a copy of text still waiting to
  // be printed.
  std::fflush(nullptr);
  // Giving up root cannot be undone, so it happens in a child process and the tests that follow
  // keep their rights.
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    // The group is changed first, since after setuid the process may no longer change it. Exit
    // code 2 keeps a failure here apart from a failed save, which is 1. Leaving through _exit
    // skips destructors, so the child does not remove the temporary folder.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    ::_exit(SaveUaeTemplate(doc, target) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the save must report failure";
  // A failed save must leave the earlier template complete, with no extra file beside it.
  EXPECT_EQ(FileBytes(target), "an older template");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"set1.uae"});
  // Write permission is restored so that the temporary folder can be removed with its contents at
  // the end of the test.
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
