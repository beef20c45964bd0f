/*
 * Keeps one QTimer per id in a map: Start creates and connects it on first use and afterwards only
 * re-arms it, so an id never fires twice per expiry.
 */
#include "FrameTimers.h"

#include <QTimer>

FrameTimers::FrameTimers(QObject& owner, std::function<void(int id)> onExpiry)
    : m_owner(owner), m_onExpiry(std::move(onExpiry)) {}

void FrameTimers::Start(int id, int periodMs) {
  // A new id gets a null entry here, filled just below; Stop and Active use find so that asking
  // adds no null entry.
  QTimer*& timer = m_timers[id];
  if (!timer) {
    timer = new QTimer(&m_owner);
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] { m_onExpiry(id); });
  }
  timer->start(periodMs);
}

void FrameTimers::Stop(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool FrameTimers::Active(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

void FrameTimers::StopAll() {
  for (auto& [id, timer] : m_timers) timer->stop();
}
