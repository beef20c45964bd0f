#include "CheckedFiles.h"

#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "UaeTemplate.h"

namespace {

void KeepWithin(LimitId id, std::int32_t& value, std::int32_t before) {
  if (!WithinLimit(id, value)) value = before;
}

}  // namespace

TemplateLoad LoadCheckedUaeTemplate(CKIVDoc& doc, const QString& path, bool append) {
  CKIVDoc read;
  read.m_stepEdit = doc.m_stepEdit;
  if (!LoadUaeTemplate(read, path, false)) return {};
  if (QString why = UaeProgramOutsideLimits(read); !why.isEmpty()) return {false, why};
  // The runner checks every step again before it applies it, so a file
  // changed between the two reads still commands nothing outside the limits.
  return {LoadUaeTemplate(doc, path, append), {}};
}

SettingsReadResult ReadCheckedSettingsFile(CKIVDoc& doc, ChartRanges& ranges) {
  const auto flowRange = doc.m_flowRange;
  const std::int32_t overshoot = doc.m_overshoot;
  const std::int32_t bridgeVoltage = doc.m_bridgeVoltage;
  const SettingsReadResult result = ReadSettingsFile(doc, ranges);
  for (std::size_t c = 0; c < flowRange.size(); ++c)
    KeepWithin(LimitId::FlowRange, doc.m_flowRange[c], flowRange[c]);
  KeepWithin(LimitId::Overshoot, doc.m_overshoot, overshoot);
  KeepWithin(LimitId::BridgeVoltage, doc.m_bridgeVoltage, bridgeVoltage);
  return result;
}
