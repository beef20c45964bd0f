#pragma once
// "显示": every temperature, pressure and flow that the instrument reports,
// refreshed once a second.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the readings are written by the receive threads and read here whole,
// without a lock. They outlive the dialog.

#include <QDialog>
#include <QTimer>
#include <array>

#include "ReadingsText.h"

class QLabel;
struct LiveReadings;

class CShowDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 1000;

  explicit CShowDlg(const LiveReadings& readings, QWidget* parent = nullptr);

  QLabel* Text(int i) const { return m_texts[i]; }

 public slots:
  // Formats and shows all texts from the latest readings.
  void Refresh();

 private:
  const LiveReadings& m_readings;
  std::array<QLabel*, kReadingsTextCount> m_texts{};
  QTimer m_timer;
};
