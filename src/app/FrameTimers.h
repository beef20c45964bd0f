#pragma once
// The main window's timers by their identifiers (TimerIds.h): made on first
// start, each expiry handed to onExpiry with its id.
//
// Main thread only. The timers are children of the owner given.

#include <QObject>
#include <functional>
#include <map>

class QTimer;

class FrameTimers {
 public:
  FrameTimers(QObject& owner, std::function<void(int id)> onExpiry);

  // Starting a running timer restarts it.
  void Start(int id, int periodMs);
  void Stop(int id);
  bool Active(int id) const;
  void StopAll();

 private:
  QObject& m_owner;
  std::function<void(int id)> m_onExpiry;
  std::map<int, QTimer*> m_timers;
};
