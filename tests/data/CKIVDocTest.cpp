/*
 * Checks the state a live or opened document starts with, the fields that share storage with the
 * gas path records, and the deletion and restoring of a sample range. DeleteSelection takes its
 * range from m_cutStart and m_cutEnd, moves the samples from the voltage and temperature curves
 * into the m_deleted lists and notes their place in m_deletedPos; RestoreDeleted puts them back
 * from there. The two curves are parallel, so both operations must leave them equally long.
 */
#include "CKIVDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CKIVOpenDoc.h"

namespace {

TEST(CKIVDocTest, NewLiveDocumentHasItsDefaults) {
  CKIVDoc doc;
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.Title(), QStringLiteral("主页面"));

  for (auto state : doc.m_valveOn) EXPECT_EQ(state, 0);
  for (auto state : doc.m_sixPortOn) EXPECT_EQ(state, 0);
  EXPECT_EQ(doc.m_detectorOn, 0);
  EXPECT_EQ(doc.m_outputCount, 8);
  EXPECT_EQ(doc.m_mfcCount, 3);
  EXPECT_EQ(doc.m_sixPortCount, 2);
  EXPECT_EQ(doc.m_gasValveCount, 6);
  const std::array<std::int32_t, 13> indices{6, 7, 11, 10, 18, 19, 0, 7, 11, 10, 18, 19, 12};
  EXPECT_EQ(doc.m_valveIndex, indices);

  EXPECT_EQ(doc.m_deletedPos, -1);
  EXPECT_EQ(doc.m_expType, -1);
  EXPECT_EQ(doc.m_msState, 0);
  EXPECT_EQ(doc.m_overshoot, 1);
  EXPECT_EQ(doc.m_fileName, QStringLiteral("实验"));
  EXPECT_EQ(doc.m_stdPeakArea, -1);
  EXPECT_EQ(doc.m_peakArea, -1);
  EXPECT_FLOAT_EQ(doc.m_concScale, 1.0f);
  EXPECT_EQ(doc.m_docKind, 0);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_EQ(doc.m_currentGasState, GasPathStep{});
  EXPECT_EQ(doc.m_stepEdit, GasPathStep{});
  EXPECT_TRUE(doc.m_voltage.empty());
  EXPECT_TRUE(doc.m_runLog.empty());
  EXPECT_TRUE(doc.m_images[0].isNull());
  EXPECT_TRUE(doc.m_pathImages[40].isNull());
}

TEST(CKIVDocTest, OpenedDocumentIsNamedOpenPageAndSharesTheLayout) {
  // Held through the base class, the opened document must still show its own title, while the
  // layout values match those of the live one.
  std::unique_ptr<CKIVDoc> doc = std::make_unique<CKIVOpenDoc>();
  EXPECT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(doc->Title(), QStringLiteral("打开页面"));
  EXPECT_EQ(doc->m_docKind, 0);
  EXPECT_EQ(doc->m_deletedPos, -1);
  EXPECT_EQ(doc->m_mfcCount, 3);
}

// The panel's channel entries and the zone fields must be the commanded
// state's own data, so that the flow check, the status bar and the stop-all
// confirmation see what the runner and the panel wrote into the record.
TEST(CKIVDocTest, PanelGasAndZonesAreTheCommandedStateItself) {
  CKIVDoc doc;
  doc.m_panelGas[1].flow = 30;
  doc.m_zoneOn[2] = 1;
  doc.m_zoneTemp[2] = 150;
  EXPECT_EQ(doc.m_currentGasState.gas[1].flow, 30);
  EXPECT_EQ(doc.m_currentGasState.zoneOn[2], 1);
  EXPECT_EQ(doc.m_currentGasState.zoneTemp[2], 150);

  GasPathStep applied;
  applied.gas[0].gasName = QStringLiteral("[氢气]");
  applied.zoneOn[0] = 1;
  // Assigning the whole record is the harder test: a separate copy of the channels would still
  // hold flow 30 and zone 2 switched on, whereas shared storage shows the defaults that came with
  // the new record.
  doc.m_currentGasState = applied;
  EXPECT_EQ(doc.m_panelGas[0].gasName, QStringLiteral("[氢气]"));
  EXPECT_EQ(doc.m_panelGas[1].flow, kFlowNotSet);
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_EQ(doc.m_zoneOn[2], 0);

  doc.m_stepGas[2].ratioA = 40;
  EXPECT_EQ(doc.m_stepEdit.gas[2].ratioA, 40);
  // The step being edited is a second record, so its ratio of 40 must not reach the commanded
  // state, which keeps the default of 100.
  EXPECT_EQ(doc.m_currentGasState.gas[2].ratioA, 100);
}

// Ten samples whose values tell their original index.
class RangeDeletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      voltage.push_back(i * 10);
      temperature.push_back(static_cast<float>(i) + 0.5f);
    }
    Refill();
  }

  // Back to the ten samples with nothing deleted.
  void Refill() {
    doc.m_voltage = voltage;
    doc.m_temperature = temperature;
    doc.m_deletedVoltage.clear();
    doc.m_deletedTemperature.clear();
    doc.m_deletedPos = kNothingDeleted;
  }

  // Goes through the document's own selection fields, as DeleteSelection has no parameters. The
  // ends are passed on unordered and unclamped, since sorting and clamping are what the tests
  // check.
  void Delete(std::int32_t start, std::int32_t end) {
    doc.m_cutStart = start;
    doc.m_cutEnd = end;
    doc.DeleteSelection();
  }

  // The voltages of the given original indices.
  static std::vector<std::int32_t> Voltages(std::vector<int> indices) {
    std::vector<std::int32_t> out;
    for (int i : indices) out.push_back(i * 10);
    return out;
  }

  CKIVDoc doc;
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
};

struct DeletionCase {
  std::int32_t start;
  std::int32_t end;
  std::vector<int> removed;  // original indices
  std::int32_t position;
};

// The range is half open: 2..5 removes samples 2, 3 and 4. Because the end is clamped to index 9
// and is itself excluded, the last sample survives even a range over the whole curve.
TEST_F(RangeDeletionTest, RemovesTheOrderedClampedRangeFromBothCurves) {
  const DeletionCase cases[] = {
      {2, 5, {2, 3, 4}, 2},
      {5, 2, {2, 3, 4}, 2},  // ends in either order
      {7, 100, {7, 8}, 7},   // end clamped to the last index: the last sample stays
      {100, 7, {7, 8}, 7},
      {-3, 2, {0, 1}, 0},  // start left of the first sample
      {0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.start << ".." << c.end);
    // DeleteSelection changes the document in place, so without this the next case would count its
    // indices on already shortened curves.
    Refill();
    Delete(c.start, c.end);

    EXPECT_EQ(doc.m_deletedVoltage, Voltages(c.removed));
    ASSERT_EQ(doc.m_deletedTemperature.size(), c.removed.size());
    EXPECT_FLOAT_EQ(doc.m_deletedTemperature.front(), c.removed.front() + 0.5f);
    EXPECT_EQ(doc.m_deletedPos, c.position);
    EXPECT_EQ(doc.m_voltage.size(), 10 - c.removed.size());
    EXPECT_EQ(doc.m_temperature.size(), doc.m_voltage.size());
    // Voltage 90 is original sample 9, which none of the ranges may remove.
    EXPECT_EQ(doc.m_voltage.back(), 90);
  }
}

TEST_F(RangeDeletionTest, DegenerateRangesChangeNothing) {
  const std::pair<std::int32_t, std::int32_t> ranges[] = {{4, 4},   {0, 0},   {9, 12},
                                                          {12, 20}, {-5, -1}, {-1, 0}};
  for (const auto& [start, end] : ranges) {
    SCOPED_TRACE(testing::Message() << "range " << start << ".." << end);
    Delete(start, end);
    EXPECT_EQ(doc.m_voltage, voltage);
    EXPECT_EQ(doc.m_temperature, temperature);
    EXPECT_EQ(doc.m_deletedPos, kNothingDeleted);
    EXPECT_TRUE(doc.m_deletedVoltage.empty());
  }
}

// With no samples there is no last index to clamp to, so this case needs its own way out before
// any index is used.
TEST_F(RangeDeletionTest, EmptyCurvesNeitherDeleteNorRestoreAnything) {
  doc.m_voltage.clear();
  doc.m_temperature.clear();
  Delete(0, 5);
  Delete(3, -2);
  EXPECT_TRUE(doc.m_voltage.empty());
  EXPECT_EQ(doc.m_deletedPos, kNothingDeleted);
  doc.RestoreDeleted();
  EXPECT_TRUE(doc.m_voltage.empty());
  EXPECT_TRUE(doc.m_temperature.empty());
}

TEST_F(RangeDeletionTest, RestoreGivesBackTheCurvesExactly) {
  Delete(6, 3);
  doc.RestoreDeleted();
  EXPECT_EQ(doc.m_voltage, voltage);
  EXPECT_EQ(doc.m_temperature, temperature);
  EXPECT_EQ(doc.m_deletedPos, 3);  // the restore command clears it, not the document

  // The position is still 3 here, so it cannot be what tells the document that the samples are
  // already back.
  doc.RestoreDeleted();  // a repeated call must not insert the samples twice
  EXPECT_EQ(doc.m_voltage, voltage);
  EXPECT_EQ(doc.m_temperature, temperature);
}

// Samples in the kept lists are not enough: the position decides whether there is something to
// restore.
TEST_F(RangeDeletionTest, RestoreWithNothingDeletedDoesNothing) {
  doc.m_deletedVoltage = {1, 2};
  doc.m_deletedTemperature = {1.0f, 2.0f};
  doc.RestoreDeleted();
  EXPECT_EQ(doc.m_voltage, voltage);
  EXPECT_EQ(doc.m_temperature, temperature);
}

// Samples 7 and 8 were cut at position 7, but only five samples remain by then. The position is
// limited to the current end, so they follow sample 4 instead of being inserted out of bounds.
TEST_F(RangeDeletionTest, RestorePastTheShortenedCurvesAppends) {
  Delete(7, 9);
  doc.m_voltage.resize(5);
  doc.m_temperature.resize(5);
  doc.RestoreDeleted();
  EXPECT_EQ(doc.m_voltage, Voltages({0, 1, 2, 3, 4, 7, 8}));
  EXPECT_EQ(doc.m_temperature.size(), doc.m_voltage.size());
  EXPECT_FLOAT_EQ(doc.m_temperature.back(), 8.5f);
}

// Only indices present in both curves count as samples. With 10 voltages and 8 temperatures the
// last whole one is 7, and voltages 8 and 9 are dropped by the deletion.
TEST_F(RangeDeletionTest, CurvesOfUnequalLengthEndEqual) {
  doc.m_temperature.resize(8);
  Delete(2, 20);  // clamped to the last whole sample, index 7
  EXPECT_EQ(doc.m_deletedVoltage, Voltages({2, 3, 4, 5, 6}));
  EXPECT_EQ(doc.m_voltage, Voltages({0, 1, 7}));
  EXPECT_EQ(doc.m_temperature.size(), 3u);

  doc.m_deletedTemperature.pop_back();  // kept copies out of step: only whole samples go back
  doc.RestoreDeleted();
  // Five voltages but four temperatures were kept, so samples 2 to 5 return and sample 6 is lost.
  EXPECT_EQ(doc.m_voltage, Voltages({0, 1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(doc.m_temperature.size(), doc.m_voltage.size());
}

}  // namespace
