/*
 * Runs status refreshes against a map that stands in for the status panes, then checks the pane
 * texts, the samples appended to the document and the separate flow copy. The fixture owns the
 * readings, the sampled values and the document that StatusRefresh works on, so a test sets a
 * reading, calls Refresh() once per tick and looks at the result. State carries over from tick to
 * tick, so the order of calls in a test matters.
 */
#include "StatusRefresh.h"

#include <gtest/gtest.h>

#include <map>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {
struct Panes : StatusPanes {
  void SetPaneText(int pane, const QString& text) override { text_[pane] = text; }
  std::map<int, QString> text_;
};

class Status : public ::testing::Test {
 protected:
  // Fills the whole ring with one value, so an average over it equals that value wherever the
  // write position is.
  void SetSignal(std::int32_t microvolts) {
    for (auto& s : readings.signalRing) s = microvolts;
  }
  void Refresh() { refresh.RefreshStatus(zero, polarity, panes); }

  LiveReadings readings;
  SampledReadings sampled;
  CKIVDoc doc;
  StatusRefresh refresh{readings, sampled, doc};
  Panes panes;
  std::int32_t zero = 0;
  std::int32_t polarity = 1;
};
}  // namespace

TEST_F(Status, VoltageSwitchesToMillivoltsAtAThousandMicrovolts) {
  EXPECT_EQ(VoltagePaneText(999), "电压：999uv");
  EXPECT_EQ(VoltagePaneText(-999), "电压：-999uv");
  EXPECT_EQ(VoltagePaneText(-1000), "电压：-1.000mv");
  EXPECT_EQ(VoltagePaneText(1000), "电压：1.000mv");
  EXPECT_EQ(VoltagePaneText(12345), "电压：12.345mv");
}

TEST_F(Status, OneSampleATickAfterZeroAndPolarity) {
  SetSignal(1500);
  readings.bedTemp = 25.5f;
  zero = 500;
  polarity = -1;
  Refresh();
  ASSERT_EQ(doc.m_voltage.size(), 1u);
  // The zero comes off before the sign flips: (1500 - 500) * -1 = -1000. Flipping first would give
  // -2000.
  EXPECT_EQ(doc.m_voltage[0], -1000);
  EXPECT_FLOAT_EQ(doc.m_temperature[0], 25.5f);
  EXPECT_EQ(panes.text_[1], "电压：-1.000mv");
  EXPECT_EQ(panes.text_[2], "床层温度：25.5℃");
  Refresh();
  EXPECT_EQ(doc.m_voltage.size(), 2u);
}

TEST_F(Status, NoSampleWhileTheFurnaceThermocoupleAlarmIsSet) {
  readings.alarm[0] = 1;
  Refresh();
  EXPECT_TRUE(doc.m_voltage.empty());
  EXPECT_TRUE(doc.m_temperature.empty());
  EXPECT_EQ(panes.text_[1], "电压：已停止");
  EXPECT_EQ(panes.text_[2], "床层温度：热电偶故障");
}

TEST_F(Status, FlowPanesShowGasLabelsAndUnusedChannels) {
  doc.m_panelGas[0].gasName = "[N2]";
  readings.flow[0] = 30.04f;
  // A negative flow marks the channel as unused, so its pane shows a word instead of a number.
  readings.flow[1] = -1.0f;
  readings.flow[2] = 12.5f;
  Refresh();
  EXPECT_EQ(panes.text_[3], "MFC-1[N2]流量：30.0ml");
  EXPECT_EQ(panes.text_[4], "MFC-2流量：未启用");
  EXPECT_EQ(panes.text_[5], "MFC-3流量：12.5ml");
  EXPECT_FLOAT_EQ(sampled.flow[0], 30.04f);
  EXPECT_FLOAT_EQ(sampled.flow[2], 12.5f);
}

TEST_F(Status, ASmallRepeatedFlowReadsZeroFromTheSixteenthTick) {
  // Twenty ticks straddle the switch: ticks 1 to 15 show 0.3, ticks 16 to 20 show 0.0.
  for (int tick = 1; tick <= 20; ++tick) {
    readings.flow[0] = 0.3f;  // the instrument repeats its reading every tick
    Refresh();
    EXPECT_EQ(panes.text_[3], tick <= 15 ? "MFC-1流量：0.3ml" : "MFC-1流量：0.0ml") << tick;
  }
  // The hold is the main thread's own: the shared reading stays as received.
  EXPECT_FLOAT_EQ(readings.flow[0], 0.3f);
  EXPECT_FLOAT_EQ(sampled.flow[0], 0.0f);

  readings.flow[0] = 5.0f;  // a real flow leaves the hold alone ...
  Refresh();
  EXPECT_EQ(panes.text_[3], "MFC-1流量：5.0ml");
  readings.flow[0] = 0.3f;  // ... so the same small reading is 0 at once
  Refresh();
  EXPECT_EQ(panes.text_[3], "MFC-1流量：0.0ml");

  readings.flow[0] = 0.4f;  // a different small reading starts over
  Refresh();
  EXPECT_EQ(panes.text_[3], "MFC-1流量：0.4ml");
}
