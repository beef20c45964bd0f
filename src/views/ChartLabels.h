#pragma once
// The texts the live chart writes: axis labels and captions, the selected
// duration and the cursor read-out.

#include <QString>
#include <cstdint>

#include "TimeLabel.h"

class CKIVDoc;

// Label of the k-th signal grid line above (k > 0) or below (k < 0) zero.
QString SignalLabel(int k, float signalStep);
// The duration of `samples` samples (five per second), as TimeLabel.
QString DurationText(std::int64_t samples);
// The signal axis caption of the live chart for a unit (0 V, 1 %, 2 ppm,
// 3 mg/m3); the opened-file chart puts its scale labels before it.
QString SignalCaption(int concUnit);
QString ScaledSignalCaption(int concUnit, const QString& percentLabel, const QString& ppmLabel);

// The read-out of one sample: its signal in mV and its temperature, or
// "无效" for both when the index lies outside the data.
struct Readout {
  QString signal;
  QString temperature;
};
Readout ReadoutAt(const CKIVDoc& doc, std::int64_t index);
