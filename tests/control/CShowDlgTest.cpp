/*
 * Checks that live readings become seventeen labelled texts with one decimal and a unit, and that
 * the readings window shows them. The window refers to the caller's readings, so changed values
 * appear after Refresh.
 */
#include "CShowDlg.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "QStringPrinter.h"
#include "ReadingsText.h"

namespace {

TEST(ReadingsText, FormatsAllSeventeenReadings) {
  LiveReadings r;
  // The values test rounding both ways: 120.04 falls to 120.0, while 99.96 carries up to 100.0.
  r.tcdTemp = 120.04f;
  r.sixPortValveTemp = 99.96f;
  r.steamGenTemp = 150.0f;
  r.internalTemp = 35.5f;
  r.lineTemp = -0.2f;
  r.furnace1Temp = 1200.0f;
  r.furnace2Temp = 25.06f;
  const float pressures[] = {101.3f, 0.0f, 12.34f, 250.0f};
  for (int i = 0; i < 4; ++i) r.pressure[i] = pressures[i];
  const float flows[] = {30.0f, 49.96f, -1.0f, 0.04f};
  // Only four flows are set, so the texts for channels 5 and 6 show the default 0.0.
  for (int i = 0; i < 4; ++i) r.flow[i] = flows[i];

  const char* expected[] = {"TCD温度：120.0℃",     "六通阀温度：100.0℃",  "蒸汽发生器温度：150.0℃",
                            "仪器内部温度：35.5℃", "管路温度：-0.2℃",     "炉体1温度：1200.0℃",
                            "炉体2温度：25.1℃",    "通道1压力：101.3kpa", "通道2压力：0.0kpa",
                            "通道3压力：12.3kpa",  "通道4压力：250.0kpa", "通道1流量：30.0ml",
                            "通道2流量：50.0ml",   "通道3流量：-1.0ml",   "通道4流量：0.0ml",
                            "通道5流量：0.0ml",    "通道6流量：0.0ml"};
  const auto texts = ReadingsTexts(r);
  for (int i = 0; i < kReadingsTextCount; ++i) EXPECT_EQ(texts[i], QString::fromUtf8(expected[i]));
}

TEST(ShowDlg, RefreshShowsTheLatestReadings) {
  LiveReadings r;
  auto* dlg = new CShowDlg(r);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("显示"));
  EXPECT_EQ(dlg->Text(0)->text(), QStringLiteral("TCD温度：0.0℃"));
  r.tcdTemp = 80.0f;
  r.flow[2] = 12.5f;
  dlg->Refresh();
  EXPECT_EQ(dlg->Text(0)->text(), QStringLiteral("TCD温度：80.0℃"));
  // Seven temperatures and four pressures come first, so flow index 2 is text 7 + 4 + 2 = 13.
  EXPECT_EQ(dlg->Text(13)->text(), QStringLiteral("通道3流量：12.5ml"));
  delete dlg;
}

}  // namespace
