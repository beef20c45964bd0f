#pragma once
// The chart commands of the pages: a peak cut, range deletion and its
// restoring, the read-out, the flipped signal, range straightening and the
// unit shown, on a curve page (the live page, the opened file), and the cut,
// deletion and read-out of the comparison page. Deletion and straightening
// stay on for range after range: their timers (timer_id::kRangeDelete,
// kRangeSmooth) wait for the chart's next range, and the ticks below do the
// work.
//
// Each takes the page's document and its chart (null: none shown, nothing
// redrawn). Main thread only.

#include <cstdint>
#include <functional>

#include "SignalUnits.h"

class CCompareDoc;
class CCompareView;
class CKIVDoc;
class CKIVView;
class FrameHooks;
class Prompts;

// Unless deletion or straightening is on: the next range is a peak, drawn
// from no markers (a marker left from the last cut would make this cut's
// first click its end).
void StartCut(CKIVDoc& doc, CKIVView* chart);
// Unless a peak cut or straightening is on.
void StartDeletion(CKIVDoc& doc, FrameHooks& timers);
// The last deletion back, once.
void RestoreDeletion(CKIVDoc& doc, CKIVView* chart);
void StartReadout(CKIVDoc& doc);
// The curve negated, and the polarity the live samples are taken with.
void FlipSignal(CKIVDoc& doc, std::int32_t& polarity, CKIVView* chart);
// Unless a peak cut or deletion is on.
void StartSmoothing(CKIVDoc& doc, FrameHooks& timers);
// The curve in volts, or as a concentration derived from the document's
// calibration line (without one a notice, and the curve stays as it is);
// mg/m3 asks for the gas's molar mass first.
void ShowInUnit(CKIVDoc& doc, ConcUnit unit, CKIVView* chart, Prompts& prompts,
                const std::function<void()>& askMolarMass);

// Orders the range and keeps its end inside the curve; an empty range or one
// that starts past the curve is refused with a notice.
bool ValidateRange(CKIVDoc& doc, Prompts& prompts);

// The range timers' work; without a document the timer stops.
void RangeDeletionTick(CKIVDoc* doc, CKIVView* chart, FrameHooks& timers);
void RangeSmoothingTick(CKIVDoc* doc, CKIVView* chart, FrameHooks& timers, Prompts& prompts);

// The comparison page, which deletes by temperature from every curve at once.
void StartCompareCut(CCompareView& chart);
void StartCompareDeletion(CCompareView& chart, FrameHooks& timers);
void StartCompareReadout(CCompareDoc& doc);
void CompareDeletionTick(CCompareView& chart, FrameHooks& timers);
