/*
 * Checks a widget tree in two separate ways, each returning a list that is empty when nothing was
 * found. The language check gathers texts from widget properties, actions, item models and
 * graphics scenes, then renders the root onto a device whose engine records each text item, and
 * filters both sources together. The fit check paints nothing: it measures each text in the
 * widget's font against the room its present size and style leave. Windows should therefore have
 * their final size and content before the fit check is called.
 */
#pragma once
// Windows in English, for tests (ScopedEnglish is in EnglishLanguage.h):
// ChineseTexts lists what a window still says in Chinese (its titles, labels,
// buttons, lists, tables, menus, tips and everything it paints),
// UnfittedTexts what does not fit its widget.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <memory>

#include "EnglishLanguage.h"

namespace english_windows {

// A paint device that keeps the text drawn on it and nothing else.
class TextEngine final : public QPaintEngine {
 public:
  // Grows with each text item drawn and is not cleared between paints, so one device serves one
  // rendering.
  QStringList texts;
  // Has to report success, or QPainter would not start and no text would arrive.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  // Qt sets this value aside for engines defined outside the library.
  Type type() const override { return User; }
};

class TextDevice final : public QPaintDevice {
 public:
  explicit TextDevice(QSize size) : m_size(size) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }
  QStringList Texts() const { return m_engine.texts; }

 protected:
  // QPainter and the widgets ask for these values while painting. The fixed 96 dpi keeps the
  // result independent of the screen.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return m_size.width();
      case PdmHeight:
        return m_size.height();
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt expects the ratio as an integer multiplied by this scale, so returning the scale
        // itself means a ratio of 1.
        return static_cast<int>(devicePixelRatioFScale());
      default:
        // At 96 dpi a millimetre is about 3.8 pixels: a width of 400 gives 100 here, against 105.8
        // exactly.
        return m_size.width() / 4;  // millimetres, roughly
    }
  }

 private:
  QSize m_size;
  // Mutable because paintEngine() is const in Qt's interface but has to hand out an engine that
  // can be written to.
  mutable TextEngine m_engine;
};

inline void AddActions(const QList<QAction*>& actions, QStringList* out) {
  for (QAction* action : actions) {
    *out << action->text() << action->toolTip() << action->statusTip();
    if (action->menu()) {
      *out << action->menu()->title();
      // Submenus are followed to any depth, so their entries are read without the menu being
      // opened.
      AddActions(action->menu()->actions(), out);
    }
  }
}

inline void AddModel(const QAbstractItemModel* model, QStringList* out) {
  // A view may have no model set.
  if (!model) return;
  for (int c = 0; c < model->columnCount(); ++c)
    *out << model->headerData(c, Qt::Horizontal).toString();
  // Only the rows at the top level are read, since the indexes below are made without a parent.
  for (int r = 0; r < model->rowCount(); ++r) {
    *out << model->headerData(r, Qt::Vertical).toString();
    for (int c = 0; c < model->columnCount(); ++c)
      *out << model->data(model->index(r, c)).toString()
           << model->data(model->index(r, c), Qt::ToolTipRole).toString();
  }
}

// What one widget says of itself, whether it is painted now or not.
inline void AddOwnTexts(QWidget* w, QStringList* out) {
  *out << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis();
  AddActions(w->actions(), out);
  if (auto* label = qobject_cast<QLabel*>(w)) *out << label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) *out << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) *out << group->title();
  if (auto* menu = qobject_cast<QMenu*>(w)) *out << menu->title();
  if (auto* combo = qobject_cast<QComboBox*>(w))
    for (int i = 0; i < combo->count(); ++i) *out << combo->itemText(i);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) *out << edit->text() << edit->placeholderText();
  if (auto* edit = qobject_cast<QTextEdit*>(w)) *out << edit->toPlainText();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) *out << edit->toPlainText();
  // The number itself needs no reading here: it stands in the spin box's inner line edit, which is
  // a child widget and gets its own turn.
  if (auto* spin = qobject_cast<QSpinBox*>(w)) *out << spin->prefix() << spin->suffix();
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) *out << spin->prefix() << spin->suffix();
  if (auto* tabs = qobject_cast<QTabBar*>(w))
    for (int i = 0; i < tabs->count(); ++i) *out << tabs->tabText(i) << tabs->tabToolTip(i);
  if (auto* view = qobject_cast<QAbstractItemView*>(w)) AddModel(view->model(), out);
  if (auto* bar = qobject_cast<QStatusBar*>(w)) *out << bar->currentMessage();
  if (auto* view = qobject_cast<QGraphicsView*>(w); view && view->scene())
    for (QGraphicsItem* item : view->scene()->items()) {
      // Graphics items are not QObjects in general, so qobject_cast cannot tell them apart and
      // dynamic_cast is used.
      if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) *out << text->text();
      if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) *out << text->toPlainText();
      *out << item->toolTip();
    }
}

inline bool Typed(const QString& text, const QStringList& typed) {
  // Empty entries are skipped because each string contains the empty string; a single one would
  // excuse all texts.
  for (const QString& t : typed)
    if (!t.isEmpty() && text.contains(t)) return true;
  return false;
}

}  // namespace english_windows

// Every text of `root` and its children (menus and popups included) that
// holds Chinese, but for those that contain one of `typed`: what the user
// typed stays as typed. The window is painted once to read what it draws.
inline QStringList ChineseTexts(QWidget& root, const QStringList& typed = {}) {
  using namespace english_windows;
  QStringList texts;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  // findChildren returns descendants at any depth but not the root itself.
  widgets.prepend(&root);
  for (QWidget* w : widgets) AddOwnTexts(w, &texts);
  // At least one pixel each way, so that a window without a size still gives a valid device.
  TextDevice device(root.size().expandedTo(QSize(1, 1)));
  // Painting brings in text that a widget draws by itself and that no property reports. The
  // device's list is complete only after this call.
  root.render(&device);
  texts << device.Texts();
  QStringList chinese;
  // A text often turns up twice, once as a property and once painted; it is listed once, in the
  // order found.
  for (const QString& t : texts)
    if (HasChinese(t) && !Typed(t, typed) && !chinese.contains(t)) chinese << t;
  return chinese;
}

namespace english_windows {

// Removes the marker of the keyboard shortcut, which takes no width on screen: "&Start" is
// measured as "Start". The parameter is a copy, so the caller's text stays as it is.
inline QString Shown(QString text) {
  return text.remove(QLatin1Char('&'));
}

inline int Widest(const QFontMetrics& fm, const QString& text) {
  // A text of several lines needs the width of its longest line, not of all together.
  int widest = 0;
  for (const QString& line : Shown(text).split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Room for text in a widget, or -1 where the text may wrap or scroll.
inline int Room(QWidget* w, const QString& text, int* need) {
  // The needed width is stored before any return, so it is set even when the answer is -1.
  const QFontMetrics fm = w->fontMetrics();
  *need = Widest(fm, text);
  if (auto* label = qobject_cast<QLabel*>(w)) {
    // Wrapped text has no single width, the markup of rich text would be measured as if shown, and
    // a pixmap takes the place of the text.
    if (label->wordWrap() || Qt::mightBeRichText(text) || !label->pixmap().isNull()) return -1;
    return label->contentsRect().width() - 2 * label->margin();
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    const int indicator = w->style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w);
    const int spacing = w->style()->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    // The text gets what the box and its gap leave: 120 wide with an indicator of 16 and a spacing
    // of 6 leaves 98.
    return w->width() - indicator - spacing;
  }
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    if (!button->icon().isNull()) return -1;
    return w->width() - 4;
  }
  if (qobject_cast<QGroupBox*>(w)) return w->width() - 8;
  // Other widgets count as unlimited, among them tool buttons, whose text the caller does collect.
  return -1;
}

}  // namespace english_windows

// Texts that do not fit the widget that shows them: a label, a button, a
// check or radio box or a group box title wider than its room, or a list
// entry wider than its box. Hidden widgets are left out.
inline QStringList UnfittedTexts(QWidget& root) {
  using namespace english_windows;
  QStringList unfitted;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* w : widgets) {
    // isHidden() is true only for a widget hidden itself, so the children of a window not yet
    // shown are still measured. The root is exempt because a window that was never shown counts as
    // hidden.
    if (w->isHidden() && w != &root) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      // The style's edit field is the part that shows the chosen entry, without the arrow and the
      // frame. All entries are held against it, not just the current one, since any of them can be
      // chosen.
      const int room =
          combo->style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
              .width();
      for (int i = 0; i < combo->count(); ++i)
        if (Widest(combo->fontMetrics(), combo->itemText(i)) > room + 1)
          unfitted << QStringLiteral("%1 (list %2 px)").arg(combo->itemText(i)).arg(room);
      continue;
    }
    // Also drops widgets of the kinds not handled above and editable combo boxes, which leave the
    // text empty.
    if (text.isEmpty()) continue;
    int need = 0;
    const int room = Room(w, text, &need);
    // One pixel over is tolerated: with room for 98, a need of 99 passes and 100 is reported.
    if (room >= 0 && need > room + 1)
      unfitted << QStringLiteral("%1 (%2 of %3 px)").arg(Shown(text)).arg(need).arg(room);
  }
  return unfitted;
}
