#pragma once
// The run-log pane beside the live chart: one list box that shows every line
// of the live document's run log in order, refilled once a second from the
// time the pane is first shown. Main thread only; the document outlives it.

#include <QTimer>
#include <QWidget>

class CKIVDoc;
class QListWidget;

class CFormview1 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 1000;
  static constexpr int kInset = 10;  // the list keeps 10 px to every edge

  explicit CFormview1(CKIVDoc& doc, QWidget* parent = nullptr);

  QListWidget* List() const { return m_list; }
  bool Refreshing() const { return m_timer.isActive(); }

 public slots:
  // One refresh: the list is made to hold the run log's lines in order.
  void RefreshLog();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool ListMatchesLog() const;

  CKIVDoc& m_doc;
  QListWidget* m_list;
  QTimer m_timer;
};
