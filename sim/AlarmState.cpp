/*
 * Builds the alarm part of an answer by merging raised and controller codes into a sorted,
 * duplicate-free list and comparing it with the previous answer's list, which AppendFrames
 * remembers, so each call to it must stand for one answer.
 */
#include "AlarmState.h"

#include <algorithm>

#include "ConsoleCommand.h"
#include "SimFrames.h"

namespace kivsim {

void AlarmState::Raise(int code) {
  if (IsAlarmCode(code)) m_raised.insert(static_cast<std::uint8_t>(code));
}

void AlarmState::ClearAll() {
  m_raised.clear();
  m_clearPending = true;
}

std::vector<std::uint8_t> AlarmState::Active(
    const std::vector<std::uint8_t>& controllerCodes) const {
  std::set<std::uint8_t> all = m_raised;
  all.insert(controllerCodes.begin(), controllerCodes.end());
  return {all.begin(), all.end()};
}

void AlarmState::AppendFrames(std::vector<std::uint8_t>& out,
                              const std::vector<std::uint8_t>& controllerCodes) {
  const std::vector<std::uint8_t> active = Active(controllerCodes);
  // After {3, 12} was sent, an active list of {12} lacks 3, so code 0 goes out and then 12 again.
  const bool ended = std::any_of(m_lastSent.begin(), m_lastSent.end(), [&](std::uint8_t code) {
    return !std::binary_search(active.begin(), active.end(), code);
  });
  if (ended || m_clearPending) AppendAlarm(out, kAlarmClearCode);
  for (std::uint8_t code : active) AppendAlarm(out, code);
  m_lastSent = {active.begin(), active.end()};
  m_clearPending = false;
}

}  // namespace kivsim
