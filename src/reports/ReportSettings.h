#pragma once
// The texts of the PDF reports. The hotline number and the support address
// are settings of the installation, so that a distributor can put its own;
// they default to the maker's.

#include "PdfReportCommon.h"

class QSettings;

inline constexpr const char* kHotlineKey = "Report/Hotline";
inline constexpr const char* kSupportMailKey = "Report/SupportMail";
inline constexpr const char* kDefaultHotline = "400-000-7000";
inline constexpr const char* kDefaultSupportMail = "support@ostrel.example";

ReportTexts ReportTextsFrom(const QSettings& settings);
