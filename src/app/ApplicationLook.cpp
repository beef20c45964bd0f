/*
 * Maps a look's id to a Qt style and a few colours, and applies or stores that choice. StyleOf is
 * the one table of styles; PaletteOf lays its colours over a base palette, and both LookPalette
 * and ApplyLook go through it. The menu entries are a separate table, which also decides which
 * stored ids are accepted. A new look therefore needs an entry in both tables.
 */
#include "ApplicationLook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

namespace {
struct LookStyle {
  const char* style;  // a Qt style key
  QColor window;      // window and button colour; invalid = the style's own palette
  bool dark = false;
};

LookStyle StyleOf(int id) {
  switch (id) {
    case 205:
      return {"Windows", QColor(0xd4, 0xd0, 0xc8)};
    case 206:
      return {"Fusion", QColor(0xf6, 0xf4, 0xee)};
    case 207:
      return {"Windows", QColor(0xec, 0xe9, 0xd8)};
    case 208:
      return {"Fusion", QColor(0xc3, 0xda, 0xf9)};
    case 209:
      return {"Fusion", QColor(0xee, 0xed, 0xe5)};
    case 215:
      return {"Fusion", QColor(0xbf, 0xdb, 0xff)};
    case 216:
      return {"Fusion", QColor(0x3b, 0x3b, 0x3b), true};
    case 217:
      return {"Fusion", QColor(0xd0, 0xd4, 0xdd)};
    case 218:
      return {"Fusion", QColor(0xc5, 0xd9, 0xd9)};
    case 219:
      return {"Fusion", QColor()};
    // Also catches unknown ids, so a caller gets a usable look for any number.
    default:
      return {"Fusion", QColor(0xe9, 0xec, 0xf2)};  // 210, Visual Studio 2008
  }
}

// Linear blend of each channel: share 0 gives a, share 1 gives b. Alpha is not carried over.
QColor Between(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share,
                          a.greenF() + (b.greenF() - a.greenF()) * share,
                          a.blueF() + (b.blueF() - a.blueF()) * share);
}

// Disabled texts halfway between the text and the surface they stand on.
void GreyDisabled(QPalette& p) {
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::Text, QPalette::Base},
  };
  // Reads the Active colours and writes only the Disabled ones, so the order of the pairs does not
  // matter. On the dark look, text 232 over window 59 gives 232 - 173 x 0.55, about 137.
  for (const auto& [text, surface] : pairs)
    p.setColor(QPalette::Disabled, text,
               Between(p.color(QPalette::Active, text), p.color(QPalette::Active, surface), 0.55));
}

QPalette PaletteOf(const LookStyle& look, const QPalette& base) {
  QPalette p = base;
  // Without a window colour the style's palette stays as it is, apart from the disabled texts.
  if (!look.window.isValid()) {
    GreyDisabled(p);
    return p;
  }
  p.setColor(QPalette::Window, look.window);
  p.setColor(QPalette::Button, look.window);
  // Light looks keep the base palette's text and field colours. A dark window needs its own, or
  // dark base text could end up on it.
  if (look.dark) {
    const QColor text(0xe8, 0xe8, 0xe8);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::ToolTipBase, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x4a, 0x78, 0xc0));
  }
  // Must come last: setColor without a group sets the Disabled colours too and would overwrite the
  // greyed ones.
  GreyDisabled(p);
  return p;
}
}  // namespace

const std::vector<LookEntry>& ApplicationLooks() {
  // Built once and kept for the program's life, so the returned reference stays valid. The texts
  // are stored untranslated and go through LookMenuText when shown.
  static const std::vector<LookEntry> looks = {
      {205, "Windows 2000(&2)", nullptr},
      {206, "Office XP(&X)", nullptr},
      {207, "Windows XP(&W)", nullptr},
      {208, "Office 2003(&3)", nullptr},
      {209, "Visual Studio 2005(&V)", nullptr},
      {210, "Visual Studio 2008(&8)", nullptr},
      {215, QT_TRANSLATE_NOOP("ApplicationLook", "蓝色样式(&B)"), "Office 2007(&7)"},
      {216, QT_TRANSLATE_NOOP("ApplicationLook", "黑色样式(&L)"), "Office 2007(&7)"},
      {217, QT_TRANSLATE_NOOP("ApplicationLook", "银色样式(&S)"), "Office 2007(&7)"},
      {218, QT_TRANSLATE_NOOP("ApplicationLook", "水绿色样式(&A)"), "Office 2007(&7)"},
      {219, "Windows 7(&7)", nullptr},
  };
  return looks;
}

QString LookMenuText(const char* text) {
  return QCoreApplication::translate("ApplicationLook", text);
}

bool IsLook(int id) {
  for (const LookEntry& e : ApplicationLooks())
    if (e.id == id) return true;
  return false;
}

int ReadLook(QSettings& settings) {
  bool ok = false;
  const int id = settings.value(kLookKey, kDefaultLook).toInt(&ok);
  // Text that is not a number fails ok, and a number without a menu entry fails IsLook; a stored
  // 300 reads back as 210.
  return ok && IsLook(id) ? id : kDefaultLook;
}

void WriteLook(QSettings& settings, int id) {
  settings.setValue(kLookKey, id);
  // Writes the choice out now instead of leaving it to QSettings' own later write.
  settings.sync();
}

QPalette LookPalette(int id, const QPalette& base) {
  return PaletteOf(StyleOf(id), base);
}

bool IsDarkLook(int id) {
  return StyleOf(id).dark;
}

void ApplyLook(int id) {
  const LookStyle look = StyleOf(id);
  // create returns null for a style that is not available; the current style then stays and only
  // the palette changes.
  if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look.style)))
    QApplication::setStyle(style);
  // Starts from the standard palette of the style just set, not from the application's current
  // palette, so the dark look's text colours do not linger after a change to a light one.
  QApplication::setPalette(PaletteOf(look, QApplication::style()->standardPalette()));
}
