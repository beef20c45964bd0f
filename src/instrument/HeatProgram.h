#pragma once
// The furnace heating program outside any window: the limits of a segment
// and of the cold trap, the texts of the segment list and sending a program.
// The heating dialog, the heating step of the runner and the main window's
// completion monitor all use these.
//
// Temperatures in ℃, rates in ℃/min, hold times in min.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "CommandLimits.h"
#include "StepRecords.h"

class CKIVDoc;
class CommandSender;
class Pause;

inline constexpr int kHeatTempMin = LimitMin(LimitId::HeatTemp);
inline constexpr int kHeatTempMax = LimitMax(LimitId::HeatTemp);
inline constexpr int kHeatRateMin = LimitMin(LimitId::HeatRate);
inline constexpr int kHeatRateMax = LimitMax(LimitId::HeatRate);
inline constexpr int kHeatHoldMin = LimitMin(LimitId::HeatHold);
inline constexpr int kHeatHoldMax = LimitMax(LimitId::HeatHold);
inline constexpr int kColdTempMin = LimitMin(LimitId::ColdTrapTemp);
inline constexpr int kColdTempMax = LimitMax(LimitId::ColdTrapTemp);

// A program of up to ten segments, as the dialog and the document keep it.
struct HeatSegments {
  std::int32_t count = 0;
  std::array<std::int32_t, kMaxHeatSegments> temp{};
  std::array<std::int32_t, kMaxHeatSegments> rate{};
  std::array<std::int32_t, kMaxHeatSegments> hold{};
};

// The notice for the first field out of range (temperature, rate, hold, in
// that order), or an empty text when the segment is valid.
QString CheckSegment(int temp, int rate, int hold);
// The cold trap takes setpoints from -160 to 0 ℃.
bool ColdSetpointValid(int temp);

// Texts of the segment list: the header row and the row of segment n (from 1).
QString SegmentListHeader();
QString SegmentRow(int n, int temp, int rate, int hold);
// The label over the edits while adding: the next segment's number, at most 10.
QString NextSegmentLabel(int count);
// The label while segment n (from 1) is being modified.
QString SegmentLabel(int n);

// A count read from a document or a file, brought into 0..10.
std::int32_t ClampSegmentCount(std::int32_t count);

// Sends segments 1..count, each followed by a 100 ms pause, then the start.
void SendHeatProgram(CommandSender& commands, Pause& pause, const HeatSegments& program);
void SendHeatProgram(CommandSender& commands, Pause& pause, const HeatStepRecord& step);

// The same program in the other form.
HeatSegments SegmentsOf(const HeatStepRecord& step);
HeatStepRecord StepRecordOf(const HeatSegments& program);

// The manual program of the document, its count brought into 0..10.
HeatSegments ManualProgram(const CKIVDoc& doc);
// The target of a program: its last segment's temperature, or none while it
// has no segment.
std::optional<int> ProgramTarget(const HeatSegments& program);
std::optional<int> ManualHeatTarget(const CKIVDoc& doc);
