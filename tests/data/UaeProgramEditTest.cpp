/*
 * Exercises the editing of a step program, which the document keeps as a list of integer codes
 * beside one record list per step type. A code is its type's base plus the one-based position of
 * its record, so 305 is the fifth zeroing record, and an edit has to keep codes and records in
 * step. The tests build programs by appending or by filling the lists directly, insert and delete
 * at positions counted from 0, then compare both sides. Small builders put a tag in a record so
 * that it can be recognised after it has moved, and a long random run compares the document with a
 * plain model.
 */
#include "UaeProgramEdit.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

namespace {

using Codes = std::vector<std::int32_t>;

// The tag sits in the first temperature, where HeatTags and the random test read it back.
HeatStepRecord Heat(std::int32_t tag) {
  HeatStepRecord r;
  r.segmentCount = 1;
  r.temperature[0] = tag;
  return r;
}

// Here the tag is the band, the field the random test reads; criterion and count are the same in
// each record and tell nothing apart.
ZeroStepRecord Zero(std::int32_t tag) {
  return {kZeroByBand, tag, 3};
}

// Tags come in the order of the record list, not of the program, so a record stored at the wrong
// index shows up even when the codes look right.
std::vector<std::int32_t> HeatTags(const CKIVDoc& doc) {
  std::vector<std::int32_t> tags;
  for (const auto& r : doc.m_uaeHeatSteps) tags.push_back(r.temperature[0]);
  return tags;
}

TEST(UaeProgramEditTest, ReadsTypeAndRecordIndexFromCode) {
  struct Case {
    std::int32_t code;
    std::optional<UaeStepRef> expected;
  };
  // The hundreds give the type and the rest, less one, the record index: 412 is pulse record 11. A
  // multiple of 100 is a bare base and names no record, which is why 0, 100 and 600 give nothing;
  // 601 lies past the last type.
  const Case cases[] = {
      {1, UaeStepRef{UaeStepType::GasPath, 0}},
      {99, UaeStepRef{UaeStepType::GasPath, 98}},
      {101, UaeStepRef{UaeStepType::Heating, 0}},
      {201, UaeStepRef{UaeStepType::Wait, 0}},
      {305, UaeStepRef{UaeStepType::Zeroing, 4}},
      {412, UaeStepRef{UaeStepType::Pulse, 11}},
      {501, UaeStepRef{UaeStepType::Loop, 0}},
      {0, std::nullopt},
      {100, std::nullopt},
      {600, std::nullopt},
      {601, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ReadStepCode(c.code), c.expected);
  }
}

TEST(UaeProgramEditTest, AppendingGivesBasePlusNewLengthPerType) {
  CKIVDoc doc;
  GasPathStep gas;
  gas.outputs[2] = 1;
  ASSERT_EQ(AppendUaeStep<UaeStepType::GasPath>(doc, gas), UaeEditResult::Done);
  AppendUaeStep<UaeStepType::Heating>(doc, Heat(400));
  AppendUaeStep<UaeStepType::Wait>(doc, 5);
  // A second heating step after a wait shows that numbering runs per type: it becomes 102,
  // whatever stands between.
  AppendUaeStep<UaeStepType::Heating>(doc, Heat(600));
  AppendUaeStep<UaeStepType::Zeroing>(doc, Zero(20));
  AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{10, 2});
  AppendUaeStep<UaeStepType::Loop>(doc, 3);

  EXPECT_EQ(doc.m_uaeProgram, (Codes{1, 101, 201, 102, 301, 401, 501}));
  ASSERT_EQ(doc.m_uaeGasSteps.size(), 1u);
  EXPECT_EQ(doc.m_uaeGasSteps[0], gas);
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{400, 600}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{5}));
  EXPECT_EQ(doc.m_uaeZeroSteps, (std::vector<ZeroStepRecord>{Zero(20)}));
  EXPECT_EQ(doc.m_uaePulseSteps, (std::vector<PulseStepRecord>{{10, 2}}));
  EXPECT_EQ(doc.m_uaeLoopSteps, (std::vector<std::int32_t>{3}));
}

// The new step takes 102 and record index 1, so the step that was 102 must become 103 while its
// record moves to index 2. If just one of the two moved, the later code would name the wrong
// record.
TEST(UaeProgramEditTest, InsertingHeatingStepBetweenTwoRenumbersTheLaterOne) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Heating>(doc, Heat(1));
  AppendUaeStep<UaeStepType::Heating>(doc, Heat(2));

  ASSERT_EQ(InsertUaeStep<UaeStepType::Heating>(doc, Heat(9), 1), UaeEditResult::Done);

  EXPECT_EQ(doc.m_uaeProgram, (Codes{101, 102, 103}));
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{1, 9, 2}));
}

TEST(UaeProgramEditTest, InsertingTouchesOnlyCodesOfTheSameType) {
  CKIVDoc doc;
  doc.m_uaeProgram = {1, 201, 101, 202, 2};
  doc.m_uaeGasSteps.resize(2);
  doc.m_uaeHeatSteps = {Heat(1)};
  doc.m_uaeWaitSteps = {10, 20};

  // One wait stands before position 2, so the new one becomes 202 with record index 1, and the old
  // 202 further on becomes 203. Gas-path and heating codes keep their numbers and merely shift
  // place.
  InsertUaeStep<UaeStepType::Wait>(doc, 15, 2);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{1, 201, 202, 101, 203, 2}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{10, 15, 20}));

  // With no wait before position 0 the new step becomes 201, and the three present waits each go
  // up by one.
  InsertUaeStep<UaeStepType::Wait>(doc, 5, 0);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 1, 202, 203, 101, 204, 2}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{5, 10, 15, 20}));

  // At the end, an insertion is an append.
  InsertUaeStep<UaeStepType::Wait>(doc, 30, 7);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 1, 202, 203, 101, 204, 2, 205}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{5, 10, 15, 20, 30}));
}

TEST(UaeProgramEditTest, AddInsertsOnlyInInsertModeWithAProgramPosition) {
  struct Case {
    std::uint8_t insertMode;
    std::int32_t selection;
    Codes expected;
  };
  // With a single step type the codes come out as 201, 202, 203 wherever the step lands, so the
  // codes alone cannot tell an insertion from an append; expectedWaits does. Selections -1 and 3
  // lie outside a program of two steps and lead to an append, not to a refusal as in
  // InsertUaeStep.
  const Case cases[] = {
      {1, 0, {201, 202, 203}},  // inserted first
      {1, 2, {201, 202, 203}},  // inserted at the end
      {0, 0, {201, 202, 203}},  // appended, whatever is selected
      {1, -1, {201, 202, 203}}, {1, 3, {201, 202, 203}},
  };
  // Runs parallel to cases: entry i is the wait list expected after case i, with 7 as the added
  // step.
  const std::vector<std::int32_t> expectedWaits[] = {
      {7, 1, 2}, {1, 2, 7}, {1, 2, 7}, {1, 2, 7}, {1, 2, 7}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    CKIVDoc doc;
    AppendUaeStep<UaeStepType::Wait>(doc, 1);
    AppendUaeStep<UaeStepType::Wait>(doc, 2);
    doc.m_uaeInsert = cases[i].insertMode;
    EXPECT_EQ(AddUaeStep<UaeStepType::Wait>(doc, 7, cases[i].selection), UaeEditResult::Done);
    EXPECT_EQ(doc.m_uaeProgram, cases[i].expected);
    EXPECT_EQ(doc.m_uaeWaitSteps, expectedWaits[i]);
  }
}

TEST(UaeProgramEditTest, InsertingOutsideTheProgramChangesNothing) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  EXPECT_EQ(InsertUaeStep<UaeStepType::Wait>(doc, 2, -1), UaeEditResult::NoSuchStep);
  // The program has one step, so position 1 would still be valid as its end and 2 is the first
  // position outside.
  EXPECT_EQ(InsertUaeStep<UaeStepType::Wait>(doc, 2, 2), UaeEditResult::NoSuchStep);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{1}));
}

TEST(UaeProgramEditTest, DeletingLowersLaterCodesOfTheSameType) {
  CKIVDoc doc;
  doc.m_uaeProgram = {101, 1, 102, 201, 103};
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeHeatSteps = {Heat(1), Heat(2), Heat(3)};
  doc.m_uaeWaitSteps = {4};
  doc.m_stepEdit.detector = 1;

  // Position 2 holds 102: record index 1 goes and 103 drops to 102, while 101 stays because it is
  // lower than the deleted code.
  ASSERT_EQ(DeleteUaeStep(doc, 2), UaeEditResult::Done);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{101, 1, 201, 102}));
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(doc.m_stepEdit.detector, 1);  // only a gas-path deletion resets the edit

  DeleteUaeStep(doc, 0);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{1, 201, 101}));
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{3}));
}

TEST(UaeProgramEditTest, DeletingGasPathStepStartsTheEditRecordAfresh) {
  CKIVDoc doc;
  GasPathStep first, second;
  first.outputs[0] = 1;
  second.outputs[1] = 1;
  AppendUaeStep<UaeStepType::GasPath>(doc, first);
  AppendUaeStep<UaeStepType::GasPath>(doc, second);
  // Gives the edit record values that differ from a fresh one, so that the reset can be seen.
  doc.m_stepEdit.outputs[3] = 1;
  doc.m_stepEdit.gas[0].flow = 30;

  DeleteUaeStep(doc, 0);

  EXPECT_EQ(doc.m_uaeProgram, (Codes{1}));
  ASSERT_EQ(doc.m_uaeGasSteps.size(), 1u);
  EXPECT_EQ(doc.m_uaeGasSteps[0], second);
  EXPECT_EQ(doc.m_stepEdit, GasPathStep{});
  // The reset has to assign into the existing edit record: m_stepGas shares its address with
  // m_stepEdit.gas, and the flow of -1 read through it below is that of a fresh entry.
  EXPECT_EQ(&doc.m_stepGas, &doc.m_stepEdit.gas);  // the document's view still refers to it
  EXPECT_EQ(doc.m_stepGas[0].flow, -1);
}

TEST(UaeProgramEditTest, DeletingOutsideTheProgramChangesNothing) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  EXPECT_EQ(DeleteUaeStep(doc, -1), UaeEditResult::NoSuchStep);
  // Unlike an insertion, a deletion cannot use the position just past the last step, which is 1
  // here.
  EXPECT_EQ(DeleteUaeStep(doc, 1), UaeEditResult::NoSuchStep);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201}));
}

// A long random sequence of appends, inserts and deletes over three types:
// after every edit each code must still point at the record made with it.
TEST(UaeProgramEditTest, EveryCodeKeepsPointingAtItsOwnRecord) {
  CKIVDoc doc;
  std::vector<std::pair<UaeStepType, std::int32_t>> model;  // type and tag per position
  // A fixed seed and the raw generator output give the same sequence on each run, so a failing
  // round can be repeated.
  std::mt19937 rng(7);
  std::int32_t nextTag = 1;
  for (int round = 0; round < 2000; ++round) {
    const auto size = static_cast<std::int32_t>(model.size());
    const int op = static_cast<int>(rng() % 3);
    const auto type =
        std::array{UaeStepType::Heating, UaeStepType::Wait, UaeStepType::Zeroing}[rng() % 3];
    // A deletion drawn while the program is empty falls through and becomes an append, since
    // insert mode is set for op 1 alone.
    if (op == 2 && size > 0) {
      const auto pos = static_cast<std::int32_t>(rng() % static_cast<unsigned>(size));
      ASSERT_EQ(DeleteUaeStep(doc, pos), UaeEditResult::Done);
      model.erase(model.begin() + pos);
      // The comparison below is skipped here; the renumbering done by a deletion is compared after
      // the next accepted addition.
      continue;
    }
    doc.m_uaeInsert = op == 1 ? 1 : 0;
    // The range includes size itself, the end position, and keeps the divisor above zero for an
    // empty program.
    const auto pos = static_cast<std::int32_t>(rng() % static_cast<unsigned>(size + 1));
    // Tags are not reused, so two records of one type cannot be mistaken for each other.
    const std::int32_t tag = nextTag++;
    UaeEditResult result = UaeEditResult::Done;
    if (type == UaeStepType::Heating)
      result = AddUaeStep<UaeStepType::Heating>(doc, Heat(tag), pos);
    if (type == UaeStepType::Wait) result = AddUaeStep<UaeStepType::Wait>(doc, tag, pos);
    if (type == UaeStepType::Zeroing)
      result = AddUaeStep<UaeStepType::Zeroing>(doc, Zero(tag), pos);
    // A full type refuses the step, so the model must stay as it is too.
    if (result == UaeEditResult::TypeFull) continue;
    ASSERT_EQ(result, UaeEditResult::Done);
    // Mirrors AddUaeStep: before pos in insert mode, otherwise at the end.
    model.insert(op == 1 ? model.begin() + pos : model.end(), {type, tag});

    ASSERT_EQ(doc.m_uaeProgram.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
      const auto ref = ReadStepCode(doc.m_uaeProgram[i]);
      ASSERT_TRUE(ref);
      ASSERT_EQ(ref->type, model[i].first) << "round " << round << " position " << i;
      const auto index = ref->recordIndex;
      // Tags start at 1, so 0 cannot match if none of the branches below reads a record.
      std::int32_t tagThere = 0;
      if (ref->type == UaeStepType::Heating)
        tagThere = UaeStepRecordAt<UaeStepType::Heating>(doc, index)->temperature[0];
      if (ref->type == UaeStepType::Wait)
        tagThere = *UaeStepRecordAt<UaeStepType::Wait>(doc, index);
      if (ref->type == UaeStepType::Zeroing)
        tagThere = UaeStepRecordAt<UaeStepType::Zeroing>(doc, index)->band;
      ASSERT_EQ(tagThere, model[i].second) << "round " << round << " position " << i;
    }
  }
}

TEST(UaeProgramEditTest, RefusesTheHundredthStepOfATypeAndASecondLoop) {
  CKIVDoc doc;
  for (std::int32_t i = 1; i <= kUaeMaxStepsPerType; ++i)
    ASSERT_EQ(AppendUaeStep<UaeStepType::Wait>(doc, i), UaeEditResult::Done);
  // The 99th wait is 200 + 99 = 299; one more would reach 300, the base of the zeroing codes.
  EXPECT_EQ(doc.m_uaeProgram.back(), 299);
  const Codes full = doc.m_uaeProgram;

  EXPECT_EQ(CanAddUaeStep(doc, UaeStepType::Wait), UaeEditResult::TypeFull);
  EXPECT_EQ(AppendUaeStep<UaeStepType::Wait>(doc, 100), UaeEditResult::TypeFull);
  // Insertion is held to the same limit as appending and is refused before codes or records
  // change.
  EXPECT_EQ(InsertUaeStep<UaeStepType::Wait>(doc, 100, 0), UaeEditResult::TypeFull);
  EXPECT_EQ(doc.m_uaeProgram, full);
  EXPECT_EQ(doc.m_uaeWaitSteps.size(), 99u);
  EXPECT_EQ(UaeEditRefusal(UaeEditResult::TypeFull),
            QStringLiteral("同一类实验单元最多只能添加99个！"));
  // Other types are not affected.
  EXPECT_EQ(AppendUaeStep<UaeStepType::Pulse>(doc, {1, 1}), UaeEditResult::Done);

  // A program takes a single loop step, so the second one is refused with a result and a message
  // of its own.
  EXPECT_EQ(AppendUaeStep<UaeStepType::Loop>(doc, 2), UaeEditResult::Done);
  EXPECT_EQ(CanAddUaeStep(doc, UaeStepType::Loop), UaeEditResult::LoopExists);
  EXPECT_EQ(InsertUaeStep<UaeStepType::Loop>(doc, 5, 0), UaeEditResult::LoopExists);
  EXPECT_EQ(doc.m_uaeLoopSteps, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(UaeEditRefusal(UaeEditResult::LoopExists), QStringLiteral("循环单元只能添加一次！"));
  EXPECT_TRUE(UaeEditRefusal(UaeEditResult::Done).isEmpty());
}

TEST(UaeProgramEditTest, RenumberingGivesEachStepItsRecordInProgramOrder) {
  CKIVDoc doc;
  // Two templates appended one after the other, each numbered from 1.
  doc.m_uaeProgram = {101, 1, 201, 101, 1, 102, 501};
  // Renumbering counts the steps of each type from the front: the heating codes 101, 101, 102
  // become 101, 102, 103 and the gas-path codes 1, 1 become 1, 2. It works on the codes alone; the
  // record lists are empty here.
  RenumberUaeProgram(doc);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{101, 1, 201, 102, 2, 103, 501}));
}

TEST(UaeProgramEditTest, CodesBeyondTheirListStayInsideTheirType) {
  // Templates are trusted, but a hand-made one may name records it lacks.
  CKIVDoc doc;
  doc.m_uaeProgram = {199, 101, 102};
  doc.m_uaeHeatSteps = {Heat(1)};

  // The number comes from the record list, not from the highest code: the list grows to two
  // records, so the appended step is 102 even though 199 and another 102 are present.
  InsertUaeStep<UaeStepType::Heating>(doc, Heat(2), 3);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{199, 101, 102, 102}));
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{1, 2}));

  DeleteUaeStep(doc, 0);  // its record does not exist: only the code goes
  EXPECT_EQ(doc.m_uaeProgram, (Codes{101, 102, 102}));
  EXPECT_EQ(HeatTags(doc), (std::vector<std::int32_t>{1, 2}));
}

TEST(UaeProgramEditTest, ClearingEmptiesEverything) {
  CKIVDoc doc;
  AppendUaeStep<UaeStepType::GasPath>(doc, GasPathStep{});
  AppendUaeStep<UaeStepType::Heating>(doc, Heat(1));
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  AppendUaeStep<UaeStepType::Zeroing>(doc, Zero(1));
  AppendUaeStep<UaeStepType::Pulse>(doc, {1, 1});
  AppendUaeStep<UaeStepType::Loop>(doc, 1);
  // Makes the edit record differ from a fresh one, so that its reset by the clearing shows.
  doc.m_stepEdit.detector = 1;

  ClearUaeProgram(doc);

  EXPECT_TRUE(doc.m_uaeProgram.empty());
  EXPECT_TRUE(doc.m_uaeGasSteps.empty());
  EXPECT_TRUE(doc.m_uaeHeatSteps.empty());
  EXPECT_TRUE(doc.m_uaeWaitSteps.empty());
  EXPECT_TRUE(doc.m_uaeZeroSteps.empty());
  EXPECT_TRUE(doc.m_uaePulseSteps.empty());
  EXPECT_TRUE(doc.m_uaeLoopSteps.empty());
  EXPECT_EQ(doc.m_stepEdit, GasPathStep{});
}

}  // namespace
