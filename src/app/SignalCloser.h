#pragma once
// SIGINT and SIGTERM close the main window as its close box does, so that the
// peers receive their goodbye before the program ends. The handler only
// writes to a pipe; the close runs on the main thread.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class SignalCloser : public QObject {
  Q_OBJECT
 public:
  explicit SignalCloser(QWidget* window);
  ~SignalCloser() override;

 private:
  void OnSignal();

  QPointer<QWidget> m_window;
  QSocketNotifier* m_notifier = nullptr;
};
