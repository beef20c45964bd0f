#pragma once
// A live document with every seam the step machines and experiment dialogs
// use, and the step context over them.

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "FixedClock.h"
#include "LiveReadings.h"
#include "RunCounters.h"
#include "SampledReadings.h"
#include "ScriptedPrompts.h"
#include "StepContext.h"
#include "WireRecorder.h"

struct StepSeams {
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FakeFrameHooks frame;
  RunCounters run;
  LiveReadings readings;
  SampledReadings sampled;
  FixedClock clock;
  StepContext context{doc,     commands, wire,  frame, run,     readings,
                      sampled, prompts,  clock, {},    nullptr, {}};
};
