/*
 * Checks values against the table of limits at two levels and answers with a readable reason, or
 * nothing when they are within. CheckLimit is the base of both. Program records go through the
 * functions ending in OutsideLimits, which kLimitsStepParts ties to their step types, and finished
 * frames go through FrameOutsideLimits, which decodes the bytes by peer and first letter. Checks
 * stop at the first value outside, and callers add the place (channel, segment, step) in front of
 * the reason on its way up.
 */
#include "CommandLimits.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "CKIVDoc.h"
#include "FlowSetting.h"
#include "UaeProgramEdit.h"

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("CommandLimits", text);
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whole numbers in full (a count of 9999999 must not read 1e+07), others as
// a float field shows them.
QString Number(double value) {
  // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow.
  // Infinity and NaN are kept away from the cast by the first test.
  if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', 6);
}

QString WithUnit(double value, std::string_view unit) {
  const QString number = Number(value);
  return unit.empty() ? number : number + QLatin1Char(' ') + Utf8(unit);
}

// The unit follows the upper bound alone: bounds of 0 and 5 with a unit X give "0～5 X". An
// excluded minimum is named in an added remark.
QString RangeText(const CommandLimit& limit) {
  QString text = Tr(QT_TRANSLATE_NOOP("CommandLimits", "%1～%2"))
                     .arg(Number(limit.min), WithUnit(limit.max, limit.unit));
  if (limit.minExcluded)
    text += Tr(QT_TRANSLATE_NOOP("CommandLimits", "（不含 %1）")).arg(Number(limit.min));
  return text;
}

// "where：what", or just what when there is no place to name.
QString Prefixed(const QString& where, const QString& why) {
  // An empty reason must stay empty, because callers take any text for a refusal.
  if (why.isEmpty() || where.isEmpty()) return why;
  return Tr(QT_TRANSLATE_NOOP("CommandLimits", "%1：%2")).arg(where, why);
}

// A translatable format with one number.
QString Numbered(const char* format, int n) {
  return Tr(format).arg(n);
}

// ---- records

QString SwitchOutside(const QString& what, std::uint8_t state) {
  const QString why = CheckLimit(LimitId::SwitchState, state);
  return why.isEmpty() ? QString() : what + QLatin1Char(' ') + why;
}

QString SwitchesOutside(const GasPathStep& step) {
  for (int n = 0; n < kOutputCount; ++n)
    if (QString why =
            SwitchOutside(Numbered(QT_TRANSLATE_NOOP("CommandLimits", "阀%1"), n), step.outputs[n]);
        !why.isEmpty())
      return why;
  for (int v = 0; v < kSixPortValveCount; ++v)
    if (QString why = SwitchOutside(Numbered(QT_TRANSLATE_NOOP("CommandLimits", "六通阀%1"), v),
                                    step.sixPort[v]);
        !why.isEmpty())
      return why;
  return SwitchOutside(Tr(QT_TRANSLATE_NOOP("CommandLimits", "检测器")), step.detector);
}

QString ZonesOutside(const GasPathStep& step) {
  for (int z = 0; z < kZoneCount; ++z) {
    if (QString why = SwitchOutside(ZoneName(z), step.zoneOn[z]); !why.isEmpty()) return why;
    // The temperature of a zone that is not on is not checked, since switching it off sends no
    // setpoint.
    if (step.zoneOn[z] != 1) continue;
    if (QString why = CheckLimit(LimitId::ZoneTemp, step.zoneTemp[z]); !why.isEmpty())
      return ZoneName(z) + QLatin1Char(' ') + why;
  }
  return {};
}

// A channel with a flow above 0 sends its gases and shares as they stand.
QString GasEntryOutside(const GasEntry& entry) {
  // The unset value is negative and must be let through before the flow is checked. A flow of 0
  // leaves before the shares and gas codes, which are not used then.
  if (entry.flow == kFlowNotSet) return {};
  if (QString why = CheckLimit(LimitId::Flow, entry.flow); !why.isEmpty()) return why;
  if (entry.flow == 0) return {};
  for (std::int32_t share : {entry.ratioA, entry.ratioB})
    if (QString why = CheckLimit(LimitId::GasShare, share); !why.isEmpty()) return why;
  // The shares are checked one by one first and then as a pair.
  if (!GasRatioValid(entry.ratioA, entry.ratioB)) return GasRatioError();
  // A gas with no share flows nowhere; its code means nothing.
  for (const auto& [code, share] :
       {std::pair{entry.gasA, entry.ratioA}, std::pair{entry.gasB, entry.ratioB}})
    if (QString why = share > 0 ? CheckLimit(LimitId::GasCode, code) : QString(); !why.isEmpty())
      return why;
  return {};
}

// WaitStepOutsideLimits takes its value by copy, so its address does not fit the outside pointer
// of LimitsStepPart, which takes a reference. This wrapper and LoopOutside bridge that.
QString WaitOutside(const std::int32_t& minutes) {
  return WaitStepOutsideLimits(minutes);
}

QString LoopOutside(const std::int32_t& count) {
  return LoopStepOutsideLimits(count);
}

// The limits' part of each step type: the step's name in a refusal ("%1"
// its number within the type) and the check of its record.
template <UaeStepType T>
struct LimitsStepPart {
  UaeStepType type = T;
  const char* name;
  QString (*outside)(const UaeRecord<T>&);
};

// RecordAtOutside picks an entry by UaeTypeSlot, so the entries must stand in slot order. Wait and
// loop records are both plain int32 values, so their types alone would not reveal a swap of those
// two.
constexpr std::tuple kLimitsStepParts = {
    LimitsStepPart<UaeStepType::GasPath>{.name = QT_TRANSLATE_NOOP("CommandLimits", "气路控制%1"),
                                         .outside = GasStepOutsideLimits},
    LimitsStepPart<UaeStepType::Heating>{.name = QT_TRANSLATE_NOOP("CommandLimits", "程序升温%1"),
                                         .outside = HeatStepOutsideLimits},
    LimitsStepPart<UaeStepType::Wait>{.name = QT_TRANSLATE_NOOP("CommandLimits", "等待时间%1"),
                                      .outside = WaitOutside},
    LimitsStepPart<UaeStepType::Zeroing>{.name = QT_TRANSLATE_NOOP("CommandLimits", "基线调零%1"),
                                         .outside = ZeroStepOutsideLimits},
    LimitsStepPart<UaeStepType::Pulse>{.name = QT_TRANSLATE_NOOP("CommandLimits", "脉冲%1"),
                                       .outside = PulseStepOutsideLimits},
    LimitsStepPart<UaeStepType::Loop>{.name = QT_TRANSLATE_NOOP("CommandLimits", "循环%1"),
                                      .outside = LoopOutside},
};
static_assert(CoversEveryUaeStepType(kLimitsStepParts));

template <UaeStepType T>
QString RecordAtOutside(const CKIVDoc& doc, std::int32_t index) {
  const UaeRecord<T>* record = UaeStepRecordAt<T>(doc, index);
  // An index without a record has no values to check and is not a refusal here.
  if (!record) return {};
  const auto& part = std::get<UaeTypeSlot(T)>(kLimitsStepParts);
  return Prefixed(Numbered(part.name, index + 1), part.outside(*record));
}

// Goes through the whole list of the type, so a record that no code of the program uses can also
// cause a refusal.
template <UaeStepType T>
QString ListOutside(const CKIVDoc& doc) {
  const auto count = static_cast<std::int32_t>(UaeStepList<T>(doc).size());
  for (std::int32_t i = 0; i < count; ++i)
    if (QString why = RecordAtOutside<T>(doc, i); !why.isEmpty()) return why;
  return {};
}

// ---- frames

using Frame = std::span<const std::uint8_t>;

constexpr std::uint8_t kTrailerHigh = 0xFF;
constexpr std::uint8_t kTrailerLow = 0xFC;
constexpr std::uint8_t kControlOn = 0x30;
constexpr std::uint8_t kControlOff = 0x31;

// The high byte comes first: 0x01 0x2C is 300. There is no length check, so callers must have
// tested the frame with Shaped.
int Word(Frame f, std::size_t at) {
  return (f[at] << 8) | f[at + 1];
}

bool Shaped(Frame f, std::size_t length) {
  // The size is compared first, which keeps the two trailer reads inside the frame.
  return f.size() == length && f[length - 2] == kTrailerHigh && f[length - 1] == kTrailerLow;
}

QString Malformed() {
  return Tr(QT_TRANSLATE_NOOP("CommandLimits", "帧格式不对"));
}

// Start and stop share the length of a segment frame. Bytes 2 to 6 must be zero, and byte 7 says
// on or off.
QString HeatControlOutside(Frame f) {
  for (std::size_t i = 2; i < 7; ++i)
    if (f[i] != 0) return Malformed();
  if (f[7] != kControlOn && f[7] != kControlOff) return Malformed();
  return {};
}

QString HeatFrameOutside(Frame f) {
  if (!Shaped(f, 10)) return Prefixed(QStringLiteral("HeatSegment"), Malformed());
  // Byte 1 is the segment number, and 0 there marks a start or stop instead. For example 40 01 01
  // 2C 0A 00 1E 00 FF FC is segment 1 with temperature 300, rate 10 and hold 30.
  if (f[1] == 0) return Prefixed(QStringLiteral("HeatStart/HeatStop"), HeatControlOutside(f));
  const QString where = Numbered(QT_TRANSLATE_NOOP("CommandLimits", "HeatSegment 第%1段"), f[1]);
  for (const auto& [id, value] :
       {std::pair{LimitId::HeatSegment, int{f[1]}}, std::pair{LimitId::HeatTemp, Word(f, 2)},
        std::pair{LimitId::HeatRate, int{f[4]}}, std::pair{LimitId::HeatHold, Word(f, 5)}})
    if (QString why = CheckLimit(id, value); !why.isEmpty()) return Prefixed(where, why);
  return f[7] == 0 ? QString() : Prefixed(where, Malformed());
}

// ZoneSet / ZoneOff and ColdTrapSet / ColdTrapOff: a value and on or off.
QString SetpointFrameOutside(Frame f, const QString& command, LimitId id, int sign) {
  if (!Shaped(f, 6)) return Prefixed(command, Malformed());
  // The value bytes of an off frame are not checked, as nothing is set by them.
  if (f[3] == kControlOff) return {};
  if (f[3] != kControlOn) return Prefixed(command, Malformed());
  // The frame holds an unsigned magnitude, and sign gives it its meaning: with -1, as for the cold
  // trap, a word of 50 is checked as -50.
  return Prefixed(command, CheckLimit(id, sign * Word(f, 1)));
}

QString ByteFrameOutside(Frame f, const QString& command, LimitId id) {
  if (!Shaped(f, 4)) return Prefixed(command, Malformed());
  return Prefixed(command, CheckLimit(id, f[1]));
}

constexpr std::uint8_t kLetterBridgeVoltage = 0x3C;
constexpr std::uint8_t kLetterPurge = 0x3D;
constexpr std::uint8_t kLetterFlowRange = 0x3E;
constexpr std::uint8_t kLetterHeat = 0x40;
constexpr std::uint8_t kLetterFirstZone = 0x41;
constexpr std::uint8_t kLetterLastZone = 0x44;  // also the poll, a single byte
constexpr std::uint8_t kLetterColdTrap = 0x47;
constexpr std::uint8_t kLetterOvershoot = 0x49;
constexpr std::uint8_t kLetterFlow = 0x4A;
constexpr std::uint8_t kChannelBase = 0x10;
constexpr std::uint8_t kPurgeStopBase = 0x20;

QString InstrumentFrameOutside(Frame f) {
  // Reading the first byte needs a frame that is not empty, which FrameOutsideLimits has made sure
  // of.
  const std::uint8_t letter = f[0];
  if (letter == kLetterHeat) return HeatFrameOutside(f);
  if (letter >= kLetterFirstZone && letter <= kLetterLastZone) {
    if (f.size() == 1) return {};  // the poll
    // The distance from the first zone letter is the zone's index: 0x43 gives zone 2.
    const QString command = QStringLiteral("ZoneSet ") + ZoneName(letter - kLetterFirstZone);
    return SetpointFrameOutside(f, command, LimitId::ZoneTemp, 1);
  }
  if (letter == kLetterColdTrap)
    return SetpointFrameOutside(f, QStringLiteral("ColdTrapSet"), LimitId::ColdTrapTemp, -1);
  if (letter == kLetterOvershoot)
    return ByteFrameOutside(f, QStringLiteral("SetOvershootSuppression"), LimitId::Overshoot);
  if (letter == kLetterBridgeVoltage)
    return ByteFrameOutside(f, QStringLiteral("SetBridgeVoltage"), LimitId::BridgeVoltage);
  return {};  // switching, furnace moves, hello and goodbye carry no values
}

// SetFlow and FlowOff: channel, gases, shares and flow.
QString FlowFrameOutside(Frame f) {
  if (!Shaped(f, 10)) return Prefixed(QStringLiteral("SetFlow"), Malformed());
  // The channel byte counts from 0, while the limit and the message count from 1. A byte of 0 is
  // MFC-1.
  const QString where = QStringLiteral("SetFlow MFC-%1").arg(f[1] + 1);
  if (QString why = CheckLimit(LimitId::FlowChannel, f[1] + 1); !why.isEmpty())
    return Prefixed(QStringLiteral("SetFlow"), why);
  GasEntry entry;
  entry.gasA = f[2];
  entry.ratioA = f[3];
  entry.gasB = f[4];
  entry.ratioB = f[5];
  // A word is never negative, so the decoded flow cannot be mistaken for the unset value that
  // GasEntryOutside lets through.
  entry.flow = Word(f, 6);
  // FlowOff carries gases and shares of its own; only a flow above 0 uses them.
  if (entry.flow == 0) return {};
  return Prefixed(where, GasEntryOutside(entry));
}

// Start addresses count up from 0x10 and stop addresses from 0x20, one per channel, so the first
// channel is 0x10 or 0x20. A stop address passes only when stopAllowed is set, as it is for the
// purge but not for the flow range.
QString AddressedChannelOutside(const QString& command, std::uint8_t address, bool stopAllowed) {
  const bool start = address >= kChannelBase && address < kChannelBase + kGasChannelCount;
  const bool stop =
      stopAllowed && address >= kPurgeStopBase && address < kPurgeStopBase + kGasChannelCount;
  if (start || stop) return {};
  return Prefixed(command,
                  Numbered(QT_TRANSLATE_NOOP("CommandLimits", "通道字节 %1 无效"), address));
}

QString FlowModuleFrameOutside(Frame f) {
  const std::uint8_t letter = f[0];
  if (letter == kLetterFlow) return FlowFrameOutside(f);
  if (letter == kLetterFlowRange) {
    const QString command = QStringLiteral("SetFlowRange");
    if (!Shaped(f, 6)) return Prefixed(command, Malformed());
    if (QString why = AddressedChannelOutside(command, f[1], false); !why.isEmpty()) return why;
    return Prefixed(command, CheckLimit(LimitId::FlowRange, Word(f, 2)));
  }
  if (letter == kLetterPurge) {
    const QString command = QStringLiteral("PurgeStart/PurgeStop");
    if (!Shaped(f, 4)) return Prefixed(command, Malformed());
    return AddressedChannelOutside(command, f[1], true);
  }
  return {};  // poll, hello and goodbye
}

}  // namespace

// Both bounds belong to the range unless minExcluded is set, in which case a value equal to the
// minimum is refused.
bool WithinLimit(LimitId id, double value) {
  const CommandLimit& limit = LimitOf(id);
  const bool aboveMin = limit.minExcluded ? value > limit.min : value >= limit.min;
  return aboveMin && value <= limit.max;  // false for NaN
}

QString LimitName(LimitId id) {
  return Tr(LimitOf(id).name.data());  // a literal of the table: terminated
}

QString LimitBoundsText(LimitId id) {
  return QStringLiteral("%1-%2").arg(LimitMin(id)).arg(LimitMax(id));
}

QString InvalidText(LimitId id) {
  return Tr(QT_TRANSLATE_NOOP("CommandLimits", "%1 无效！")).arg(LimitName(id));
}

// An empty result means the value is within the limit. Otherwise the text gives the name, the
// value with its unit and the permitted range.
QString CheckLimit(LimitId id, double value) {
  if (WithinLimit(id, value)) return {};
  const CommandLimit& limit = LimitOf(id);
  return Tr(QT_TRANSLATE_NOOP("CommandLimits", "%1 %2 超出范围 %3"))
      .arg(LimitName(id), WithUnit(value, limit.unit), RangeText(limit));
}

QString ZoneName(int zone) {
  static const char* const kNames[kZoneCount] = {
      QT_TRANSLATE_NOOP("CommandLimits", "TCD恒温"),
      QT_TRANSLATE_NOOP("CommandLimits", "六通阀恒温"),
      QT_TRANSLATE_NOOP("CommandLimits", "蒸汽发生器恒温"),
      QT_TRANSLATE_NOOP("CommandLimits", "管路恒温")};
  // An index outside the table gets the last zone's name, so a bad index cannot read past the
  // array.
  return Tr(zone >= 0 && zone < kZoneCount ? kNames[zone] : kNames[kZoneCount - 1]);
}

QString HeatStepOutsideLimits(const HeatStepRecord& step) {
  // The count must be checked before the loop, because it decides how far the segment arrays are
  // read.
  if (QString why = CheckLimit(LimitId::HeatSegmentCount, step.segmentCount); !why.isEmpty())
    return why;
  // Segments past segmentCount are not looked at, so old values may remain there.
  for (int i = 0; i < step.segmentCount; ++i) {
    const auto n = static_cast<std::size_t>(i);
    for (const auto& [id, value] :
         {std::pair{LimitId::HeatTemp, step.temperature[n]},
          std::pair{LimitId::HeatRate, step.rate[n]}, std::pair{LimitId::HeatHold, step.hold[n]}})
      if (QString why = CheckLimit(id, value); !why.isEmpty())
        return Tr(QT_TRANSLATE_NOOP("CommandLimits", "第%1段 %2")).arg(QString::number(i + 1), why);
  }
  if (QString why = CheckLimit(LimitId::NextStep, step.nextStep); !why.isEmpty()) return why;
  return CheckLimit(LimitId::FurnacePosition, step.furnacePosition);
}

QString GasStepOutsideLimits(const GasPathStep& step) {
  if (QString why = SwitchesOutside(step); !why.isEmpty()) return why;
  if (QString why = ZonesOutside(step); !why.isEmpty()) return why;
  for (int c = 0; c < kGasChannelCount; ++c)
    if (QString why = GasEntryOutside(step.gas[c]); !why.isEmpty())
      return Numbered("MFC-%1 ", c + 1) + why;
  return {};
}

QString WaitStepOutsideLimits(std::int32_t minutes) {
  return CheckLimit(LimitId::WaitTime, minutes);
}

QString ZeroStepOutsideLimits(const ZeroStepRecord& step) {
  // The criterion is checked first because it decides which field counts. With kZeroByBand the
  // band is checked and the count ignored; otherwise it is the other way round.
  if (QString why = CheckLimit(LimitId::ZeroCriterion, step.criterion); !why.isEmpty()) return why;
  if (step.criterion == kZeroByBand) return CheckLimit(LimitId::ZeroBand, step.band);
  return CheckLimit(LimitId::ZeroCount, step.count);
}

QString PulseStepOutsideLimits(const PulseStepRecord& step) {
  if (QString why = CheckLimit(LimitId::PulseCount, step.count); !why.isEmpty()) return why;
  return CheckLimit(LimitId::PulseInterval, step.interval);
}

QString LoopStepOutsideLimits(std::int32_t count) {
  return CheckLimit(LimitId::LoopCount, count);
}

QString UaeStepOutsideLimits(const CKIVDoc& doc, const UaeStepRef& step) {
  // The type is known only at run time here; VisitUaeStepType calls the lambda with it as a
  // template argument, which selects the matching list and check.
  return VisitUaeStepType(
      step.type, [&]<UaeStepType T>() { return RecordAtOutside<T>(doc, step.recordIndex); });
}

QString UaeProgramOutsideLimits(const CKIVDoc& doc) {
  QString why;
  ForEachUaeStepType([&]<UaeStepType T>() {
    // Once a reason is found the remaining types are still visited but no longer checked, so the
    // first reason is the one returned.
    if (why.isEmpty()) why = ListOutside<T>(doc);
  });
  return why;
}

std::optional<std::string> FrameOutsideLimits(Peer to, std::span<const std::uint8_t> frame) {
  // No value means the frame may go. That is also the answer for an empty frame and for a peer
  // other than the two tested below.
  if (frame.empty()) return std::nullopt;
  QString why;
  if (to == Peer::Instrument) why = InstrumentFrameOutside(frame);
  if (to == Peer::FlowModule) why = FlowModuleFrameOutside(frame);
  if (why.isEmpty()) return std::nullopt;
  return why.toStdString();
}
