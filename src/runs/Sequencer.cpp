/*
 * Advances flow settling, baseline zeroing and valve pulses by one tick per call. Progress between
 * calls is kept in the shared RunCounters and, for pulses, also in the document's valve state,
 * which tells loading from injecting. SettleBaseline and PulseTick both count in tickCount, so one
 * must end and clear it before the other starts.
 */
#include "Sequencer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "FrameHooks.h"
#include "RunCounters.h"
#include "SampledReadings.h"

namespace {
constexpr int kSixPortLoopValve = 1;
constexpr int kPulseStepValve = 0;

int FlowChannels(const CKIVDoc& doc) {
  // The result bounds the indexing of the per-channel counters, hence the clamp.
  return std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
}

// One test of a channel: a run of good results counts up, a run of bad ones
// down, and a change of result starts the run again at 0.
void CountFlowTest(RunCounters& run, int index, bool good) {
  std::int32_t& ticks = run.m_flowTicks[index];
  std::uint8_t& wasGood = run.m_flowGood[index];
  // A channel at -5 that tests good goes to 0, not -4, and then needs 61 more good tests to pass
  // 60.
  if (good == (wasGood == 1)) {
    ticks += good ? 1 : -1;
  } else {
    ticks = 0;
    wasGood = good ? 1 : 0;
  }
}

void WarnAboutFlow(StepContext& context, int index) {
  RunCounters& run = context.run;
  context.frame.ShowLater(NoticeTitle(), FlowWarningText(index + 1), PromptIcon::Information,
                          PromptButtons::Ok,
                          [&run, index](PromptAnswer) { run.m_flowTicks[index] = 0; });
}

// The valve goes over through the one writer of the gas path, which sends
// its frame and pauses; the slot that follows the valve goes with it.
void SwitchValve(StepContext& context, int valve, std::uint8_t inject) {
  // Starting from the commanded state leaves the rest of the gas path as it was.
  GasPathStep next = CommandedGasPath(context.doc);
  next.sixPort[valve] = inject;
  ApplyGasPathStep(context.doc, next, context.commands, context.pause);
}
}  // namespace

QString FlowWarningText(int channel) {
  return QCoreApplication::translate("Sequencer", "通道%1流量异常，请检查！").arg(channel);
}

bool SettleFlows(StepContext& context) {
  RunCounters& run = context.run;
  const int channels = FlowChannels(context.doc);
  for (int c = 0; c < channels; ++c) {
    // A steady channel holds at 61 while the others catch up; one at -61 is skipped too, so its
    // warning is not repeated every tick.
    if (std::abs(run.m_flowTicks[c]) > kFlowSettleTicks) continue;
    CountFlowTest(run, c, context.frame.FlowOk(c + 1));
    if (run.m_flowTicks[c] < -kFlowSettleTicks) WarnAboutFlow(context, c);
  }
  const auto first = run.m_flowTicks.begin();
  // With no channels this is true at once, and the step ends on its first tick.
  if (!std::all_of(first, first + channels, [](std::int32_t t) { return t > kFlowSettleTicks; }))
    return false;
  std::fill(first, first + channels, 0);
  return true;
}

bool SettleBaseline(StepContext& context, const ZeroStepRecord& step) {
  RunCounters& run = context.run;
  if (++run.tickCount > kZeroEveryTicks) {
    run.tickCount = 0;
    context.frame.Zero();
    ++run.zeroings;
  }
  bool settled = false;
  if (step.criterion == kZeroByBand) {
    ++run.stableTicks;
    const std::int64_t drift =
        std::int64_t{context.sampled.signalMean} - context.frame.ZeroOffset();
    // A single tick outside the band discards the whole steady stretch.
    if (std::llabs(drift) > step.band) run.stableTicks = 0;
    settled = run.stableTicks > kStableBandTicks || run.zeroings >= kMaxBandZeroings;
  } else {
    // A count of 2 settles on tick 362; a count of 0 settles on the first tick.
    settled = run.zeroings >= step.count;
  }
  if (settled) {
    run.tickCount = 0;
    run.zeroings = 0;
    run.stableTicks = 0;
  }
  return settled;
}

int PulseValve(PulseForm form) {
  return form == PulseForm::SixPortLoop ? kSixPortLoopValve : kPulseStepValve;
}

bool PulseTick(StepContext& context, PulseForm form, std::int32_t count, std::int32_t interval) {
  RunCounters& run = context.run;
  const int valve = PulseValve(form);
  ++run.tickCount;
  if (context.doc.m_sixPortOn[valve] == 0) {
    if (run.tickCount > kPulseLoadTicks) {
      // Zeroed before the valve turns, so the reference comes from the signal ahead of the pulse.
      context.frame.Zero();
      SwitchValve(context, valve, 1);
      ++run.pulsesDone;
      run.tickCount = 0;
    }
    return false;
  }
  if (std::int64_t{run.tickCount} <= std::int64_t{interval} * kTicksPerMinute) return false;
  SwitchValve(context, valve, 0);
  run.tickCount = 0;
  // Tested only after an injection, so even a count of 0 gives one pulse. From the load position,
  // count 2 and interval 1 end on tick 244: twice 61 loading and 61 injecting.
  if (run.pulsesDone < count) return false;
  run.pulsesDone = 0;
  return true;
}
