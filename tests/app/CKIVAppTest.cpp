/*
 * Starts the whole application against a temporary folder and checks what startup and closing
 * leave behind: data folders, message boxes, window title, translations and the settings file.
 * Each test builds a CKIVApp from options, scripted prompts and a profile path, then calls
 * InitInstance before looking at documents or the main frame. The temporary folder holds both the
 * data and the profile, so a second application object in the same test sees what the first one
 * saved.
 */
#include "CKIVApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "CKIVView.h"
#include "CMainFrame.h"
#include "ScriptedPrompts.h"
#include "TimerIds.h"

namespace {
AppOptions TestOptions(const QString& root) {
  AppOptions o;
  o.dataRoot = root;
  o.instrumentPort = 0;  // free ports, so suites can run side by side
  o.flowPort = 0;
  return o;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Profile() const { return dir.filePath("profile.ini"); }
  QTemporaryDir dir;
  ScriptedPrompts prompts;
};
}  // namespace

TEST_F(Startup, CreatesBothDataFolderLevelsAndShowsTheLivePage) {
  // None of these parent folders exist, so startup has to create the root as well as the two
  // levels below it.
  const QString root = dir.filePath("not/yet/there");
  CKIVApp app(TestOptions(root), &prompts, Profile());
  ASSERT_TRUE(app.InitInstance());

  // The last level is 5013 although the options ask for port 0, so the folder name does not follow
  // the port in use.
  const QString folder = root + "/KIV-7000 Data/5013";
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_EQ(app.LiveDoc().m_dataFolder, folder);
  EXPECT_EQ(app.OpenDoc().m_dataFolder, folder);
  EXPECT_EQ(app.CompareDoc().m_dataFolder, folder);
  EXPECT_TRUE(prompts.shown.empty());

  CMainFrame* frame = app.MainFrame();
  EXPECT_EQ(app.LiveDoc().Title(), "主页面");
  EXPECT_EQ(frame->ActivePageIndex(), 0);
  EXPECT_TRUE(frame->TimerActive(timer_id::kMainTick));
  // With port 0 the system picks a free port, so the expected title is built from the port the
  // link really got.
  const QString port = QString::number(app.GetLink().InstrumentPort());
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) 设备连接失败！" + port);
}

// Qt's own buttons and file dialogs speak the program's language.
TEST_F(Startup, QtsOwnTextsAreInChinese) {
  CKIVApp app(TestOptions(dir.path()), &prompts, Profile());
  ASSERT_TRUE(app.InitInstance());
  // Without a loaded translation, translate returns its source text, so "Cancel" would come back
  // unchanged.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "查找范围：");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "文件名称(&N)：");
}

TEST_F(Startup, UsesAnExistingDataFolderWithoutAMessage) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("KIV-7000 Data/5013"));
  CKIVApp app(TestOptions(dir.path()), &prompts, Profile());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Startup, ReportsEachFolderThatCannotBeCreatedAndStillStarts) {
  // The plain file makes both levels fail, the first because its name is taken and the second
  // because its parent is no folder. Hence two boxes, and startup still goes on to start the main
  // tick.
  QFile blocker(dir.filePath("KIV-7000 Data"));  // a file where the folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  CKIVApp app(TestOptions(dir.path()), &prompts, Profile());
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(prompts.shown.size(), 2u);
  for (const PromptRecord& box : prompts.shown) {
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, "创建根目录失败！");
  }
  EXPECT_TRUE(app.MainFrame()->TimerActive(timer_id::kMainTick));
}

TEST_F(Startup, SettingsAreWrittenAtCloseAndReadAtTheNextStart) {
  {
    // The inner scope destroys the first application before the second one is created, as in a
    // real restart.
    CKIVApp app(TestOptions(dir.path()), &prompts, Profile());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.LiveDoc().m_fileName, "实验");  // no settings file yet: defaults
    app.LiveDoc().m_overshoot = 7;
    app.LiveDoc().m_fileName = "";
    app.MainFrame()->LiveChart()->SetSignalRange(800.0f);
    // Closing the window is what writes the settings, so the changes above must come before it.
    ASSERT_TRUE(app.MainFrame()->close());
  }
  EXPECT_TRUE(QFile::exists(dir.filePath("KIV-7000 Data/5013/setInfo.ssi")));

  CKIVApp again(TestOptions(dir.path()), &prompts, Profile());
  ASSERT_TRUE(again.InitInstance());
  EXPECT_EQ(again.LiveDoc().m_overshoot, 7);
  // An empty file name does not survive the restart: the default takes its place, while the other
  // two values return as set.
  EXPECT_EQ(again.LiveDoc().m_fileName, "实验");
  EXPECT_FLOAT_EQ(again.MainFrame()->LiveChart()->SignalRange(), 800.0f);
}
