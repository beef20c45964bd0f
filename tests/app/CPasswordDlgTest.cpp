/*
 * Drives the settings password dialog through its own OK button and checks what comes of it: the
 * boxes recorded by the scripted prompts, the count of accept callbacks and whether the dialog is
 * still visible. Type is the one way in for the tests that enter a password. Each test has its own
 * ini file in a new temporary folder, so a password changed in one can't reach another.
 */
#include "CPasswordDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "ScriptedPrompts.h"
#include "SettingsPassword.h"

namespace {

class CPasswordDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dlg.show();
  }
  // Types the text and presses "确定", as the user does.
  void Type(const QString& text) {
    dlg.PasswordEdit()->setText(text);
    for (auto* button : dlg.findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("确定")) return button->click();
    FAIL() << "no OK button";
  }

  // The order of these members matters: dlg takes settings and prompts and its callback counts in
  // accepted, so it is built after them and destroyed before them.
  QTemporaryDir dir;
  QSettings settings{dir.filePath("profile.ini"), QSettings::IniFormat};
  ScriptedPrompts prompts;
  int accepted = 0;
  CPasswordDlg dlg{settings, prompts, [this] { ++accepted; }};
};

TEST_F(CPasswordDlgTest, IsCaptionedAndMasksTheTypedText) {
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("密码"));
  EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(CPasswordDlgTest, WrongPasswordIsReportedAndTheDialogStaysOpen) {
  Type(QStringLiteral("quartz1"));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("密码错误！"));
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(accepted, 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.PasswordEdit()->text().isEmpty());

  // A second try with the right password still gets through.
  Type(QStringLiteral("quartz"));
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(CPasswordDlgTest, FactoryPasswordOpensTheSettingsAndCloses) {
  Type(QStringLiteral("quartz"));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CPasswordDlgTest, ChangedPasswordIsTheOneAsked) {
  // The dialog is already built and shown, so this also proves that it reads the password when OK
  // is pressed.
  ASSERT_TRUE(SettingsPassword::Change(settings, QStringLiteral("新的")));
  Type(QStringLiteral("quartz"));
  EXPECT_EQ(accepted, 0);
  ASSERT_EQ(prompts.shown.size(), 1u);
  Type(QStringLiteral("新的"));
  EXPECT_EQ(accepted, 1);
}

}  // namespace
