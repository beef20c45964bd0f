// The main window, its boxes and its dialogs in English: no Chinese left but
// what came from the user or a file, and every text fits its widget.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

#include "AlarmMonitor.h"
#include "CAboutDlg.h"
#include "CPasswordDlg.h"
#include "CommandIds.h"
#include "CommandJournal.h"
#include "EnglishWindows.h"
#include "FileBytes.h"
#include "FrameFixture.h"
#include "GasList.h"
#include "IdentityTexts.h"
#include "Link.h"
#include "MessageBoxPrompts.h"
#include "RecordingHooks.h"
#include "ShownLinkCaption.h"
#include "SnapshotRecovery.h"
#include "StatusRefresh.h"
#include "StopAll.h"
#include "TimerIds.h"

namespace {

// Three samples: 100 µV at 25.5 ℃, 200 at 26, 300 at 26.5.
const QByteArray kThreeSamples =
    Hex("03000000 64000000 0000CC41 C8000000 0000D041 2C010000 0000D441");

std::string Listed(const QStringList& texts) {
  return texts.join(QStringLiteral(" | ")).toStdString();
}

// Every box shown so far, title and text, that still holds Chinese.
QStringList ChineseBoxes(const ScriptedPrompts& prompts) {
  // An empty list is the passing result; otherwise the entries name the offending boxes in the
  // failure message.
  QStringList chinese;
  for (const PromptRecord& box : prompts.shown)
    if (HasChinese(box.title) || HasChinese(box.text)) chinese << box.title + ": " + box.text;
  return chinese;
}

class EnglishFrame : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Fails at once if the switch to English did not take, rather than through every text check
    // that follows.
    ASSERT_EQ(CurrentLanguage(), Language::English);
    frame->resize(CMainFrame::kFirstSize);  // as on a lab screen (offscreen's is smaller)
    frame->show();
    QApplication::processEvents();
  }
  // Calls the tick's work directly instead of waiting for the timer, then runs what the tick
  // queued, since some boxes are shown only after it has returned.
  void Tick() {
    frame->OnTimer(timer_id::kMainTick);
    QApplication::processEvents();
  }
  // Checks the whole frame in its present state, for language and for fit. Pending events run
  // first so that the texts and sizes measured are those after the last change. The state name
  // tells which of a test's several calls failed.
  void ExpectEnglish(const char* state) {
    QApplication::processEvents();
    EXPECT_EQ(ChineseTexts(*frame), QStringList()) << state << ": " << Listed(ChineseTexts(*frame));
    EXPECT_EQ(UnfittedTexts(*frame), QStringList())
        << state << ": " << Listed(UnfittedTexts(*frame));
  }

  // Members are built before SetUp runs, which puts the switch ahead of the frame. The base's own
  // members, the documents among them, are older still and were built before English was on.
  ScopedEnglish english;  // before the frame, which FrameFixture builds in SetUp
};

}  // namespace

TEST_F(EnglishFrame, MainWindowInEachPageAndState) {
  // The live page as it opens: its menus, the tool bar and the idle panes.
  ExpectEnglish("live page, idle");
  EXPECT_EQ(frame->Action(cmd::kOpen)->toolTip(), "Open");
  EXPECT_EQ(frame->Action(cmd::kOpen)->statusTip(), "Open an existing data file");
  EXPECT_EQ(frame->PaneText(0), "Ready");
  // Every tool bar button has room: none goes to the overflow menu.
  const QToolBar* tools = frame->findChild<QToolBar*>();
  ASSERT_NE(tools, nullptr);
  // The size hint is the width the bar needs to show all its buttons, so it may not exceed the
  // frame's width at its first size.
  EXPECT_LE(tools->sizeHint().width(), frame->width());

  // Connected, with readings and a gas on MFC-1: the caption and the panes.
  link.alive = true;
  // The whole ring holds one value, so the pane's figure does not depend on which entries it
  // reads: 1500 µV shows as 1.500mv.
  for (auto& s : readings.signalRing) s = 1500;
  readings.bedTemp = 25.5f;
  readings.flow[0] = 30.0f;
  liveDoc.m_panelGas[0].gasName = QLatin1Char('[') + GasListText(kNitrogenListIndex) + u']';
  Tick();
  // FakeLink sets a Chinese caption on each tick, so an English title proves that the frame
  // translates what the link hands it.
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) instrument connected, port 5013");
  EXPECT_EQ(frame->PaneText(1), "Voltage: 1.500mv");
  EXPECT_EQ(frame->PaneText(2), "Bed temp.: 25.5℃");
  ExpectEnglish("live page, connected");

  // The furnace thermocouple alarm stops the readings.
  readings.alarm[alarm_slot::kFurnaceThermocouple] = 1;
  Tick();
  // The bed temperature is still 25.5 here: the alarm takes precedence over a reading that looks
  // normal.
  EXPECT_EQ(frame->PaneText(2), "Bed temp.: thermocouple fault");
  readings.alarm[alarm_slot::kFurnaceThermocouple] = 0;
  link.alive = false;
  Tick();
  EXPECT_EQ(frame->windowTitle(), "KIV-7000(V2) instrument connection failed, port 5013");

  // An opened data file: the main menus replace the live page's.
  const QString data = QDir(dir.path()).filePath("run.dat");
  PutFile(data, kThreeSamples);
  ASSERT_TRUE(frame->OpenDataFileAt(data));
  ExpectEnglish("opened page");
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
}

TEST_F(EnglishFrame, SafeStateOfferAndItsNoticeOnceTheInstrumentIsBack) {
  // The last run was heating towards 300 ℃ with zone 0 held at 120 ℃, so the offer has more than
  // one kind of item to put into English.
  CommandedState state;
  state.heating = true;
  state.segmentCount = 1;
  state.segments[0] = {300, 10, 0};
  state.zoneOn[0] = 1;
  state.zoneTemp[0] = 120;
  prompts.answers = {PromptAnswer::Yes};
  // The link is still down at this point, so the Yes can't be carried out yet and stays pending
  // until a tick finds the instrument alive.
  frame->OfferSafeState(state);
  link.alive = true;
  // The second box is the notice that all was stopped, and it comes from a tick. The loop ends as
  // soon as that box is recorded; after 60 ticks without it the size check below fails, so the
  // test can't hang.
  for (int i = 0; i < 60 && prompts.shown.size() < 2; ++i) Tick();
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_TRUE(prompts.shown[0].text.startsWith("The last run did not end normally: "));
  EXPECT_EQ(prompts.shown[0].title, "Warning");
  EXPECT_TRUE(prompts.shown[1].text.startsWith("Everything stopped: "));
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
}

TEST_F(EnglishFrame, SnapshotOfferAndItsDeletion) {
  const QString folder = QDir(dir.path()).filePath("data");
  ASSERT_TRUE(QDir().mkpath(folder));
  PutFile(QDir(folder).filePath("crash-20261218093005.dat"), kThreeSamples);
  prompts.answers = {PromptAnswer::No, PromptAnswer::Ok};  // delete, and yes, really
  EXPECT_EQ(OfferSnapshotRecovery(folder, prompts, *frame), 1);
  ASSERT_EQ(prompts.shown.size(), 2u);
  // Three samples are too short a run to reach 0.1 min, so the length reads 0.0.
  EXPECT_TRUE(prompts.shown[0].text.contains("3 samples, about 0.0 min"))
      << prompts.shown[0].text.toStdString();
  EXPECT_TRUE(prompts.shown[1].text.startsWith("Delete the data snapshot crash-20261218093005"));
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
}

TEST_F(EnglishFrame, AboutBoxAndPasswordDialog) {
  // Functions rather than finished dialogs, so that each dialog is built when its turn comes and
  // destroyed before the next. The frame is the parent, but the unique_ptr deletes the dialog
  // first, which also takes it off the frame's list of children.
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"about", [&] { return std::make_unique<CAboutDlg>(frame.get()); }},
      {"password",
       [&] { return std::make_unique<CPasswordDlg>(*settings, prompts, nullptr, frame.get()); }},
  };
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(ChineseTexts(*dialog), QStringList())
        << name << ": " << Listed(ChineseTexts(*dialog));
    EXPECT_EQ(UnfittedTexts(*dialog), QStringList())
        << name << ": " << Listed(UnfittedTexts(*dialog));
  }
  EXPECT_EQ(AboutSecondLine(),
            "Chemisorption analyzer control, acquisition and data processing program");
}

TEST_F(EnglishFrame, WrongPasswordAndTheOtherNotices) {
  // No accept callback is given: a wrong password must be reported without reaching it.
  CPasswordDlg password(*settings, prompts, nullptr, frame.get());
  password.findChild<QLineEdit*>()->setText("not it");
  password.OnOK();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, "Notice");
  EXPECT_EQ(prompts.shown[0].text, "Wrong password.");

  // A folder that cannot be made, a file that cannot be opened.
  EXPECT_EQ(FolderFailedText(), "Creating the data folder failed.");
  EXPECT_FALSE(frame->OpenDataFileAt(QDir(dir.path()).filePath("missing.dat")));
  // Looks at the last box because the password notice is still in the list.
  EXPECT_EQ(prompts.shown.back().text, "Cannot open the file.");
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
}

TEST(EnglishPrompts, StopAllAsksEveryQuestionInEnglish) {
  ScopedEnglish english;
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  RecordingHooks hooks;
  // One question for the heating, one for each of the four zones and one for the cold trap make
  // the six expected below. The flows are left at zero and add none. The heating comes first and
  // the cold trap last, which fixes indexes 0 and 5.
  doc.m_programRunning = 1;
  doc.m_zoneOn = {1, 1, 1, 1};
  doc.m_coldOn = 1;
  EXPECT_TRUE(ConfirmStopAll(doc, commands, wire, prompts, hooks));
  ASSERT_EQ(prompts.shown.size(), 6u);
  EXPECT_EQ(prompts.shown[0].text, "The heating program will stop!");
  EXPECT_EQ(prompts.shown[5].text, "Cold-trap control will stop!");
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
}

TEST(EnglishPrompts, AlarmWarningsAndRunLogLines) {
  ScopedEnglish english;
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FixedClock clock;
  LiveReadings readings;
  AlarmMonitor alarms(readings, doc, commands, prompts, clock, nullptr);
  // The caller keeps the count for each alarm slot, so the same array must go into every call for
  // the counts to build up.
  std::array<std::int32_t, kAlarmSlots> ticks{};
  readings.alarm[5] = 1;  // flammable gas
  readings.alarm[alarm_slot::kFirstPressureSensor] = 1;
  // An alarm has to last for several calls before its box is shown. Counting from 0 up to and
  // including kShowAt makes kShowAt + 1 calls. No events are processed here, so both boxes must
  // come from within these calls.
  for (int i = 0; i <= AlarmMonitor::kShowAt; ++i) alarms.MonitorAlarms(ticks);
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[0].text, "Flammable gas leak, please check!");
  EXPECT_EQ(prompts.shown[1].text, "Pressure sensor 1 fault, please check.");
  EXPECT_EQ(ChineseBoxes(prompts), QStringList()) << Listed(ChineseBoxes(prompts));
  for (const QString& line : doc.m_runLog) EXPECT_FALSE(HasChinese(line)) << line.toStdString();
}

// The real box: its buttons, the custom ones of the snapshot offer included.
TEST(EnglishPrompts, MessageBoxButtons) {
  ScopedEnglish english;
  MessageBoxPrompts boxes;
  const std::pair<PromptButtons, QStringList> cases[] = {
      {PromptButtons::OkCancel, {"OK", "Cancel"}},
      {PromptButtons::YesNo, {"Yes", "No"}},
      {PromptButtons::OpenKeepDelete, {"Open", "Delete", "Keep"}},
  };
  for (const auto& [buttons, expected] : cases) {
    QStringList shown;
    // Queued before the box opens, because Message blocks until the box is closed. The timer fires
    // inside the box's own event loop, reads the buttons and rejects the box so that Message
    // returns.
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) shown << b->text();
      box->reject();
    });
    boxes.Message(NoticeTitle(), "Text", PromptIcon::Question, buttons);
    // Presence and number are checked but not order, since the platform's style decides how a
    // message box arranges its buttons.
    for (const QString& text : expected) EXPECT_TRUE(shown.contains(text)) << Listed(shown);
    EXPECT_EQ(shown.size(), expected.size()) << Listed(shown);
  }
}

// The link builds its caption without Qt; the window shows it translated.
TEST(EnglishPrompts, LinkCaptionsAreTranslatedWhereShown) {
  {
    ScopedEnglish english;
    EXPECT_EQ(ShownLinkCaption(std::string(kModelName) + kCaptionFailed + "5013"),
              "KIV-7000(V2) instrument connection failed, port 5013");
    // A second port shows that the number is carried over from the caption and is not part of the
    // translated text.
    EXPECT_EQ(ShownLinkCaption(std::string(kModelName) + kCaptionConnected + "6013"),
              "KIV-7000(V2) instrument connected, port 6013");
    // A caption with neither of the two endings passes through unchanged.
    EXPECT_EQ(ShownLinkCaption("KIV-7000(V2)"), "KIV-7000(V2)");
  }
  // English ended with the block above, so the same function now gives the Chinese caption.
  EXPECT_EQ(ShownLinkCaption(std::string(kModelName) + kCaptionConnected + "5013"),
            QString::fromUtf8("KIV-7000(V2) 设备连接成功！5013"));
}
