#pragma once
// The run-log pane beside the live chart: one list box that shows every line
// of the live document's run log, refilled once a second.

#include <QTimer>
#include <QWidget>

class CKIVDoc;
class QListWidget;

class CFormview1 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRefreshTimerId = 2004;
  static constexpr int kRefreshMs = 1000;
  static constexpr int kInset = 10;  // the list keeps 10 px to every edge

  explicit CFormview1(CKIVDoc& doc, QWidget* parent = nullptr);

  // One refresh: empties the list and fills it with the run log in order.
  void RefreshLog();
  QListWidget* List() const { return m_list; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CKIVDoc& m_doc;
  QListWidget* m_list;
  QTimer m_timer;
};
