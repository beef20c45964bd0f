/*
 * Checks the user's guide at two levels: the HTML text of the Chinese and English files, and the
 * window that shows them. The text tests find the files next to the test program and compare
 * section ids and links by regular expression. The window tests open the dialog directly in
 * English, then through the Help command of the main window in Chinese.
 */
#include "UserGuide.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>

#include "CommandIds.h"
#include "EnglishWindows.h"
#include "FrameFixture.h"

namespace {

// A file that can't be opened marks the test as failed but doesn't stop it; the caller then gets
// an empty text.
QString Read(const QString& file) {
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  return QString::fromUtf8(f.readAll());
}

// Returns what the first capture group matched, in text order, so a pattern needs one pair of
// parentheses around the wanted part.
QStringList Matches(const QString& text, const char* pattern) {
  QStringList found;
  for (const auto& m : QRegularExpression(QString::fromLatin1(pattern)).globalMatch(text))
    found << m.captured(1);
  return found;
}

// Both guides hold the same sections, every link within a page lands on one,
// and the English one is English throughout.
TEST(UserGuide, BothLanguagesHoldTheSameSectionsAndTheirLinksLand) {
  const QString dir = QCoreApplication::applicationDirPath();
  const QString zh = UserGuideFileFor(dir, Language::Chinese);
  const QString en = UserGuideFileFor(dir, Language::English);
  ASSERT_FALSE(zh.isEmpty());
  ASSERT_FALSE(en.isEmpty());
  const QString zhText = Read(zh), enText = Read(en);
  const QStringList sections = Matches(zhText, "id=\"([a-z]+)\"");
  EXPECT_EQ(sections, (QStringList{"start", "pulse", "reports", "analysis", "tool", "safety"}));
  // Lists are compared, not sets: the English sections must also come in the same order, with no
  // id missing or repeated.
  EXPECT_EQ(Matches(enText, "id=\"([a-z]+)\""), sections);
  for (const QString& text : {zhText, enText})
    for (const QString& link : Matches(text, "href=\"#([a-z]+)\""))
      EXPECT_TRUE(sections.contains(link)) << link.toStdString();
  EXPECT_FALSE(HasChinese(enText));
  EXPECT_TRUE(zhText.contains(QStringLiteral("脉冲化学吸附")));
}

TEST(UserGuide, TheWindowShowsTheGuideOfTheLanguage) {
  // Must stand before the dialog is built, since the title is checked in English; the setting
  // lasts as long as this object.
  ScopedEnglish english;
  CUserGuideDlg dlg(UserGuideFileFor(QCoreApplication::applicationDirPath(), Language::English));
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("User's guide"));
  EXPECT_TRUE(dlg.Browser()->toPlainText().contains(QStringLiteral("A pulse chemisorption run")));
  EXPECT_TRUE(ChineseTexts(dlg).isEmpty()) << ChineseTexts(dlg).join(u'|').toStdString();
}

using UserGuideMenu = FrameFixture;

// Help's first entry (F1) opens the guide beside the main window, which goes on.
TEST_F(UserGuideMenu, HelpOpensTheGuideOfTheProgramsLanguage) {
  EXPECT_EQ(CommandShortcut(cmd::kUserGuide), QKeySequence(Qt::Key_F1));
  frame->OnCommand(cmd::kUserGuide);
  // The search covers the frame's children, so the guide must be parented to the frame. The
  // pointer is asserted next because the lines after it dereference it.
  auto* guide = frame->findChild<CUserGuideDlg*>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  EXPECT_FALSE(guide->isModal());
  EXPECT_TRUE(guide->Browser()->toPlainText().contains(QStringLiteral("脉冲化学吸附实验")));
  EXPECT_TRUE(prompts.shown.empty());
  guide->close();
}

}  // namespace
