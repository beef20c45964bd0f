/*
 * Passes each frame through the limit check, the journal and the link, in that order.
 */
#include "JournalSink.h"

#include "CommandLimits.h"

void JournalSink::Send(Peer to, std::span<const std::uint8_t> bytes) {
  if (auto why = FrameOutsideLimits(to, bytes)) {
    if (m_onRefused) m_onRefused(*why);
    return;
  }
  {
    // The lock covers the recording only and is released before the link is called.
    std::lock_guard lock(m_mutex);
    m_journal.RecordFrame(to, bytes);
  }
  m_link.Send(to, bytes);
}
