#pragma once
// The live page: the live chart on the left three quarters and the run-log
// pane on the right quarter, side by side in a splitter.

#include "CChildFrame.h"

class CKIVDoc;
class CKIVView;
class CFormview1;
class QSplitter;

class CChildFrame1 : public CChildFrame {
  Q_OBJECT
 public:
  explicit CChildFrame1(CKIVDoc& doc, QWidget* parent = nullptr);

  CKIVView* ChartView() const { return m_chart; }
  CFormview1* LogView() const { return m_log; }
  QSplitter* Splitter() const { return m_splitter; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SplitThreeToOne();

  bool m_userMoved = false;
  QSplitter* m_splitter;
  CKIVView* m_chart;
  CFormview1* m_log;
};
