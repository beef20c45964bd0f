/*
 * Drives the settings dialog through its own widgets and checks the three places where an entry
 * can show up: the document, the recorded wire frames and the recorded prompts. The fixture owns
 * those three and builds the dialog over them on first use, so they can be prepared before it
 * opens. Range and purge frames go to the flow module, overshoot and bridge voltage frames to the
 * instrument, and the loop volume is stored without a frame. Purge time advances by calling the
 * tick directly, and prompts take their answers from a queue filled beforehand.
 */
#include "CSetDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "CChangePasswordDlg.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "ScriptedPrompts.h"
#include "SettingsPassword.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The order of the members matters. The settings need the directory's path and the command sender
// needs the wire, so each comes after what it uses. The dialog is last and is therefore destroyed
// first, while the document, sender and wire it refers to still exist; a dialog destroyed during a
// purge still sends a stop frame through them.
class CSetDlgTest : public ::testing::Test {
 protected:
  // The three ranges differ, so a test can tell which channel's value the dialog shows or changes.
  CSetDlgTest() {
    doc.m_flowRange = {200, 500, 1000};
    doc.m_overshoot = 4;
    doc.m_loopVolume = 0.5f;
    doc.m_bridgeVoltage = 9;
  }
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Builds the dialog on the first call and returns the same one afterwards. After dlg.reset() the
  // next call builds a new one. It is shown at once because the closing tests depend on its
  // visibility.
  CSetDlg& Dialog() {
    if (!dlg) {
      dlg = std::make_unique<CSetDlg>(doc, commands, prompts, settings);
      dlg->show();
    }
    return *dlg;
  }
  // Finds the button by its object name, not by its caption. A failed ASSERT leaves only this
  // helper, so the calling test carries on after the failure is recorded.
  void Click(const char* name) {
    auto* button = Dialog().findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  // The index counts from zero, so 2 is the third channel. The answer has to be queued before the
  // click, because the confirmation is asked while the click is being handled.
  void StartPurge(int listIndex) {
    Dialog().PurgeChannelList()->setCurrentIndex(listIndex);
    prompts.answers.push_back(PromptAnswer::Ok);
    Dialog().PurgeButton()->click();
  }
  // Comparing the whole list checks the number and order of the messages as well as their wording.
  std::vector<QString> Texts() const {
    std::vector<QString> out;
    for (const auto& p : prompts.shown) out.push_back(p.text);
    return out;
  }

  QTemporaryDir dir;
  QSettings settings{dir.filePath("profile.ini"), QSettings::IniFormat};
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  std::unique_ptr<CSetDlg> dlg;
};

TEST_F(CSetDlgTest, OpensWithTheDocumentsSettingsAndFirstChannels) {
  CSetDlg& d = Dialog();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("设置"));
  EXPECT_FALSE(d.isModal());
  EXPECT_EQ(d.RangeChannelList()->currentText(), QStringLiteral("MFC-1"));
  EXPECT_EQ(d.PurgeChannelList()->count(), 3);
  EXPECT_EQ(d.PurgeChannelList()->itemText(2), QStringLiteral("MFC-3"));
  EXPECT_EQ(d.RangeEdit()->text(), QStringLiteral("200"));
  EXPECT_EQ(d.OvershootEdit()->text(), QStringLiteral("4"));
  EXPECT_EQ(d.LoopVolumeEdit()->text(), QStringLiteral("0.5"));
  EXPECT_EQ(d.BridgeVoltageEdit()->text(), QStringLiteral("9"));
  EXPECT_EQ(d.PurgeButton()->text(), QStringLiteral("开始"));
  EXPECT_EQ(d.RemainingLabel()->text(), QStringLiteral("0"));
  // Filling the widgets while the dialog is built must not count as an entry, so nothing may have
  // been sent yet.
  EXPECT_TRUE(wire.events.empty());

  // Choosing another channel reloads the range field from the document: index 2 gives 1000.
  d.RangeChannelList()->setCurrentIndex(2);
  EXPECT_EQ(d.RangeEdit()->text(), QStringLiteral("1000"));
}

TEST_F(CSetDlgTest, LabelsTheOvershootAndBridgeVoltageWithTheRangesOfTheLimits) {
  QStringList labels;
  for (const QLabel* label : Dialog().findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("(1-10)")));
  EXPECT_TRUE(labels.contains(QStringLiteral("v(0-14)")));
}

TEST_F(CSetDlgTest, FlowRangeIsStoredForTheChosenChannelAndSent) {
  Dialog().RangeChannelList()->setCurrentIndex(1);
  Dialog().RangeEdit()->setText(QStringLiteral("500"));
  // Channel 1 already holds 500 from the fixture. Zeroing it after the text is entered proves that
  // the 500 found below was stored by the click.
  doc.m_flowRange[1] = 0;
  Click("rangeOk");
  EXPECT_EQ(doc.m_flowRange[1], 500);
  EXPECT_EQ(doc.m_flowRange[0], 200);
  // 500 is 0x01F4 and goes out high byte first, as 0x01 0xF4. The byte before it is 0x11 for list
  // index 1, and the frame ends in 0xFF 0xFC.
  EXPECT_EQ(wire.events,
            (std::vector{FrameEvent(Peer::FlowModule, {0x3E, 0x11, 0x01, 0xF4, 0xFF, 0xFC})}));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CSetDlgTest, OvershootOutsideOneToTenIsRefusedWithNothingSent) {
  // The texts are the nearest values outside each bound, a negative number, an empty field and a
  // non-numeric character. All must give the same notice and leave the stored 4 alone.
  for (const char* text : {"0", "11", "-3", "", "五"}) {
    SCOPED_TRACE(text);
    prompts.shown.clear();
    Dialog().OvershootEdit()->setText(QString::fromUtf8(text));
    Click("overshootOk");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("数值 无效！"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(doc.m_overshoot, 4);
  }
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(CSetDlgTest, OvershootAtTheBoundsIsStoredAndSent) {
  // Both bounds are allowed values. Neither equals the fixture's 4, so each round has to change
  // the document.
  const std::pair<const char*, std::uint8_t> cases[] = {{"1", 0x01}, {"10", 0x0A}};
  for (const auto& [text, byte] : cases) {
    wire.Clear();
    Dialog().OvershootEdit()->setText(QString::fromLatin1(text));
    Click("overshootOk");
    EXPECT_EQ(doc.m_overshoot, byte);
    EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::Instrument, {0x49, byte, 0xFF, 0xFC})}));
  }
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CSetDlgTest, LoopVolumeIsStoredOnlyAndBridgeVoltageSendsItsLowByte) {
  Dialog().LoopVolumeEdit()->setText(QStringLiteral("1.25"));
  Click("loopVolumeOk");
  EXPECT_FLOAT_EQ(doc.m_loopVolume, 1.25f);
  EXPECT_TRUE(wire.events.empty());

  // 0 and 14 are the ends of the range printed beside the field, so zero counts as a valid voltage
  // here, unlike a range or loop volume of zero.
  const std::pair<int, std::uint8_t> voltages[] = {{12, 0x0C}, {0, 0x00}, {14, 0x0E}};
  for (const auto& [volts, byte] : voltages) {
    wire.Clear();
    Dialog().BridgeVoltageEdit()->setText(QString::number(volts));
    Click("bridgeVoltageOk");
    EXPECT_EQ(doc.m_bridgeVoltage, volts);
    EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::Instrument, {0x3C, byte, 0xFF, 0xFC})}));
  }
  EXPECT_TRUE(prompts.shown.empty());
}

// What the instrument cannot mean is refused by its field and not sent: a
// bridge voltage of 268 V would arrive as 12 V, a range of 70000 ml/min as
// 4464.
TEST_F(CSetDlgTest, ValuesOutsideTheLimitsAreRefusedByField) {
  // The first and third entries would fit the frame only by losing their upper bits: 268 is 0x10C
  // with low byte 0x0C, and 70000 - 65536 = 4464. The others lie at or below zero.
  const struct {
    QLineEdit* edit;
    const char* text;
    const char* button;
    const char* notice;
  } cases[] = {
      {Dialog().BridgeVoltageEdit(), "268", "bridgeVoltageOk", "桥压 无效！"},
      {Dialog().BridgeVoltageEdit(), "-1", "bridgeVoltageOk", "桥压 无效！"},
      {Dialog().RangeEdit(), "70000", "rangeOk", "量程 无效！"},
      {Dialog().RangeEdit(), "0", "rangeOk", "量程 无效！"},
      {Dialog().LoopVolumeEdit(), "0", "loopVolumeOk", "体积 无效！"},
      {Dialog().LoopVolumeEdit(), "-0.5", "loopVolumeOk", "体积 无效！"},
  };
  for (const auto& c : cases) {
    prompts.shown.clear();
    c.edit->setText(QString::fromLatin1(c.text));
    Click(c.button);
    // Comparing the full list also catches a second notice or one that names another field.
    ASSERT_EQ(Texts(), std::vector<QString>{QString::fromUtf8(c.notice)}) << c.text;
  }
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_flowRange[0], 200);
  EXPECT_FLOAT_EQ(doc.m_loopVolume, 0.5f);
  EXPECT_EQ(doc.m_bridgeVoltage, 9);
}

// Text that is not a number names its field and changes nothing.
TEST_F(CSetDlgTest, UnreadableNumbersAreReportedByField) {
  Dialog().RangeEdit()->setText(QStringLiteral("abc"));
  Click("rangeOk");
  // QString's conversion to a floating-point number can accept "nan", and a test such as value <=
  // 0 is false for it. The field therefore needs more than a successful conversion and a lower
  // limit.
  Dialog().LoopVolumeEdit()->setText(QStringLiteral("nan"));
  Click("loopVolumeOk");
  // A number followed by its unit is refused as a whole; the leading 12 is not taken.
  Dialog().BridgeVoltageEdit()->setText(QStringLiteral("12V"));
  Click("bridgeVoltageOk");
  EXPECT_EQ(Texts(),
            (std::vector<QString>{QStringLiteral("量程 无效！"), QStringLiteral("体积 无效！"),
                                  QStringLiteral("桥压 无效！")}));
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_flowRange[0], 200);
  EXPECT_FLOAT_EQ(doc.m_loopVolume, 0.5f);
  EXPECT_EQ(doc.m_bridgeVoltage, 9);
}

TEST_F(CSetDlgTest, PurgeOfThirdChannelStartsAndStopsAfterSixtyTicks) {
  StartPurge(2);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("确定开始气路清洗？"));
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
  // In the second byte the high digit is 1 for start and 2 for stop, and the low digit is the
  // channel index: 0x12 starts index 2 and 0x22 stops it.
  EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::FlowModule, {0x3D, 0x12, 0xFF, 0xFC})}));

  CSetDlg& d = Dialog();
  EXPECT_EQ(d.PurgeButton()->text(), QStringLiteral("停止"));
  EXPECT_FALSE(d.PurgeChannelList()->isEnabled());
  EXPECT_EQ(d.RemainingLabel()->text(), QStringLiteral("60"));
  EXPECT_TRUE(d.PurgeTimerActive());

  wire.Clear();
  // Each tick takes one from the remaining count, so 59 ticks leave 60 - 59 = 1 with the purge
  // still running and nothing more sent. The sixtieth tick sends the stop.
  for (int i = 0; i < 59; ++i) d.PurgeTick();
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(d.RemainingLabel()->text(), QStringLiteral("1"));
  EXPECT_TRUE(d.PurgeRunning());

  d.PurgeTick();
  EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::FlowModule, {0x3D, 0x22, 0xFF, 0xFC})}));
  EXPECT_EQ(d.PurgeButton()->text(), QStringLiteral("开始"));
  EXPECT_TRUE(d.PurgeChannelList()->isEnabled());
  EXPECT_EQ(d.RemainingLabel()->text(), QStringLiteral("0"));
  EXPECT_FALSE(d.PurgeTimerActive());

  // A late tick after the end does nothing.
  wire.Clear();
  d.PurgeTick();
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(CSetDlgTest, StopButtonEndsThePurgeOfTheChannelThatWasStarted) {
  StartPurge(0);
  Dialog().PurgeTick();
  wire.Clear();
  Dialog().PurgeButton()->click();
  EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::FlowModule, {0x3D, 0x20, 0xFF, 0xFC})}));
  EXPECT_EQ(prompts.shown.size(), 1u);  // stopping asks nothing
  // One tick had left 59. Stopping by hand sets the count to zero at once, as running out does.
  EXPECT_EQ(Dialog().RemainingSeconds(), 0);
  EXPECT_EQ(Dialog().PurgeButton()->text(), QStringLiteral("开始"));
  EXPECT_FALSE(Dialog().PurgeTimerActive());
}

TEST_F(CSetDlgTest, CancelledStartSendsNothing) {
  prompts.answers.push_back(PromptAnswer::Cancel);
  Dialog().PurgeButton()->click();
  EXPECT_EQ(prompts.shown.size(), 1u);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_FALSE(Dialog().PurgeRunning());
  EXPECT_EQ(Dialog().PurgeButton()->text(), QStringLiteral("开始"));
  EXPECT_TRUE(Dialog().PurgeChannelList()->isEnabled());
}

TEST_F(CSetDlgTest, ClosingDuringPurgeAsksAndCancelKeepsItRunning) {
  StartPurge(1);
  // Ten ticks leave 50. The tick after the cancelled close must then give 49, which shows that the
  // count was neither reset nor paused by the question.
  for (int i = 0; i < 10; ++i) Dialog().PurgeTick();
  wire.Clear();
  prompts.shown.clear();

  prompts.answers.push_back(PromptAnswer::Cancel);
  // close() returns false when the dialog ignores its close event, which is how Cancel keeps the
  // window open.
  EXPECT_FALSE(Dialog().close());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("气路清洗将停止！"));
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_TRUE(Dialog().isVisible());
  EXPECT_TRUE(Dialog().PurgeRunning());
  EXPECT_TRUE(Dialog().PurgeTimerActive());
  EXPECT_TRUE(wire.events.empty());
  Dialog().PurgeTick();
  EXPECT_EQ(Dialog().RemainingSeconds(), 49);

  prompts.answers.push_back(PromptAnswer::Ok);
  EXPECT_TRUE(Dialog().close());
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_FALSE(Dialog().PurgeTimerActive());
  EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::FlowModule, {0x3D, 0x21, 0xFF, 0xFC})}));
}

TEST_F(CSetDlgTest, ClosingWhenIdleAsksNothingAndDestroyingStopsARunningPurge) {
  EXPECT_TRUE(Dialog().close());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(wire.events.empty());

  // Drops the closed dialog so that StartPurge works on a newly built one.
  dlg.reset();
  StartPurge(2);
  wire.Clear();
  // The stop frame has to be sent during destruction, without a close event coming first.
  dlg.reset();
  EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::FlowModule, {0x3D, 0x22, 0xFF, 0xFC})}));
}

// The password change: two masked entries that must agree.
TEST_F(CSetDlgTest, ChangePasswordButtonOpensAModalAskThatNeedsTwoEqualEntries) {
  // The click has to return while the password dialog is still open, since the test then finds and
  // fills it. It is modal, yet must not run a blocking loop of its own.
  Click("changePassword");
  auto* ask = Dialog().findChild<CChangePasswordDlg*>();
  ASSERT_NE(ask, nullptr);
  EXPECT_TRUE(ask->isModal());
  EXPECT_EQ(ask->NewEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(ask->RepeatEdit()->echoMode(), QLineEdit::Password);

  struct Try {
    const char* first;
    const char* second;
    const char* message;
  };
  // The first pair agrees but is empty, so equality alone is not enough. The second pair is filled
  // but differs.
  const Try refused[] = {{"", "", "新密码不能为空！"}, {"lab1", "lab2", "两次输入的密码不一致！"}};
  for (const auto& t : refused) {
    prompts.shown.clear();
    ask->NewEdit()->setText(QString::fromUtf8(t.first));
    ask->RepeatEdit()->setText(QString::fromUtf8(t.second));
    ask->OnOK();
    EXPECT_EQ(Texts(), (std::vector{QString::fromUtf8(t.message)}));
    EXPECT_TRUE(ask->isVisible());
    EXPECT_TRUE(ask->NewEdit()->text().isEmpty());
  }
  // The profile starts empty, so this is the password accepted before any has been stored. The
  // refused attempts must leave it valid, and the successful change below must end it.
  EXPECT_TRUE(SettingsPassword::Check(settings, QStringLiteral("quartz")));

  prompts.shown.clear();
  // Characters outside ASCII show that the password survives being stored and checked again.
  ask->NewEdit()->setText(QStringLiteral("催化剂"));
  ask->RepeatEdit()->setText(QStringLiteral("催化剂"));
  ask->OnOK();
  EXPECT_EQ(Texts(), (std::vector{QStringLiteral("密码已修改！")}));
  EXPECT_FALSE(ask->isVisible());
  EXPECT_TRUE(SettingsPassword::Check(settings, QStringLiteral("催化剂")));
  EXPECT_FALSE(SettingsPassword::Check(settings, QStringLiteral("quartz")));
}

}  // namespace
