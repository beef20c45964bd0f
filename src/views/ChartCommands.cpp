/*
 * Switches a document's cutting, deletion, straightening and read-out modes and does the work they
 * wait for. A start command sets a mode flag in the document; for deletion and straightening it
 * also starts a timer. Each tick looks at m_cutEnd, where 0 means there is no range to work on
 * yet, and stops its timer once the flag is back at 0. The starts of cutting, deletion and
 * straightening test one another's flags first and return without a notice, so they do not switch
 * on two of these modes together.
 */
#include "ChartCommands.h"

#include <QCoreApplication>
#include <utility>

#include "CCompareDoc.h"
#include "CCompareView.h"
#include "CKIVDoc.h"
#include "CKIVView.h"
#include "Concentration.h"
#include "FrameHooks.h"
#include "Prompts.h"
#include "SeriesFiles.h"
#include "TimerIds.h"

namespace {
// Told by the main window's commands: the text keeps its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};
}  // namespace

void StartCut(CKIVDoc& doc, CKIVView* chart) {
  if (doc.m_deleteMode != 0 || doc.m_denoiseMode != 0) return;
  doc.m_peakMode = 1;
  if (chart) chart->ClearSelection();
}

void StartDeletion(CKIVDoc& doc, FrameHooks& timers) {
  if (doc.m_peakMode != 0 || doc.m_denoiseMode != 0) return;
  doc.m_deleteMode = 1;
  timers.StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
}

void RestoreDeletion(CKIVDoc& doc, CKIVView* chart) {
  // The position doubles as the flag for a pending restore: it is reset to kNothingDeleted below,
  // so a second call returns here.
  if (doc.m_deletedPos == kNothingDeleted) return;
  doc.RestoreDeleted();
  if (chart) chart->LayoutChart();
  doc.m_deletedPos = kNothingDeleted;
}

void StartReadout(CKIVDoc& doc) {
  doc.m_readoutMode = 1;
}

void FlipSignal(CKIVDoc& doc, std::int32_t& polarity, CKIVView* chart) {
  // The factor and the stored samples change sign together, so samples taken later join the curve
  // with the same sign; a second flip brings both back.
  polarity = -polarity;
  for (std::int32_t& v : doc.m_voltage) v = -v;
  if (chart) chart->DrawChart();
}

void StartSmoothing(CKIVDoc& doc, FrameHooks& timers) {
  if (doc.m_peakMode != 0 || doc.m_deleteMode != 0) return;
  doc.m_denoiseMode = 1;
  timers.StartTimer(timer_id::kRangeSmooth, kRangeTimerMs);
}

void ShowInUnit(CKIVDoc& doc, ConcUnit unit, CKIVView* chart, Prompts& prompts,
                const std::function<void()>& askMolarMass) {
  // Voltage needs no calibration line and no derived values, so this switch cannot be refused.
  if (unit != kUnitVoltage) {
    // Without a line every sample would read as one concentration.
    if (!HasConcentrationCalibration(doc)) return prompts.Notice(CalibrationNeeded());
    // The callback must hold a target for this unit, as calling an empty std::function throws.
    if (unit == kUnitMgPerM3) askMolarMass();
    DeriveConcentration(doc);
  }
  doc.m_concUnit = unit;
  if (chart) chart->DrawChart();
}

// The swap comes first so that the clamp acts on the larger bound. With 100 samples, 150 and 20
// become 20 to 99 and pass; 99 to 150 shrinks to 99 to 99 and is refused as empty.
bool ValidateRange(CKIVDoc& doc, Prompts& prompts) {
  if (doc.m_cutStart > doc.m_cutEnd) std::swap(doc.m_cutStart, doc.m_cutEnd);
  const std::int32_t samples = doc.SampleCount();
  if (doc.m_cutEnd > samples) doc.m_cutEnd = samples - 1;
  if (doc.m_cutStart != doc.m_cutEnd && doc.m_cutStart < samples && doc.m_cutStart >= 0)
    return true;
  prompts.Notice(FrameText::tr("所选区域无效！"));
  return false;
}

// Each timer stops before its work: a box the work shows lets further ticks
// through.
void RangeDeletionTick(CKIVDoc* doc, CKIVView* chart, FrameHooks& timers) {
  if (!doc) return timers.StopTimer(timer_id::kRangeDelete);
  if (doc->m_cutEnd != 0) {
    timers.StopTimer(timer_id::kRangeDelete);
    doc->DeleteSelection();
    if (chart) chart->ClearSelection();
    timers.StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
  }
  // Tested after the work, so a mode that ended meanwhile also stops the timer just restarted
  // above.
  if (doc->m_deleteMode == 0) timers.StopTimer(timer_id::kRangeDelete);
}

void RangeSmoothingTick(CKIVDoc* doc, CKIVView* chart, FrameHooks& timers, Prompts& prompts) {
  if (!doc) return timers.StopTimer(timer_id::kRangeSmooth);
  if (doc->m_cutEnd != 0) {
    timers.StopTimer(timer_id::kRangeSmooth);
    if (ValidateRange(*doc, prompts)) {
      StraightenRange(*doc);
      if (chart) chart->ClearSelection();
    }
    timers.StartTimer(timer_id::kRangeSmooth, kRangeTimerMs);
  }
  if (doc->m_denoiseMode == 0) timers.StopTimer(timer_id::kRangeSmooth);
}

void StartCompareCut(CCompareView& chart) {
  CCompareDoc& doc = chart.Document();
  if (doc.m_deleteMode != 0) return;
  doc.m_peakMode = 1;
  chart.ClearSelection();  // as on the other pages: a new cut, no old marker
}

void StartCompareDeletion(CCompareView& chart, FrameHooks& timers) {
  CCompareDoc& doc = chart.Document();
  if (doc.m_peakMode != 0) return;
  doc.m_deleteMode = 1;
  chart.DrawChart();
  timers.StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
}

void StartCompareReadout(CCompareDoc& doc) {
  doc.m_readoutMode = 1;
}

// Works on a reference, so unlike the curve page's ticks it has no case for an absent document.
void CompareDeletionTick(CCompareView& chart, FrameHooks& timers) {
  CCompareDoc& doc = chart.Document();
  if (doc.m_cutEnd != 0) {
    timers.StopTimer(timer_id::kRangeDelete);
    doc.DeleteSelection();
    chart.ClearSelection();
    timers.StartTimer(timer_id::kRangeDelete, kRangeTimerMs);
  }
  if (doc.m_deleteMode == 0) timers.StopTimer(timer_id::kRangeDelete);
}
