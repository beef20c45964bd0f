#pragma once
// The data folder "<root>/KIV-7000 Data/5013", created level by level.

#include <QString>

class Prompts;

// Creates the root when missing, then "<root>/KIV-7000 Data" and ".../5013"
// where they are missing.
// Each level that cannot be created is reported with "创建根目录失败！"; start-up
// goes on either way. Returns the full path of the second level.
QString CreateDataFolders(const QString& root, Prompts& prompts);
