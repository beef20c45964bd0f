#pragma once
// The six panes of the main window's status bar: the prompt, the detector
// voltage, the bed temperature and the three flows, each at least its given
// width and idle text first, and the toggle action that shows or hides the
// bar.
//
// Main thread only. The panes and the toggle are children of the bar.

#include <QString>
#include <array>

#include "StatusRefresh.h"

class QAction;
class QLabel;
class QStatusBar;

class StatusBarPanes : public StatusPanes {
 public:
  static constexpr int kCount = 6;
  static constexpr std::array<int, kCount> kWidths = {300, 100, 120, 150, 150, 150};

  explicit StatusBarPanes(QStatusBar& bar);

  // Out-of-range panes read empty and ignore texts.
  QString Text(int pane) const;
  void SetPaneText(int pane, const QString& text) override;
  QLabel* Pane(int pane) const { return m_panes[pane]; }
  QAction* Toggle() const { return m_toggle; }

 private:
  std::array<QLabel*, kCount> m_panes{};
  QAction* m_toggle = nullptr;
};
