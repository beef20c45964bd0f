/*
 * Checks that FlowOk allows 1.5 either way for setpoints up to 30 and 5 % from 31 on, so 31
 * accepts 29.45 but not 29.4. A setpoint of -1 passes whatever is read.
 */
#include "FlowCheck.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "SampledReadings.h"

TEST(FlowCheck, AbsoluteBelow31AndRelativeFromThereOn) {
  struct Case {
    int setpoint;
    float actual;
    bool ok;
  };
  const Case cases[] = {
      {30, 28.5f, true},  {30, 31.5f, true},   {30, 28.4f, false},  {30, 31.6f, false},
      {100, 95.0f, true}, {100, 105.0f, true}, {100, 94.9f, false}, {100, 105.1f, false},
      {31, 29.45f, true}, {31, 29.4f, false},  {-1, 500.0f, true},  {-1, -1.0f, true},
  };
  for (const Case& c : cases) {
    CKIVDoc doc;
    SampledReadings sampled;
    // Index 1 is channel 2 in the call below.
    doc.m_panelGas[1].flow = c.setpoint;
    sampled.flow[1] = c.actual;
    EXPECT_EQ(FlowOk(doc, sampled, 2), c.ok) << c.setpoint << " " << c.actual;
  }
}
