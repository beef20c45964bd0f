#pragma once
// The texts of Identity.h that the program shows, in the language installed.

#include <QString>

// The About box's second line (kAboutSecondLine).
QString AboutSecondLine();
// The notice when a data folder cannot be made (kFolderFailed).
QString FolderFailedText();
