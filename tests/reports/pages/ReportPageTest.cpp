/*
 * Checks that a report page keeps scroll position, bar and body offset in step, and how paths are
 * recognised as report files.
 */
#include "ReportPage.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "PageRig.h"

TEST(ReportPageTest, ScrollingMovesTheBodyThreePixelsAPosition) {
  PageRig rig(700);
  ReportPage page(rig.context, {455, 524}, nullptr);
  page.resize(700, 600);
  EXPECT_EQ(page.ScrollMaximum(), 76);
  EXPECT_TRUE(page.Scroll(ScrollAction::LineDown));
  // Drag takes an absolute position: after LineDown the result is 20, not 21, so the body sits at
  // -3 * 20 = -60.
  EXPECT_TRUE(page.Scroll(ScrollAction::Drag, 20));
  EXPECT_EQ(page.Body()->y(), -60);
  EXPECT_EQ(page.ScrollBar()->value(), 20);
  // A refused move through the bar itself leaves everything where it was.
  page.ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(page.ScrollPos(), 20);
  page.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(page.ScrollPos(), 19);
  EXPECT_EQ(page.Body()->y(), -57);
}

TEST(ReportPageTest, ReportFileOrPdfRestsOnTheLastCharacter) {
  EXPECT_TRUE(ReportPage::IsReportFilePath("/d/a.rept"));
  // Accepted like .rept because both end in t; the capital T below fails, so case counts.
  EXPECT_TRUE(ReportPage::IsReportFilePath("/d/a.txt"));
  EXPECT_FALSE(ReportPage::IsReportFilePath("/d/a.pdf"));
  EXPECT_FALSE(ReportPage::IsReportFilePath("/d/a.REPT"));
  EXPECT_TRUE(ReportPage::IsReportFilePath("/d/a.conc", "conc"));
  EXPECT_FALSE(ReportPage::IsReportFilePath("/d/a.pdf", "conc"));
}
