#pragma once
// The document of the comparison page, which overlays curves of several runs.
// It holds what start-up gives it; the curves and their handling come with
// the comparison page itself.

#include <QString>
#include <cstdint>

class CCompareDoc {
 public:
  static constexpr std::int32_t kDocKind = 2;

  QString Title() const { return QStringLiteral("比较页面"); }

  QString m_dataFolder;
  std::int32_t m_docKind = kDocKind;
  std::int32_t m_exportStep = 0;  // samples skipped between spreadsheet rows
};
