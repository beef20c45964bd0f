#pragma once
// The procedures that the step machines' steps share, one tick (one second)
// per call: flow settling after a change of gases, the baseline zeroing loop
// and pulse injection through a six-port valve. Each reports whether it has
// ended and clears its own counters then. Frames go out in order, each
// followed by its 100 ms pause; boxes are shown after the tick.
//
// Main thread only.

#include <QString>
#include <cstdint>

#include "StepContext.h"
#include "StepRecords.h"
#include "TimerIds.h"

// A channel counts as steady after this many good tests that follow a first
// good one, and is warned about after as many bad ones.
inline constexpr std::int32_t kFlowSettleTicks = 60;
// One zeroing every 181 ticks of a zeroing loop.
inline constexpr std::int32_t kZeroEveryTicks = 180;
// The baseline is steady once it has stayed in its band for 181 ticks ...
inline constexpr std::int32_t kStableBandTicks = 180;
// ... or at the latest with this zeroing.
inline constexpr std::int32_t kMaxBandZeroings = 30;
// A pulse's valve stays this long plus one tick in its load position.
inline constexpr std::int32_t kPulseLoadTicks = 60;
inline constexpr std::int32_t kTicksPerMinute = 60'000 / kStepTickMs;

// "通道%d流量异常，请检查！" for flow channel 1..3.
QString FlowWarningText(int channel);

// One tick of flow settling: tests each channel of the instrument whose run of
// results lies within -60..60; true once every channel has 61 good tests in
// a row (the runs then start again from 0). A channel's 61st bad test in a
// row shows the flow warning; its count stays at -61, so it is not tested,
// until the box has been closed.
bool SettleFlows(StepContext& context);

// One tick of the baseline zeroing loop of a zeroing step: a zeroing on every
// 181st tick; settled after `count` zeroings (count criterion), or once the
// signal has stayed within `band` µV of the zero reference for more than 180
// ticks or with the 30th zeroing (band criterion).
bool SettleBaseline(StepContext& context, const ZeroStepRecord& step);

// Who injects the pulses: the six-port pulse loop (six-port valve 1) or a
// pulse step of a user-programmed run (six-port valve 0).
enum class PulseForm { SixPortLoop, PulseStep };
int PulseValve(PulseForm form);

// One tick of pulse injection: 61 ticks in the load position, then a zeroing
// and the switch to inject; interval × 60 + 1 ticks later back to load. True
// when the valve has come back from the count-th injection.
bool PulseTick(StepContext& context, PulseForm form, std::int32_t count, std::int32_t interval);
