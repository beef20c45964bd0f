// The table of export formats: on each page of the window a chosen name
// selects at most one format, so a new entry cannot hide behind an older one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ExportFormats.h"

namespace {

constexpr ExportPlace kWindowPlaces[] = {ExportPlace::LivePage, ExportPlace::OpenedPage,
                                         ExportPlace::ComparePage};

TEST(ExportFormats, EachPageOffersEveryFormatUnderItsOwnKindOfName) {
  for (const ExportPlace place : kWindowPlaces) {
    std::set<FileKind> kinds;
    for (const ExportFormat* format : ExportFormatsAt(place)) {
      SCOPED_TRACE(format->name);
      EXPECT_NE(format->windowKind, FileKind::Other);
      EXPECT_TRUE(kinds.insert(format->windowKind).second);
      EXPECT_EQ(WindowSaveFormat(place, format->windowKind), format);
    }
    EXPECT_EQ(WindowSaveFormat(place, FileKind::Other), nullptr);
  }
}

TEST(ExportFormats, NamesAreUniqueAndTheToolsHaveTheirUsage) {
  std::set<std::string> names;
  for (const ExportFormat& format : ExportFormats()) {
    SCOPED_TRACE(format.name);
    EXPECT_TRUE(names.insert(format.name).second);
    EXPECT_NE(format.write, nullptr);
    EXPECT_EQ(format.OfferedAt(ExportPlace::Tool), std::string(format.toolUsage) != "");
    EXPECT_EQ(ExportFormatNamed(ExportPlace::Tool, QString::fromLatin1(format.name)),
              format.OfferedAt(ExportPlace::Tool) ? &format : nullptr);
  }
  // The selection dialog exports a cut range, in one format.
  ASSERT_EQ(ExportFormatsAt(ExportPlace::Selection).size(), 1u);
  EXPECT_EQ(ExportFormatsAt(ExportPlace::Selection).front()->source, ExportSource::Series);
}

}  // namespace
