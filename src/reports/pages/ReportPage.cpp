/*
 * Supplies what report pages share: a fixed-size body scrolled inside the page, a grid of
 * captioned fields, a refresh timer, and the dialogs and notices for opening and saving. Derived
 * pages add their controls to the body, start the timer if they want OnTimer calls, and pass their
 * writers to SaveReportOrPdf. After a damaged report is opened, SaveAfterOpen disables Save and
 * UserChanged enables it again at the first user edit.
 */
#include "ReportPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <optional>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "Prompts.h"
#include "ReportText.h"
#include "SafeFileWriter.h"
#include "TimerIds.h"

namespace {
constexpr int kButtonWidth = 75;  // 50 x 14 dialog units
constexpr int kButtonHeight = 23;
// The field grid under the plot frame (which ends at 230 dialog units down).
constexpr int kGridTop = 392;
constexpr int kRowPitch = 30;
constexpr int kColumnLeft[2] = {20, 350};
constexpr int kCaptionWidth = 150;
// Right-aligned captions may reach left into the empty gap before their
// column: the longer English captions need it.
constexpr int kCaptionSpill = 16;
constexpr int kEditWidth = 160;
constexpr int kRowHeight = 23;

// Jumps to either end are not page scrolling moves.
std::optional<ScrollAction> ActionOf(int sliderAction) {
  switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollAction::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollAction::LineDown;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollAction::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollAction::PageDown;
    case QAbstractSlider::SliderMove:
      return ScrollAction::Drag;
    default:
      return std::nullopt;
  }
}
}  // namespace

ReportPage::ReportPage(const ReportContext& context, QSize bodyDlu, QWidget* parent)
    : QWidget(parent), m_context(context) {
  m_body = new QWidget(this);
  m_body->setFixedSize(DluSize(bodyDlu.width(), bodyDlu.height()));
  m_scrollMaximum = PageScrollMaximum(m_context.screenClientHeight);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  // The thumb runs over the positions a drag may reach.
  m_scrollBar->setRange(kScrollMinimum, std::max(kScrollMinimum, m_scrollMaximum - kScrollPage));
  m_scrollBar->setPageStep(kScrollPage);
  m_scrollBar->setSingleStep(1);
  connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
    // Qt sends actionTriggered after moving sliderPosition but before taking it over as the value.
    // Putting the slider back to m_scrollPos therefore cancels a move that is not allowed.
    const auto scroll = ActionOf(action);
    if (!scroll || !Scroll(*scroll, m_scrollBar->sliderPosition()))
      m_scrollBar->setSliderPosition(m_scrollPos);
  });
  m_refresh = new QTimer(this);
  connect(m_refresh, &QTimer::timeout, this, [this] { OnTimer(timer_id::kDialogRepaint); });
  const CKIVDoc* doc = ActiveDocument();
  // An active document other than the live one means the curve came from a file. With no active
  // document the origin keeps its initial value.
  if (doc && doc != m_context.live) m_curveOrigin = CurveOrigin::LoadedFile;
}

// Returns false and moves nothing when the action yields no new position; dragTo is the slider
// position for a drag.
bool ReportPage::Scroll(ScrollAction action, int dragTo) {
  const auto to = ScrollPosition(m_scrollPos, action, m_scrollMaximum, dragTo);
  if (!to) return false;
  ApplyScroll(*to);
  return true;
}

void ReportPage::ApplyScroll(int position) {
  m_scrollPos = position;
  // The body moves up as the position grows, and position 0 shows its top.
  m_body->move(0, -position * kScrollPixels);
  m_scrollBar->setSliderPosition(position);
}

void ReportPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int barWidth = m_scrollBar->sizeHint().width();
  // The bar follows the right edge at full height; the body keeps its size and is reached by
  // scrolling.
  m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
}

void ReportPage::OnTimer(int) {}

bool ReportPage::RefreshTimerActive() const {
  return m_refresh->isActive();
}

bool ReportPage::IsReportFilePath(const QString& path, const QString& extension) {
  // Only the last character counts: with the extension "rept", a path ending in "t" is a report
  // and "a.pdf" is not. The empty test must come first, since back() needs at least one character.
  return !extension.isEmpty() && path.endsWith(extension.back());
}

CKIVDoc* ReportPage::ActiveDocument() const {
  // Asked anew at each call because the shown page can change, so callers must expect null and
  // should not store the pointer.
  return m_context.activeDocument ? m_context.activeDocument() : nullptr;
}

void ReportPage::StartRefreshTimer() {
  // The base constructor only creates the timer, so a page that never calls this gets no OnTimer
  // calls from it.
  m_refresh->start(kReportRefreshMs);
}

// The buttons may sit below a short page's dialog size; the body grows to
// hold them, or they would be cut off and out of reach.
std::optional<QString> ReportPage::ChangedDocumentWeight(const QLineEdit* weightEdit) const {
  const CKIVDoc* doc = ActiveDocument();
  // No value means there is nothing to update: either no document is active or the edit already
  // matches its weight.
  if (!doc || !WeightTextDiffers(weightEdit->text(), doc->m_sampleWeight)) return std::nullopt;
  return WeightText(doc->m_sampleWeight);
}

void ReportPage::PlaceOpenSave(QPushButton* open, QPushButton* save) {
  for (QPushButton* button : {open, save}) {
    // A page may have only one of the two buttons and pass null for the other.
    if (!button) continue;
    button->move(button == open ? kOpenButtonPos : kSaveButtonPos);
    // QRect::bottom() is the last row inside the button, hence the + 1: a button at 700 with
    // height 23 has bottom 722 and needs a body of 723. The height only ever grows here.
    m_body->setFixedHeight(std::max(m_body->height(), button->geometry().bottom() + 1));
  }
}

QString ReportPage::AskOpenReport() {
  // Starts in the live document's data folder, even when another document is active. OnOpen treats
  // an empty path as cancelled.
  return UserPrompts().OpenFileName(LiveDocument().m_dataFolder, ReportFileFilter());
}

QString ReportPage::AskSaveReport(const QString& proposedName, const QString& filter,
                                  const QString& extension) {
  return UserPrompts().SaveFileName(LiveDocument().m_dataFolder, proposedName, extension, filter);
}

void ReportPage::SaveReportOrPdf(const QString& proposedName, const QString& filter,
                                 const PathWriter& writeReport, const PathWriter& writePdf,
                                 const QString& extension) {
  const QString path = AskSaveReport(proposedName, filter, extension);
  // A cancelled dialog writes nothing and shows no notice.
  if (path.isEmpty()) return;
  SetLastWriteError({});  // a PDF refused before any write has no reason of an earlier save
  // The path decides the format, not the filter chosen in the dialog. The writers report failure
  // by returning false.
  if (IsReportFilePath(path, extension)) {
    if (!writeReport(path)) NoticeSaveFailed();
  } else if (!writePdf(path)) {
    NoticePdfFailed();
  }
}

void ReportPage::NoticeOpenFailed() {
  UserPrompts().Message(NoticeTitle(), ReportOpenFailed(), PromptIcon::Information,
                        PromptButtons::OkCancel);
}

void ReportPage::NoticeSaveFailed() {
  UserPrompts().Message(NoticeTitle(), WithWriteReason(ReportSaveFailed()), PromptIcon::Information,
                        PromptButtons::OkCancel);
}

void ReportPage::NoticePdfFailed() {
  UserPrompts().Notice(WithWriteReason(ReportSaveFailed()));
}

void ReportPage::SaveAfterOpen(FileDamage damage, QPushButton* save) {
  m_curveOrigin = CurveOrigin::LoadedFile;  // the curve is now the report file's
  if (damage == FileDamage::None) {
    // Drops a hold left by an earlier damaged file, so a later edit has nothing to release.
    m_heldSave = nullptr;
    save->setEnabled(true);
    return;
  }
  save->setEnabled(false);
  m_heldSave = save;
  // Connected before the notice and only when first needed, since pages whose files are intact
  // have no use for it.
  WatchUserEdits();
  UserPrompts().Notice(DamagedNotice(damage));
}

void ReportPage::UserChanged() {
  // Runs on each watched edit but acts only on the first one after a damaged open.
  if (!m_heldSave) return;
  m_heldSave->setEnabled(true);
  m_heldSave = nullptr;
}

// Only what the user does counts: textEdited and activated are not sent
// when the page itself fills its controls.
void ReportPage::WatchUserEdits() {
  // Without this flag, each further damaged file would connect the same controls again.
  if (m_watchingEdits) return;
  m_watchingEdits = true;
  // Finds the edits present in the body at this moment; a field added afterwards would not be
  // watched.
  for (QLineEdit* edit : m_body->findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, &ReportPage::UserChanged);
  for (QComboBox* combo : m_body->findChildren<QComboBox*>())
    connect(combo, &QComboBox::activated, this, &ReportPage::UserChanged);
}

QPushButton* ReportPage::AddButton(const QString& caption, QRect where) {
  auto* button = new QPushButton(caption, m_body);
  // An empty size means the standard 75 x 23 and keeps the given position. Open and Save pass an
  // empty rectangle and get their place later from PlaceOpenSave.
  if (where.size().isEmpty()) where.setSize({kButtonWidth, kButtonHeight});
  button->setGeometry(where);
  return button;
}

int ReportPage::FieldRowTop(int row) {
  return kGridTop + row * kRowPitch;
}

QLabel* ReportPage::AddCaption(const QString& text, QRect where) {
  auto* label = new QLabel(text, m_body);
  label->setGeometry(where);
  return label;
}

// Column 0 is the left one and any other number the right. Row 3, column 1 gives a top of 392 + 3
// * 30 = 482, a caption from 350 - 16 = 334 to 500, and an edit 160 wide starting at 500.
QLineEdit* ReportPage::AddField(const QString& caption, int row, int column, bool editable,
                                QLabel** captionLabel) {
  const int left = kColumnLeft[column == 0 ? 0 : 1];
  const int top = FieldRowTop(row);
  QLabel* label =
      AddCaption(caption, {left - kCaptionSpill, top, kCaptionSpill + kCaptionWidth, kRowHeight});
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Lets a caller that has to change the caption later keep its label; the body owns both widgets.
  if (captionLabel) *captionLabel = label;
  auto* edit = new QLineEdit(m_body);
  edit->setGeometry(left + kCaptionWidth, top, kEditWidth, kRowHeight);
  // Read-only stops typing only: the page can still set the text, and the user can still select
  // and copy it.
  edit->setReadOnly(!editable);
  return edit;
}
