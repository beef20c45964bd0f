#include "UaeStepTypes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <optional>

#include "QStringPrinter.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

// Each type's code range: its first code names no record, its last code the
// 99th; past the last type nothing is a step any more.
TEST(UaeStepTypesTest, CodeRangesFollowTheTable) {
  for (UaeStepType type : kUaeStepTypes) {
    const std::int32_t base = UaeCodeBase(type);
    SCOPED_TRACE(base);
    EXPECT_EQ(UaeCodeType(base), type);
    EXPECT_EQ(ReadStepCode(base), std::nullopt);
    EXPECT_EQ(ReadStepCode(base + 1), (UaeStepRef{type, 0}));
    EXPECT_EQ(ReadStepCode(base + kUaeMaxStepsPerType), (UaeStepRef{type, 98}));
  }
  const std::int32_t pastLast = kUaeStepTypeCount * kUaeCodesPerType;
  for (std::int32_t code : {-1, -100, pastLast, pastLast + 1}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UaeCodeType(code), std::nullopt);
    EXPECT_EQ(ReadStepCode(code), std::nullopt);
  }
}

// The editor's texts, exactly as the program has always shown them.
TEST(UaeStepTypesTest, NamesAndLabelsAreTheEditorsTexts) {
  const std::array<std::pair<const char*, const char*>, kUaeStepTypeCount> expected = {{
      {"气路控制", "气路控制3"},
      {"程序升温", "程序升温3"},
      {"等待时间", "等待时间3"},
      {"基线调零", "基线调零3"},
      {"脉冲", "脉冲3"},
      {"循环", "循环3"},
  }};
  for (UaeStepType type : kUaeStepTypes) {
    const auto& [name, label] = expected[UaeTypeSlot(type)];
    EXPECT_EQ(UaeStepName(type), QString::fromUtf8(name));
    EXPECT_EQ(UaeStepLabel(type, 3), QString::fromUtf8(label));
  }
}

// Every entry points at its own lists: a step of one type lands in that
// type's list of the document and of a run's program and in no other (wait
// minutes and loop counts share a record type, so a wrong list would still
// compile). It then goes through the template file and out again.
TEST(UaeStepTypesTest, EachTypeKeepsItsStepsInItsOwnListsThroughTheTemplate) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ForEachUaeStepType([&]<UaeStepType T>() {
    SCOPED_TRACE(static_cast<int>(T));
    CKIVDoc doc;
    RunProgram run;
    ASSERT_EQ(AppendUaeStep<T>(doc, UaeRecord<T>{}), UaeEditResult::Done);
    UaeStepList<T>(run).emplace_back();
    EXPECT_EQ(doc.m_uaeProgram, std::vector{UaeCodeBase(T) + 1});
    ForEachUaeStepType([&]<UaeStepType Other>() {
      const std::size_t own = Other == T ? 1 : 0;
      EXPECT_EQ(UaeStepList<Other>(doc).size(), own);
      EXPECT_EQ(UaeStepList<Other>(run).size(), own);
      EXPECT_EQ(UaeStepRecordCount(doc, Other), own);
    });

    const QString path = dir.filePath(QStringLiteral("one.uae"));
    ASSERT_TRUE(SaveUaeTemplate(doc, path));
    CKIVDoc loaded;
    ASSERT_TRUE(LoadUaeTemplate(loaded, path, false));
    EXPECT_EQ(loaded.m_uaeProgram, doc.m_uaeProgram);
    EXPECT_EQ(UaeStepList<T>(loaded), UaeStepList<T>(doc));

    EXPECT_EQ(DeleteUaeStep(loaded, 0), UaeEditResult::Done);
    EXPECT_TRUE(UaeStepList<T>(loaded).empty());
  });
}

// A type is full at its entry's count and says so in its own words.
TEST(UaeStepTypesTest, EachTypeIsFullAtItsEntrysCount) {
  ForEachUaeStepType([]<UaeStepType T>() {
    SCOPED_TRACE(static_cast<int>(T));
    CKIVDoc doc;
    UaeStepList<T>(doc).resize(static_cast<std::size_t>(UaeStepKind<T>::kMaxSteps) - 1);
    EXPECT_EQ(CanAddUaeStep(doc, T), UaeEditResult::Done);
    UaeStepList<T>(doc).emplace_back();
    EXPECT_EQ(CanAddUaeStep(doc, T), UaeStepKind<T>::kWhenFull);
    EXPECT_FALSE(UaeEditRefusal(UaeStepKind<T>::kWhenFull).isEmpty());
  });
}

}  // namespace
