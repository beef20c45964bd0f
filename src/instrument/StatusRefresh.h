#pragma once
// The sampling step of the main tick: smooths the detector signal, applies the
// zero reference and polarity, appends one sample to the live curves and
// writes the readings into the status bar panes. It also holds a small flow
// reading that repeats for 15 ticks at 0, so an idle channel reads 0.0. What
// it derives goes to SampledReadings; the live readings are only read.
//
// Main thread only.

#include <QString>
#include <array>
#include <cstdint>

#include "InstrumentFigures.h"
#include "LiveReadings.h"
#include "SampledReadings.h"

class CKIVDoc;

class StatusPanes {
 public:
  virtual ~StatusPanes() = default;
  virtual void SetPaneText(int pane, const QString& text) = 0;
};

// Where the readings go when there is no status bar (a run without a window).
class NoStatusPanes final : public StatusPanes {
 public:
  void SetPaneText(int, const QString&) override {}
};

class StatusRefresh {
 public:
  static constexpr int kVoltagePane = 1;
  static constexpr int kBedPane = 2;
  static constexpr int kFirstFlowPane = 3;
  static constexpr int kChannels = kGasChannelCount;
  static constexpr std::int32_t kHoldTicks = 15;
  static constexpr std::int32_t kHoldCap = 100;

  StatusRefresh(const LiveReadings& readings, SampledReadings& sampled, CKIVDoc& liveDoc);

  void RefreshStatus(std::int32_t zeroOffset, std::int32_t polarity, StatusPanes& panes);

 private:
  float HeldFlow(int channel, float flow);

  const LiveReadings& m_readings;
  SampledReadings& m_sampled;
  CKIVDoc& m_doc;
  std::array<float, kChannels> m_lastSmall{};
  std::array<std::int32_t, kChannels> m_repeats{};
};

// "电压：%duv" below 1000 µV in magnitude, "电压：%.3fmv" from there on.
QString VoltagePaneText(std::int32_t microvolts);
