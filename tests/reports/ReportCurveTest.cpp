/*
 * Pins how a report copies a document's cut range, when that range counts as selected, and how a
 * sample index becomes a minutes:seconds label.
 */
#include "ReportCurve.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {

void Fill(CKIVDoc& doc, int n) {
  for (int i = 0; i < n; ++i) {
    // Each voltage is ten times its index, so an expected value names the sample it came from.
    doc.m_voltage.push_back(i * 10);
    doc.m_temperature.push_back(static_cast<float>(i) + 0.5f);
  }
}

TEST(ReportCurve, CopiesStartUpToButNotIncludingEnd) {
  CKIVDoc doc;
  Fill(doc, 10);
  doc.m_cutStart = 2;
  doc.m_cutEnd = 5;
  const ReportCurve curve = CopyReportCurve(doc);
  EXPECT_EQ(curve.voltage, (std::vector<std::int32_t>{20, 30, 40}));
  EXPECT_EQ(curve.temperature, (std::vector<float>{2.5f, 3.5f, 4.5f}));
  // The copy is the page's own: a later cut does not reach it.
  doc.m_voltage[2] = -1;
  EXPECT_EQ(curve.voltage[0], 20);
}

TEST(ReportCurve, RangesThatGiveNoOrAShorterCurve) {
  struct Case {
    int start, end;
    int size;
    bool save;
  };
  // A selection means an end above zero, even where the copy comes out empty, as for 7..3. Bounds
  // are held to the ten samples: 8..50 gives samples 8 and 9, -3..2 gives 0 and 1.
  for (const Case c :
       {Case{0, 0, 0, false}, Case{3, -2, 0, false}, Case{5, 5, 0, true}, Case{7, 3, 0, true},
        Case{8, 50, 2, true}, Case{-3, 2, 2, true}, Case{12, 20, 0, true}}) {
    CKIVDoc doc;
    Fill(doc, 10);
    doc.m_cutStart = c.start;
    doc.m_cutEnd = c.end;
    const ReportCurve curve = CopyReportCurve(doc);
    EXPECT_EQ(curve.Size(), c.size) << c.start << ".." << c.end;
    EXPECT_EQ(curve.temperature.size(), curve.voltage.size()) << c.start << ".." << c.end;
    EXPECT_EQ(HasSelectedRange(doc), c.save) << c.start << ".." << c.end;
  }
}

TEST(ReportCurve, TimeLabelsCountFiveSamplesASecond) {
  EXPECT_EQ(SampleTimeLabel(325), QStringLiteral("1:05"));
  EXPECT_EQ(SampleTimeLabel(3000), QStringLiteral("10:00"));
  // 379 / 5 = 75.8 s, and the fraction is dropped rather than rounded up to 1:16.
  EXPECT_EQ(SampleTimeLabel(379), QStringLiteral("1:15"));
}

}  // namespace
