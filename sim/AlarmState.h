#pragma once
// The instrument controller's alarms as the program hears them: each poll
// answer ends with one 0xEE frame per active alarm code, after the readings,
// so that codes whose slot a good reading would clear (11..15) stay raised.
// When an alarm has ended since the last answer, code 0 comes first (it
// clears every alarm in the program) and the alarms still active follow.
//
// Codes come from the operator (Raise / ClearAll) and from the controller
// itself (passed to AppendFrames). Not thread-safe; SimWorld guards it.

#include <cstdint>
#include <set>
#include <vector>

namespace kivsim {

class AlarmState {
 public:
  void Raise(int code);  // codes the program knows (see IsAlarmCode)
  void ClearAll();       // also makes the next answer carry code 0

  std::vector<std::uint8_t> Active(const std::vector<std::uint8_t>& controllerCodes) const;
  std::vector<std::uint8_t> Raised() const { return {m_raised.begin(), m_raised.end()}; }
  void AppendFrames(std::vector<std::uint8_t>& out,
                    const std::vector<std::uint8_t>& controllerCodes);

 private:
  std::set<std::uint8_t> m_raised;
  std::set<std::uint8_t> m_lastSent;
  bool m_clearPending = false;
};

}  // namespace kivsim
