#include "RunChecks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "CKIVDoc.h"
#include "FlowCheck.h"
#include "FlowModel.h"
#include "FurnaceModel.h"
#include "HeatProgram.h"
#include "HeatingMonitor.h"
#include "SampledReadings.h"
#include "Sequencer.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr double kSecondsPerMinute = 60.0;
// The furnace cools no faster than when lowered (time constant, s).
constexpr double kFastestCoolingS = 600.0;

QString HeatingWaitText(int below) {
  return QStringLiteral(
             "the program starts once the furnace is below %1 °C, and it cools no lower than "
             "the room's %2 °C")
      .arg(below)
      .arg(kivsim::kRoomC);
}

QString FlowWaitText(int channel, int flow) {
  return QStringLiteral(
             "MFC-%1 is set to %2 ml/min, more than its controller delivers (%3 ml/min), so the "
             "flows never settle")
      .arg(channel)
      .arg(flow)
      .arg(kivsim::kFactoryFullScaleMlMin);
}

// A channel's flow as the instrument delivers it, tested as the runner tests it.
std::optional<QString> FlowThatNeverSettles(const CKIVDoc& doc, const GasPathStep& step) {
  CKIVDoc tested;
  tested.m_panelGas = step.gas;
  SampledReadings delivered;
  const int channels = std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
  for (int c = 0; c < channels; ++c) {
    const std::int32_t flow = step.gas[static_cast<std::size_t>(c)].flow;
    delivered.flow[static_cast<std::size_t>(c)] =
        static_cast<float>(std::clamp<double>(flow, 0.0, kivsim::kFactoryFullScaleMlMin));
    if (!FlowOk(tested, delivered, c + 1)) return FlowWaitText(c + 1, flow);
  }
  return std::nullopt;
}

std::optional<QString> HeatingThatNeverStarts(const HeatStepRecord& step) {
  if (ClampSegmentCount(step.segmentCount) == 0) return std::nullopt;
  const int below = step.temperature[0] - kHeatStartBelow;
  if (below >= kivsim::kRoomC) return std::nullopt;
  return HeatingWaitText(below);
}

// Seconds to cool from `from` to `to` at the fastest.
double CoolingSeconds(double from, double to) {
  const double room = kivsim::kRoomC;
  if (from <= to || to <= room) return 0.0;
  return kFastestCoolingS * std::log((from - room) / (to - room));
}

// Walks the run's steps in the order they are taken, with the least time
// each one takes and the furnace's temperature as far as it is known.
class RunWalk {
 public:
  explicit RunWalk(const CKIVDoc& doc) : m_doc(doc) {}

  // Calls visit(position, type, seconds) for every step taken, then (0, Loop
  // type, seconds) for the end; stops when visit returns false.
  void Walk(const std::function<bool(int, UaeStepType, double)>& visit) {
    const auto& program = m_doc.m_uaeProgram;
    const int size = static_cast<int>(program.size());
    const int loopAt = LoopPosition();
    // The loop runs the steps up to it once and then count times again.
    const int passes = loopAt < 0 ? 1 : 1 + std::max(0, LoopCount(loopAt));
    for (int pass = 0; pass < passes; ++pass)
      for (int i = 0; i <= (loopAt < 0 ? size - 1 : loopAt); ++i)
        if (!VisitStep(i, visit)) return;
    for (int i = loopAt + 1; loopAt >= 0 && i < size; ++i)
      if (!VisitStep(i, visit)) return;
    const double end = Cooling(kRunEndMaxTemp) + 2.0;
    visit(0, UaeStepType::Loop, end);
  }

 private:
  int LoopPosition() const {
    for (std::size_t i = 0; i < m_doc.m_uaeProgram.size(); ++i)
      if (const auto ref = ReadStepCode(m_doc.m_uaeProgram[i]);
          ref && ref->type == UaeStepType::Loop)
        return static_cast<int>(i);
    return -1;
  }
  int LoopCount(int position) const {
    const auto ref = ReadStepCode(m_doc.m_uaeProgram[static_cast<std::size_t>(position)]);
    const std::int32_t* count = UaeStepRecordAt<UaeStepType::Loop>(m_doc, ref->recordIndex);
    return count ? *count : 1;
  }

  bool VisitStep(int i, const std::function<bool(int, UaeStepType, double)>& visit);

  template <UaeStepType T>
  double Least(const UaeRecord<T>& record);

  // What is left of cooling to `to` once the steps since the last program
  // have passed.
  double Cooling(double to) const {
    if (!m_furnaceC) return 0.0;
    return std::max(0.0, CoolingSeconds(*m_furnaceC, to) - m_sinceProgramS);
  }

  const CKIVDoc& m_doc;
  std::optional<double> m_furnaceC = kivsim::kRoomC;  // a fresh instrument stands at room
  double m_sinceProgramS = 0.0;                       // the furnace has cooled meanwhile
};

// Applied, then every channel tested good kFlowSettleTicks + 1 times.
template <>
double RunWalk::Least<UaeStepType::GasPath>(const GasPathStep&) {
  return 1.0 + kFlowSettleTicks + 1;
}

// Positioned, started once cool enough, then waited for as its condition says.
template <>
double RunWalk::Least<UaeStepType::Heating>(const HeatStepRecord& step) {
  HeatSegments program = SegmentsOf(step);
  if (program.count == 0) return 2.0;
  const double below = program.temp[0] - kHeatStartBelow;
  const double cooling = Cooling(below);
  const double start = m_furnaceC ? std::min(*m_furnaceC, below) : below;
  const int last = program.count - 1;
  double wait = 0.0;
  if (step.nextStep == kNextAfterPeakTemp) {
    program.hold[static_cast<std::size_t>(last)] = 0;
    const double rate = std::max(program.rate[static_cast<std::size_t>(last)], kHeatRateMin);
    wait = std::max(0.0, static_cast<double>(ProgramSeconds(program, static_cast<float>(start))) -
                             kHeatReachedMargin * kSecondsPerMinute / rate);
  } else if (step.nextStep == kNextAfterHeatEnd) {
    wait = static_cast<double>(ProgramSeconds(program, static_cast<float>(start)));
  }
  // Once the program runs on behind the run, the furnace is no longer known.
  m_furnaceC = step.nextStep == kNextAfterHeatStart
                   ? std::nullopt
                   : std::optional<double>(program.temp[static_cast<std::size_t>(last)]);
  m_sinceProgramS = 0.0;
  return 3.0 + cooling + wait;
}

template <>
double RunWalk::Least<UaeStepType::Wait>(const std::int32_t& minutes) {
  return std::max<double>(minutes, 0) * kTicksPerMinute + 1;
}

template <>
double RunWalk::Least<UaeStepType::Zeroing>(const ZeroStepRecord& step) {
  const double perZeroing = kZeroEveryTicks + 1;
  if (step.criterion == kZeroByBand) return kStableBandTicks + 1;
  return std::max(step.count, 1) * perZeroing;
}

template <>
double RunWalk::Least<UaeStepType::Pulse>(const PulseStepRecord& step) {
  const double perPulse = kPulseLoadTicks + 1 + std::max(step.interval, 0) * kTicksPerMinute + 1.0;
  return std::max(step.count, 1) * perPulse;
}

template <>
double RunWalk::Least<UaeStepType::Loop>(const std::int32_t&) {
  return 0.0;
}

bool RunWalk::VisitStep(int i, const std::function<bool(int, UaeStepType, double)>& visit) {
  const auto ref = ReadStepCode(m_doc.m_uaeProgram[static_cast<std::size_t>(i)]);
  if (!ref) return visit(i + 1, UaeStepType::GasPath, 1.0);
  // The tick that takes the step comes first.
  const double seconds = 1.0 + VisitUaeStepType(ref->type, [&]<UaeStepType T>() {
                           const UaeRecord<T>* record = UaeStepRecordAt<T>(m_doc, ref->recordIndex);
                           return record ? Least<T>(*record) : 0.0;
                         });
  if (ref->type != UaeStepType::Heating) m_sinceProgramS += seconds;
  return visit(i + 1, ref->type, seconds);
}

}  // namespace

std::optional<StepProblem> StepThatCannotEnd(const CKIVDoc& doc) {
  for (std::size_t i = 0; i < doc.m_uaeProgram.size(); ++i) {
    const auto ref = ReadStepCode(doc.m_uaeProgram[i]);
    if (!ref) continue;
    std::optional<QString> why;
    if (ref->type == UaeStepType::GasPath) {
      if (const GasPathStep* step = UaeStepRecordAt<UaeStepType::GasPath>(doc, ref->recordIndex))
        why = FlowThatNeverSettles(doc, *step);
    } else if (ref->type == UaeStepType::Heating) {
      if (const HeatStepRecord* step = UaeStepRecordAt<UaeStepType::Heating>(doc, ref->recordIndex))
        why = HeatingThatNeverStarts(*step);
    }
    if (why) return StepProblem{static_cast<int>(i) + 1, ref->type, *why};
  }
  return std::nullopt;
}

double LeastRunSeconds(const CKIVDoc& doc) {
  double total = 0.0;
  RunWalk(doc).Walk([&](int, UaeStepType, double seconds) {
    total += seconds;
    return true;
  });
  return total;
}

std::optional<StepProblem> StepPastTimeLimit(const CKIVDoc& doc, double limitSeconds) {
  double total = 0.0;
  std::optional<StepProblem> past;
  RunWalk(doc).Walk([&](int step, UaeStepType type, double seconds) {
    total += seconds;
    if (total <= limitSeconds) return true;
    past = StepProblem{step, type,
                       QStringLiteral("the run takes at least %1 h of instrument time by its end")
                           .arg(LeastRunSeconds(doc) / 3600.0, 0, 'f', 1)};
    return false;
  });
  return past;
}
