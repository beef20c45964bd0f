/*
 * Checks how one zoom action changes the grid step of the signal and time axes. The functions are
 * pure, from old step to new, so tables of pairs cover the single steps and a long walk covers
 * their chaining. The size of a change depends on the range the step lies in, and results are held
 * within limits.
 */
#include "ChartZoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct StepCase {
  float from;
  float to;
};

void ExpectSteps(float (*zoom)(float), const std::vector<StepCase>& cases, const char* name) {
  for (const StepCase& c : cases) EXPECT_FLOAT_EQ(zoom(c.from), c.to) << name << " from " << c.from;
}
}  // namespace

TEST(ChartZoom, SignalStepFollowsTheZoomTable) {
  // Above 10 the step shrinks by 5, from there down by 0.5. 1.2 would fall to 0.7 and is held at
  // 1.
  ExpectSteps(SignalStepZoomedIn,
              {{10, 9.5f},
               {15, 10},
               {10.5f, 5.5f},
               {1.5f, 1},
               {1.2f, 1},
               {1, 1},
               // Below 1 mV only the value dialog sets a step; zooming in
               // must not make it coarser.
               {0.5f, 0.5f}},
              "in");
  ExpectSteps(SignalStepZoomedOut,
              {{10, 15},
               {9.5f, 10},
               {1, 1.5f},
               {0.5f, 0.55f},
               {0.1f, 0.15f},
               {0.05f, 0.06f},
               {98, 100},
               {100, 100}},
              "out");
}

TEST(ChartZoom, TimeStepFollowsTheZoomTable) {
  ExpectSteps(
      TimeStepZoomedOut,
      {{300, 330}, {600, 660}, {59, 64}, {60, 90}, {5, 10}, {4, 5}, {3590, 3600}, {3600, 3600}},
      "out");
  // A boundary belongs to the finer row when zooming in and to the coarser one when zooming out:
  // 60 goes to 55 here but to 90 above.
  ExpectSteps(TimeStepZoomedIn,
              {{300, 270}, {660, 600}, {600, 570}, {61, 31}, {60, 55}, {6, 1}, {5, 4}, {1, 1}},
              "in");
}

TEST(ChartZoom, RepeatedZoomingWalksTheRowsAndStopsAtTheLimits) {
  // From 0.01 mV outwards the step passes 0.1, 1 and 10 exactly, so each
  // row of the table is entered where it begins.
  std::vector<float> seen;
  float signal = 0.01f;
  for (int i = 0; i < 200; ++i) seen.push_back(signal = SignalStepZoomedOut(signal));
  // std::find compares exactly, so rounding errors that pile up over the additions would fail
  // here.
  for (float edge : {0.1f, 1.0f, 10.0f, 100.0f}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), edge), seen.end()) << edge;
  }
  EXPECT_FLOAT_EQ(signal, 100);
  for (int i = 0; i < 200; ++i) signal = SignalStepZoomedIn(signal);
  // Zooming in ends at 1, not at the 0.01 the walk began with.
  EXPECT_FLOAT_EQ(signal, 1);

  float time = 1;
  for (int i = 0; i < 200; ++i) time = TimeStepZoomedOut(time);
  EXPECT_FLOAT_EQ(time, 3600);
  for (int i = 0; i < 200; ++i) time = TimeStepZoomedIn(time);
  EXPECT_FLOAT_EQ(time, 1);
}

TEST(ChartZoom, DoublingAndHalvingKeepTheLimits) {
  EXPECT_FLOAT_EQ(SignalStepDoubled(60), 100);
  EXPECT_FLOAT_EQ(TimeStepDoubled(2000), 3600);
  EXPECT_FLOAT_EQ(SignalStepHalved(1.5f), 1);
  EXPECT_FLOAT_EQ(SignalStepHalved(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(TimeStepHalved(1), 1);
}
