/*
 * Checks heating segments, formats them for the list, converts between the two forms of a program
 * and sends one to the furnace. The conversions copy the count unchanged, so the functions that
 * index the arrays by count clamp it first. A program's target is the temperature of its last
 * segment, which the heating monitor relies on.
 */
#include "HeatProgram.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "Pause.h"

namespace {

// Gives the free functions here a tr() with the HeatProgram translation context, as they belong to
// no QObject.
struct HeatText {
  Q_DECLARE_TR_FUNCTIONS(HeatProgram)
};

// Column spacing of the segment list.
constexpr int kHeaderGap = 13;
constexpr int kRowIndent = 4;
constexpr int kGapAfterNumber = 21;
constexpr int kGapAfterTemp = 28;
constexpr int kGapAfterRate = 38;

QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

}  // namespace

QString CheckSegment(int temp, int rate, int hold) {
  // The order of the pairs decides the notice: with both temperature and rate out of range, only
  // the temperature is reported.
  for (const auto& [id, value] :
       {std::pair{LimitId::HeatTemp, temp}, std::pair{LimitId::HeatRate, rate},
        std::pair{LimitId::HeatHold, hold}})
    if (!WithinLimit(id, value)) return InvalidText(id);
  return {};
}

bool ColdSetpointValid(int temp) {
  return WithinLimit(LimitId::ColdTrapTemp, temp);
}

QString SegmentListHeader() {
  const QString gap = Blanks(kHeaderGap);
  return HeatText::tr("升温段") + gap + HeatText::tr("温度(℃)") + gap +
         HeatText::tr("升温速率(℃/min)") + gap + HeatText::tr("恒温时间(min)");
}

// The gaps are fixed and not padded to the width of the numbers, so a longer number shifts the
// columns after it.
QString SegmentRow(int n, int temp, int rate, int hold) {
  return Blanks(kRowIndent) + QString::number(n) + Blanks(kGapAfterNumber) + QString::number(temp) +
         Blanks(kGapAfterTemp) + QString::number(rate) + Blanks(kGapAfterRate) +
         QString::number(hold);
}

QString NextSegmentLabel(int count) {
  // With 3 segments the label names segment 4; with a full list of 10 it stays at 10.
  return SegmentLabel(std::min(count + 1, kMaxHeatSegments));
}

QString SegmentLabel(int n) {
  return HeatText::tr("第%1段").arg(n);
}

std::int32_t ClampSegmentCount(std::int32_t count) {
  return std::clamp<std::int32_t>(count, 0, kMaxHeatSegments);
}

void SendHeatProgram(CommandSender& commands, Pause& pause, const HeatSegments& program) {
  // The count may come straight from a step record; clamping keeps the loop inside the arrays.
  const int count = ClampSegmentCount(program.count);
  for (int i = 0; i < count; ++i) {
    commands.HeatSegment(i + 1, program.temp[i], program.rate[i], program.hold[i]);
    // The pause also follows the last segment, so the start command is kept apart from it too.
    pause.Wait(kFramePause);
  }
  commands.HeatStart();
}

void SendHeatProgram(CommandSender& commands, Pause& pause, const HeatStepRecord& step) {
  SendHeatProgram(commands, pause, SegmentsOf(step));
}

HeatSegments SegmentsOf(const HeatStepRecord& step) {
  return {step.segmentCount, step.temperature, step.rate, step.hold};
}

HeatStepRecord StepRecordOf(const HeatSegments& program) {
  HeatStepRecord step;
  step.segmentCount = program.count;
  step.temperature = program.temp;
  step.rate = program.rate;
  step.hold = program.hold;
  return step;
}

HeatSegments ManualProgram(const CKIVDoc& doc) {
  return {ClampSegmentCount(doc.m_heatSegCount), doc.m_heatTemp, doc.m_heatRate, doc.m_heatHold};
}

std::optional<int> ProgramTarget(const HeatSegments& program) {
  const int count = ClampSegmentCount(program.count);
  // Without this test a count of 0 would read temp[-1].
  if (count == 0) return std::nullopt;
  return program.temp[count - 1];
}

std::optional<int> ManualHeatTarget(const CKIVDoc& doc) {
  return ProgramTarget(ManualProgram(doc));
}
