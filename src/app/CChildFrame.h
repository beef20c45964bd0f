#pragma once
// A page of the tabbed page area. Pages are never closed by the user: the
// close command does nothing, so closing a tab or pressing Ctrl+F4 is ignored.

#include <QMdiSubWindow>

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  // pageIndex: 0 live page, 1 opened data file, 2 comparison.
  CChildFrame(int pageIndex, QWidget* parent = nullptr);
  int PageIndex() const { return m_pageIndex; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int m_pageIndex;
};
