#pragma once
// The frame every report page shares: its controls sit on a body of the
// page's dialog size, laid out in pixels, and a vertical scroll bar moves the
// body by 3 pixels a position under the rules of PageScroll.h. It also holds
// timer 2004 (the page's once-a-second refresh) and the Open and Save
// dialogs and failure notices the pages have in common.
//
// Main thread only.

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "FileDamage.h"
#include "ReportContext.h"

class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;

inline const QString kReportExtension = QStringLiteral("rept");
inline QString ReportFileFilter() {
  return QCoreApplication::translate("ReportPage", "报告文件(*.rept)|*.rept||");
}
inline QString ReportOpenFailed() {
  return QCoreApplication::translate("ReportPage", "打开失败！");
}
inline QString ReportSaveFailed() {
  return QCoreApplication::translate("ReportPage", "保存失败！");
}
inline constexpr int kReportRefreshMs = 1000;
// Where each page puts its Open and Save buttons, in body pixels.
inline constexpr QPoint kOpenButtonPos{509, 790};
inline constexpr QPoint kSaveButtonPos{589, 790};

class ReportPage : public QWidget {
  Q_OBJECT
 public:
  // bodyDlu: the page's dialog size in dialog units.
  ReportPage(const ReportContext& context, QSize bodyDlu, QWidget* parent);

  QWidget* Body() const { return m_body; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }
  int ScrollPos() const { return m_scrollPos; }
  int ScrollMaximum() const { return m_scrollMaximum; }
  // One scroll bar action; false when the rules refuse it.
  bool Scroll(ScrollAction action, int dragTo = 0);

  // Timer 2004 of the page; the real timer calls it every second.
  virtual void OnTimer(int id);
  bool RefreshTimerActive() const;

  // Whether a chosen save path is the page's own file (extension "rept"
  // unless given) rather than a PDF: the choice rests on the last character
  // only, so any name ending as the extension ends gets the file.
  static bool IsReportFilePath(const QString& path, const QString& extension = kReportExtension);

 protected:
  const ReportContext& Context() const { return m_context; }
  CKIVDoc* ActiveDocument() const;
  CKIVDoc& LiveDocument() const { return *m_context.live; }
  // Where the curve the page shows came from: the document it was cut from
  // when the page was made, a file once a report file has been opened.
  CurveOrigin CurveOriginOfPage() const { return m_curveOrigin; }
  Prompts& UserPrompts() const { return *m_context.prompts; }

  void StartRefreshTimer();
  // Timer 2004's weight rule: the active document's sample weight as a
  // weight field shows it ("%f"), when the field shows another weight;
  // nothing otherwise (or on the comparison page).
  std::optional<QString> ChangedDocumentWeight(const QLineEdit* weightEdit) const;
  void PlaceOpenSave(QPushButton* open, QPushButton* save);
  // The file dialogs in the live data folder; empty when cancelled.
  QString AskOpenReport();
  QString AskSaveReport(const QString& proposedName, const QString& filter,
                        const QString& extension = kReportExtension);
  // Asks for a name and writes what it chose: the page's own file (see
  // IsReportFilePath) or the PDF; each failure has its notice.
  using PathWriter = std::function<bool(const QString& path)>;
  void SaveReportOrPdf(const QString& proposedName, const QString& filter,
                       const PathWriter& writeReport, const PathWriter& writePdf,
                       const QString& extension = kReportExtension);
  // A report file that cannot be read or created (OK and Cancel).
  void NoticeOpenFailed();
  void NoticeSaveFailed();
  // A PDF that cannot be made or written (OK only).
  void NoticePdfFailed();

  // After an Open: on a whole file Save is enabled; on a damaged one the page
  // keeps what could be read, says "文件已损坏" with what was wrong, and holds
  // Save back until the user changes something on the page, so that a
  // damaged report is not passed on as a good one by a single click.
  void SaveAfterOpen(FileDamage damage, QPushButton* save);
  // A change by the user that is no edit or choice of the page's own
  // controls (a Tm mark placed or removed): lets a held-back Save go.
  void UserChanged();

  // A button on the body; an empty size gives the standard button size.
  QPushButton* AddButton(const QString& caption, QRect where);
  // A caption and its edit in the field grid below the plot frame: row from
  // 0, column 0 (left) or 1 (right). Fields the user may not type into are
  // read-only. captionLabel, when given, receives the caption's label.
  QLineEdit* AddField(const QString& caption, int row, int column, bool editable,
                      QLabel** captionLabel = nullptr);
  QLabel* AddCaption(const QString& text, QRect where);
  // The top of the field grid's row, in body pixels.
  static int FieldRowTop(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyScroll(int position);
  // Connects the edits and choices of the body to UserChanged, once.
  void WatchUserEdits();

  ReportContext m_context;
  QWidget* m_body = nullptr;
  QScrollBar* m_scrollBar = nullptr;
  QTimer* m_refresh = nullptr;
  int m_scrollPos = 0;
  int m_scrollMaximum = kScrollPage;
  QPointer<QPushButton> m_heldSave;
  bool m_watchingEdits = false;
  CurveOrigin m_curveOrigin = CurveOrigin::LiveRecord;
};
