#pragma once
// The application looks of the View menu, mapped to Qt styles and palettes.
// The choice is kept in the profile under "ApplicationLook".

#include <QString>
#include <vector>

class QSettings;

inline constexpr int kDefaultLook = 210;
inline constexpr const char* kLookKey = "ApplicationLook";

struct LookEntry {
  int id;
  const char* menuText;
  const char* submenu;  // non-null for the Office 2007 variants
};

const std::vector<LookEntry>& ApplicationLooks();
bool IsLook(int id);
// The stored look, or the default when none (or an unknown one) is stored.
int ReadLook(QSettings& settings);
void WriteLook(QSettings& settings, int id);
// Sets the style and palette of the whole application.
void ApplyLook(int id);
