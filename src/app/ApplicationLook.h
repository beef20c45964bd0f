#pragma once
// The application looks of the View menu, mapped to Qt styles and palettes.
// The choice is kept in the profile under "ApplicationLook".

#include <QString>
#include <vector>

class QPalette;
class QSettings;

inline constexpr int kDefaultLook = 210;
inline constexpr const char* kLookKey = "ApplicationLook";

struct LookEntry {
  int id;
  const char* menuText;
  const char* submenu;  // non-null for the Office 2007 variants
};

const std::vector<LookEntry>& ApplicationLooks();
// A look's menu text (or its submenu's) as shown in the language installed.
QString LookMenuText(const char* text);
bool IsLook(int id);
// The stored look, or the default when none (or an unknown one) is stored.
int ReadLook(QSettings& settings);
void WriteLook(QSettings& settings, int id);
// The palette of a look over a style's own palette. Every look greys its
// disabled texts towards its window colour, so a disabled command reads as
// disabled on light and dark looks alike.
QPalette LookPalette(int id, const QPalette& base);
// Dark looks need light toolbar pictures.
bool IsDarkLook(int id);
// Sets the style and palette of the whole application.
void ApplyLook(int id);
