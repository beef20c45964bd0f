#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed, the user logged out) end
// the program through its close, so that what runs is stopped, the settings
// are written and the peers receive their goodbye. The handler only writes
// to a pipe; the close runs on the main thread. The handlers stay installed
// until the object goes, so a second signal during the close is taken as
// the same request and never cuts the goodbye short.

#include <QObject>
#include <functional>

class QSocketNotifier;

class SignalCloser : public QObject {
  Q_OBJECT
 public:
  explicit SignalCloser(std::function<void()> close);
  ~SignalCloser() override;

  // The signals taken over.
  static const int kSignals[3];

 private:
  void OnSignal();

  std::function<void()> m_close;
  QSocketNotifier* m_notifier = nullptr;
  bool m_closing = false;
};
