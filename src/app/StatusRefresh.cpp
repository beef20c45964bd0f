/*
 * Turns the latest instrument readings into the six status-bar texts and, on the way, records the
 * signal and bed temperature in the live document. RefreshStatus reads the shared readings, writes
 * the working copies into the sampled ones and hands finished texts to the panes. HeldFlow carries
 * state from one call to the next for each channel, so its result depends on how often the refresh
 * runs.
 */
#include "StatusRefresh.h"

#include <algorithm>
#include <limits>

#include "CKIVDoc.h"
#include "FrameDecoder.h"
#include "SignalUnits.h"

namespace {
constexpr std::int32_t kMillivoltFrom = 1000;

std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

// Between -999 and 999 the value prints as whole uv; from 1000 either way it is divided down and
// prints as mv with three decimals.
QString VoltagePaneText(std::int32_t microvolts) {
  if (microvolts <= -kMillivoltFrom || microvolts >= kMillivoltFrom)
    return QString::asprintf("电压：%.3fmv", microvolts / kMicrovoltsPerMv);
  return QString::asprintf("电压：%duv", microvolts);
}

StatusRefresh::StatusRefresh(const LiveReadings& readings, SampledReadings& sampled,
                             CKIVDoc& liveDoc)
    : m_readings(readings), m_sampled(sampled), m_doc(liveDoc) {}

void StatusRefresh::RefreshStatus(std::int32_t zeroOffset, std::int32_t polarity,
                                  StatusPanes& panes) {
  // With this alarm set the mean is not renewed and nothing is appended to the document.
  if (m_readings.alarm[alarm_slot::kFurnaceThermocouple].load() != 0) {
    panes.SetPaneText(kVoltagePane, QStringLiteral("电压：已停止"));
    panes.SetPaneText(kBedPane, QStringLiteral("床层温度：热电偶故障"));
  } else {
    m_sampled.signalMean = SmoothSignal(m_readings);
    // Widened to 64 bits before the arithmetic so that it cannot overflow, then clamped: a mean of
    // 120 with offset 20 and polarity -1 gives -100.
    const std::int32_t signal =
        Clamped((static_cast<std::int64_t>(m_sampled.signalMean) - zeroOffset) * polarity);
    const float bed = m_readings.bedTemp.load();
    // Voltage and temperature are appended together, so one refresh adds one entry to both.
    m_doc.m_voltage.push_back(signal);
    m_doc.m_temperature.push_back(bed);
    panes.SetPaneText(kVoltagePane, VoltagePaneText(signal));
    panes.SetPaneText(kBedPane, QString::asprintf("床层温度：%.1f℃", bed));
  }

  for (int i = 0; i < kFlowChannels; ++i) m_sampled.flow[i] = m_readings.flow[i].load();
  for (int c = 0; c < kChannels; ++c) {
    const float flow = HeldFlow(c, m_sampled.flow[c]);
    // The held value goes back into the sample, so the pane and m_sampled agree.
    m_sampled.flow[c] = flow;
    QString text;
    // HeldFlow passes -1 and below through unchanged, so the mark of a disabled channel still
    // arrives here.
    if (flow <= -1.0f) {
      text = QString::asprintf("MFC-%d流量：未启用", c + 1);
    } else {
      text = QString::asprintf("MFC-%d", c + 1) + m_doc.m_panelGas[c].gasName +
             QString::asprintf("流量：%.1fml", flow);
    }
    panes.SetPaneText(kFirstFlowPane + c, text);
  }
}

// A small reading that repeats is a channel at rest whose sensor offset
// lingers: after 15 repeats it reads 0.
float StatusRefresh::HeldFlow(int c, float flow) {
  if (flow <= -1.0f || flow >= 1.0f) return flow;
  if (flow != m_lastSmall[c]) {
    m_lastSmall[c] = flow;
    m_repeats[c] = 0;
    return flow;
  }
  // Past the cap the count falls back to kHoldTicks rather than to 0, so a channel at rest goes on
  // reading 0 and the counter cannot overflow.
  if (++m_repeats[c] > kHoldCap) m_repeats[c] = kHoldTicks;
  if (m_repeats[c] < kHoldTicks) return flow;
  return 0.0f;
}
