#pragma once
// Who the program says it is.

inline constexpr const char* kModelFamily = "KIV-7000";
// Shown texts, translated where they are shown (context "Identity").
inline constexpr const char* kAboutSecondLine = "化学吸附仪控制、采集与数据处理程序";
inline constexpr const char* kApplicationId = "KIV.AppID.NoVersion";
// The profile (settings) key under which the program keeps its choices. A
// key, never shown: it stays the same in every language.
inline constexpr const char* kProfileKey = "应用程序向导生成的本地应用程序";
inline constexpr const char* kProfileApp = "KIV";
inline constexpr const char* kDataFolderSuffix = " Data";
inline constexpr const char* kDataFolderPort = "5013";
inline constexpr const char* kFolderFailed = "创建根目录失败！";
