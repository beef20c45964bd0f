/*
 * Turns the live readings into one curve sample and a set of pane texts per call. RefreshStatus
 * looks at the furnace thermocouple alarm first: while it is set, neither curve gets a sample and
 * signalMean keeps its last value. Flows are refreshed either way, and HeldFlow's result goes back
 * into SampledReadings before the text is built, so the pane and the stored figure agree.
 */
#include "StatusRefresh.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "CKIVDoc.h"
#include "FlowSetting.h"
#include "FrameDecoder.h"
#include "SignalUnits.h"

namespace {
struct StatusText {
  Q_DECLARE_TR_FUNCTIONS(StatusRefresh)
};

constexpr std::int32_t kMillivoltFrom = 1000;

std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

QString VoltagePaneText(std::int32_t microvolts) {
  if (microvolts <= -kMillivoltFrom || microvolts >= kMillivoltFrom)
    return StatusText::tr("电压：%1mv")
        .arg(QString::asprintf("%.3f", microvolts / kMicrovoltsPerMv));
  return StatusText::tr("电压：%1uv").arg(microvolts);
}

StatusRefresh::StatusRefresh(const LiveReadings& readings, SampledReadings& sampled,
                             CKIVDoc& liveDoc)
    : m_readings(readings), m_sampled(sampled), m_doc(liveDoc) {}

void StatusRefresh::RefreshStatus(std::int32_t zeroOffset, std::int32_t polarity,
                                  StatusPanes& panes) {
  if (m_readings.alarm[alarm_slot::kFurnaceThermocouple].load() != 0) {
    panes.SetPaneText(kVoltagePane, StatusText::tr("电压：已停止"));
    panes.SetPaneText(kBedPane, StatusText::tr("床层温度：热电偶故障"));
  } else {
    m_sampled.signalMean = SmoothSignal(m_readings);
    // The subtraction is done in 64 bits and clamped afterwards, so a mean and an offset at
    // opposite ends of the 32-bit range cannot wrap round.
    const std::int32_t signal =
        Clamped((static_cast<std::int64_t>(m_sampled.signalMean) - zeroOffset) * polarity);
    const float bed = m_readings.bedTemp.load();
    m_doc.m_voltage.push_back(signal);
    m_doc.m_temperature.push_back(bed);
    panes.SetPaneText(kVoltagePane, VoltagePaneText(signal));
    panes.SetPaneText(kBedPane,
                      StatusText::tr("床层温度：%1℃").arg(QString::asprintf("%.1f", bed)));
  }

  for (int i = 0; i < kFlowChannels; ++i) m_sampled.flow[i] = m_readings.flow[i].load();
  for (int c = 0; c < kChannels; ++c) {
    const float flow = HeldFlow(c, m_sampled.flow[c]);
    m_sampled.flow[c] = flow;
    QString text;
    if (flow <= -1.0f) {
      text = StatusText::tr("MFC-%1流量：未启用").arg(c + 1);
    } else {
      // One message, so that English may name the gas where it reads well.
      text = StatusText::tr("MFC-%1%2流量：%3ml")
                 .arg(QString::number(c + 1), ShownGasLabel(m_doc.m_panelGas[c].gasName),
                      QString::asprintf("%.1f", flow));
    }
    panes.SetPaneText(kFirstFlowPane + c, text);
  }
}

// A small reading that repeats is a channel at rest whose sensor offset
// lingers: after 15 repeats it reads 0.
float StatusRefresh::HeldFlow(int c, float flow) {
  // A larger reading returns without touching the count, so the same small value after it still
  // counts as a repeat.
  if (flow <= -1.0f || flow >= 1.0f) return flow;
  if (flow != m_lastSmall[c]) {
    m_lastSmall[c] = flow;
    m_repeats[c] = 0;
    return flow;
  }
  // Dropping from 101 back to 15 bounds the count yet keeps it at the holding threshold, so the
  // reading stays 0.
  if (++m_repeats[c] > kHoldCap) m_repeats[c] = kHoldTicks;
  if (m_repeats[c] < kHoldTicks) return flow;
  return 0.0f;
}
