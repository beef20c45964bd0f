// The table of report kinds: each kind is found by its tool name, and by its
// file's extension in whatever case the name has.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ReportKinds.h"

namespace {

TEST(ReportKinds, EachKindIsFoundByItsNameAndItsExtension) {
  std::set<std::string> names;
  for (const ReportKindEntry& entry : kReportKindEntries) {
    SCOPED_TRACE(entry.toolName);
    EXPECT_TRUE(names.insert(entry.toolName).second);
    EXPECT_EQ(&ReportKindEntryOf(entry.kind), &entry);
    EXPECT_EQ(FindReportKind(QString::fromLatin1(entry.toolName)), &entry);
    const QString upper = QString::fromLatin1(entry.extension).toUpper();
    bool found = false;
    for (const ReportKindEntry* kind : ReportKindsWithExtension(upper)) found |= kind == &entry;
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(FindReportKind(QStringLiteral("data")), nullptr);
  EXPECT_TRUE(ReportKindsWithExtension(QStringLiteral("dat")).empty());
}

// An empty file is no whole file of any kind: every kind has at least one
// field, so the tool never calls nothing a report.
TEST(ReportKinds, NoKindTakesAnEmptyFileAsWhole) {
  for (const ReportKindEntry& entry : kReportKindEntries)
    EXPECT_FALSE(entry.inspect(QByteArrayView()).complete) << entry.toolName;
}

}  // namespace
