/*
 * Drives the run-log list view against a document whose log the tests edit directly. Showing the
 * view is what starts its refreshing, and RefreshLog is then called by hand so that no test has to
 * wait for it.
 */
#include "CFormview1.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {

QStringList Listed(const CFormview1& view) {
  QStringList lines;
  for (int i = 0; i < view.List()->count(); ++i) lines << view.List()->item(i)->text();
  return lines;
}

TEST(Formview1, ListsTheRunLogInOrderFromFirstShow) {
  CKIVDoc doc;
  CFormview1 view(doc);
  EXPECT_FALSE(view.Refreshing());
  view.resize(300, 400);
  view.show();
  EXPECT_TRUE(view.Refreshing());
  EXPECT_EQ(view.List()->count(), 0);
  EXPECT_EQ(view.List()->geometry(), QRect(10, 10, 280, 380));

  doc.m_runLog.push_back(QStringLiteral("报警：可燃气体泄漏，请检查！ 09:30:05 2026-12-18"));
  doc.m_runLog.push_back(QStringLiteral("报警：3号压力传感器故障，请检查！ 09:31:00 2026-12-18"));
  view.RefreshLog();
  EXPECT_EQ(Listed(view), QStringList(doc.m_runLog.begin(), doc.m_runLog.end()));

  // Dropping the oldest line must show up as well, so a refresh that merely appended new lines
  // would fail here.
  doc.m_runLog.erase(doc.m_runLog.begin());
  view.RefreshLog();
  EXPECT_EQ(Listed(view), QStringList(doc.m_runLog.begin(), doc.m_runLog.end()));
}

TEST(Formview1, KeepsTheSelectedLineAcrossRefreshes) {
  CKIVDoc doc;
  for (int i = 0; i < 5; ++i) doc.m_runLog.push_back(QString::number(i));
  CFormview1 view(doc);
  view.show();
  view.List()->setCurrentRow(2);
  // Refreshing an unchanged log must not lose the selected row.
  view.RefreshLog();
  EXPECT_EQ(view.List()->currentRow(), 2);
  doc.m_runLog.push_back(QStringLiteral("5"));
  view.RefreshLog();
  EXPECT_EQ(view.List()->count(), 6);
  EXPECT_EQ(view.List()->currentRow(), 2);
}

}  // namespace
