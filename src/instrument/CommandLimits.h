#pragma once
// The one table of limits for every value that leads to a command or that
// the chemistry needs, and the checks built on it: the dialogs refuse what
// lies outside, templates are checked record by record when they are opened
// and again before the runner applies a step, and every outgoing frame can be
// checked on its way to the link. One set of numbers serves all three, so a
// value a dialog accepts is never refused later, and the reverse.
//
// Texts are the program's own, UTF-8 in the table and shown in the user's
// language. Main thread for the QString checks; FrameOutsideLimits keeps no
// state and may run anywhere (translating is thread-safe).

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FrameSink.h"
#include "GasPathStep.h"
#include "InstrumentFigures.h"
#include "StepRecords.h"

class CKIVDoc;
struct UaeStepRef;

enum class LimitId : int {
  HeatTemp,          // ℃, target of a heating segment
  HeatRate,          // ℃/min
  HeatHold,          // min
  HeatSegment,       // segment number of HeatSegment, from 1
  HeatSegmentCount,  // segments of a heating step
  NextStep,          // next-step condition of a heating step (list position)
  FurnacePosition,   // furnace of a heating step (list position)
  ZoneTemp,          // ℃, constant-temperature zones
  ColdTrapTemp,      // ℃, the (negative) setpoint of the low-temperature control
  Flow,              // ml/min, setpoint of a flow channel
  FlowRange,         // ml/min, full scale of a flow channel
  GasShare,          // percent of one gas of a mixture
  GasCode,           // instrument gas code
  FlowChannel,       // MFC-1..MFC-3
  SwitchState,       // outputs, six-port valves, detector, zone flags: off or on
  BridgeVoltage,     // V
  Overshoot,         // overshoot suppression of programmed heating
  PulseCount,
  PulseInterval,  // min
  WaitTime,       // min
  ZeroCriterion,  // count or band
  ZeroCount,      // zeroings (the zeroing dialog asks for at least 3)
  ZeroBand,       // µV (the zeroing dialog asks for at least 6)
  LoopCount,
  SampleMass,  // g
  LoopVolume,  // ml, the quantitative loop
  Count
};

struct CommandLimit {
  LimitId id;
  std::string_view name;  // the dialog's field name, source text of context CommandLimits
  double min;
  double max;
  std::string_view unit;     // may be empty
  bool minExcluded = false;  // the value must lie above min, not at it
};

inline constexpr std::array<CommandLimit, static_cast<std::size_t>(LimitId::Count)> kCommandLimits{{
    {LimitId::HeatTemp, QT_TRANSLATE_NOOP("CommandLimits", "温度"), 0, kFurnaceMaxTemperature, "℃"},
    {LimitId::HeatRate, QT_TRANSLATE_NOOP("CommandLimits", "升温速率"), 1, 30, "℃/min"},
    {LimitId::HeatHold, QT_TRANSLATE_NOOP("CommandLimits", "恒温时间"), 0, 9999, "min"},
    {LimitId::HeatSegment, QT_TRANSLATE_NOOP("CommandLimits", "升温段"), 1, kMaxHeatSegments, ""},
    {LimitId::HeatSegmentCount, QT_TRANSLATE_NOOP("CommandLimits", "升温段数"), 1, kMaxHeatSegments,
     ""},
    {LimitId::NextStep, QT_TRANSLATE_NOOP("CommandLimits", "进行下一步的时间"), kNextAfterHeatStart,
     kNextAfterHeatEnd, ""},
    {LimitId::FurnacePosition, QT_TRANSLATE_NOOP("CommandLimits", "电炉"), kFurnacePosition1,
     kFurnacePosition2, ""},
    {LimitId::ZoneTemp, QT_TRANSLATE_NOOP("CommandLimits", "温度"), 50, 200, "℃"},
    {LimitId::ColdTrapTemp, QT_TRANSLATE_NOOP("CommandLimits", "温度"), -160, 0, "℃"},
    {LimitId::Flow, QT_TRANSLATE_NOOP("CommandLimits", "流量"), 0, kMaxFlowRange, "ml/min"},
    {LimitId::FlowRange, QT_TRANSLATE_NOOP("CommandLimits", "量程"), 1, kMaxFlowRange, "ml/min"},
    {LimitId::GasShare, QT_TRANSLATE_NOOP("CommandLimits", "比例"), 0, kFullShare, "%"},
    {LimitId::GasCode, QT_TRANSLATE_NOOP("CommandLimits", "气体代码"), 1, kGasCodeCount, ""},
    {LimitId::FlowChannel, QT_TRANSLATE_NOOP("CommandLimits", "通道"), 1, kGasChannelCount, ""},
    {LimitId::SwitchState, QT_TRANSLATE_NOOP("CommandLimits", "开关"), 0, 1, ""},
    {LimitId::BridgeVoltage, QT_TRANSLATE_NOOP("CommandLimits", "桥压"), 0, 14, "V"},
    {LimitId::Overshoot, QT_TRANSLATE_NOOP("CommandLimits", "数值"), 1, 10, ""},
    {LimitId::PulseCount, QT_TRANSLATE_NOOP("CommandLimits", "次数"), 1, 100, ""},
    {LimitId::PulseInterval, QT_TRANSLATE_NOOP("CommandLimits", "等待时间"), 1, 60, "min"},
    {LimitId::WaitTime, QT_TRANSLATE_NOOP("CommandLimits", "等待时间"), 1, 9999, "min"},
    {LimitId::ZeroCriterion, QT_TRANSLATE_NOOP("CommandLimits", "基线调稳标准"), kZeroByCount,
     kZeroByBand, ""},
    {LimitId::ZeroCount, QT_TRANSLATE_NOOP("CommandLimits", "调零次数"), 1, 100, ""},
    {LimitId::ZeroBand, QT_TRANSLATE_NOOP("CommandLimits", "电压变动范围"), 1, 10000, "µV"},
    {LimitId::LoopCount, QT_TRANSLATE_NOOP("CommandLimits", "循环次数"), 1, 999, ""},
    {LimitId::SampleMass, QT_TRANSLATE_NOOP("CommandLimits", "样品质量"), 0, 100, "g", true},
    {LimitId::LoopVolume, QT_TRANSLATE_NOOP("CommandLimits", "体积"), 0, 10, "ml", true},
}};

// Each entry stands at the place of its id.
constexpr bool LimitsInIdOrder() {
  for (std::size_t i = 0; i < kCommandLimits.size(); ++i)
    if (static_cast<std::size_t>(kCommandLimits[i].id) != i) return false;
  return true;
}
static_assert(LimitsInIdOrder());

constexpr const CommandLimit& LimitOf(LimitId id) {
  return kCommandLimits[static_cast<std::size_t>(id)];
}
// The bounds of a whole-number limit, for the dialogs' labels and checks.
constexpr int LimitMin(LimitId id) {
  return static_cast<int>(LimitOf(id).min);
}
constexpr int LimitMax(LimitId id) {
  return static_cast<int>(LimitOf(id).max);
}

bool WithinLimit(LimitId id, double value);
QString LimitName(LimitId id);
// "min-max" of a whole-number limit, as the dialogs' range labels show it.
QString LimitBoundsText(LimitId id);
// The dialogs' refusal: "<field> 无效！", in the user's language.
QString InvalidText(LimitId id);
// Empty when value lies within the limit, otherwise what is wrong with it,
// e.g. "温度 5000 ℃ 超出范围 0～1200 ℃".
QString CheckLimit(LimitId id, double value);

// The name of zone 0..3 as the zone dialog lists it ("TCD恒温" ...).
QString ZoneName(int zone);

// Each step record's first value outside the limits, or an empty text. Only
// what the record commands counts: a channel not in use (flow -1) or one
// switched off (flow 0) carries no gases, nor does a gas with no share; a
// zone that is off carries no temperature,
// a zeroing step only the value of its criterion.
QString HeatStepOutsideLimits(const HeatStepRecord& step);
QString GasStepOutsideLimits(const GasPathStep& step);
QString WaitStepOutsideLimits(std::int32_t minutes);
QString ZeroStepOutsideLimits(const ZeroStepRecord& step);
QString PulseStepOutsideLimits(const PulseStepRecord& step);
QString LoopStepOutsideLimits(std::int32_t count);

// The step of a program that the runner is about to apply, named as the
// editor lists it ("程序升温1：第1段 温度 ..."); empty when within the
// limits or when the code names no record.
QString UaeStepOutsideLimits(const CKIVDoc& doc, const UaeStepRef& step);
// The first record of the document's program outside the limits, in the
// template's order of types, named the same way; empty when all are within.
QString UaeProgramOutsideLimits(const CKIVDoc& doc);

// Why a command frame carries a value outside the limits; nullopt when it is within
// them or is not a command with values (polls, hello/bye, spectrometer messages).
std::optional<std::string> FrameOutsideLimits(Peer to, std::span<const std::uint8_t> frame);
