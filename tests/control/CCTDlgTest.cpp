/*
 * Checks the temperature dialog of a single heating zone in three modes. In manual mode a click on
 * the start button checks the temperature, sends one frame and updates the zone in the document.
 * In new-step mode the click changes the step being edited and sends nothing, and in view mode
 * nothing can be changed. The button's caption and the lock on the edit follow the stored on flag,
 * at opening as well as after a click. Dialogs opened in one test share the document and the wire,
 * so the effects of an earlier one are still there for the next.
 */
#include "CCTDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CTDlgTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the dialogs go while the document, commands and
  // prompts they were given still exist. A QPointer turns null if its dialog is already gone, and
  // deleting null does nothing.
  void TearDown() override {
    for (QPointer<CCTDlg>& d : dialogs) delete d.data();
  }

  CCTDlg& Open(int zone, PanelMode mode = kPanelManual) {
    auto* dlg = new CCTDlg(zone, mode, doc, commands, prompts);
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  // The wire must hold this one frame and nothing else: unlike the furnace commands, a zone
  // command is not repeated.
  std::vector<WireEvent> Sent(const Bytes& frame) { return {FrameEvent(Peer::Instrument, frame)}; }

  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  CKIVDoc doc;
  std::vector<QPointer<CCTDlg>> dialogs;
};

TEST_F(CTDlgTest, ListsOnlyTheGivenZone) {
  // The position in this list is the zone number, the same index that m_zoneOn and m_zoneTemp use.
  const char* names[] = {"TCD恒温", "六通阀恒温", "蒸汽发生器恒温", "管路恒温"};
  for (int z = 0; z < 4; ++z) {
    CCTDlg& dlg = Open(z);
    ASSERT_EQ(dlg.Category()->count(), 1);
    EXPECT_EQ(dlg.Category()->itemText(0), QString::fromUtf8(names[z]));
  }
}

TEST_F(CTDlgTest, LabelsTheEditWithTheRangeOfTheLimits) {
  QStringList labels;
  for (const QLabel* label : Open(1).findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("℃(50-200)"))) << labels.join(u' ').toStdString();
}

TEST_F(CTDlgTest, SwitchesTheDetectorZoneOnAtItsSetpoint) {
  CCTDlg& dlg = Open(0);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("开始升温"));
  dlg.TempEdit()->setText("120");
  dlg.StartButton()->click();
  // The setpoint travels in the second and third bytes: 120 is 0x78, so they read 0x00, 0x78.
  EXPECT_EQ(wire.events, Sent({0x41, 0x00, 0x78, 0x30, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_EQ(doc.m_zoneTemp[0], 120);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("停止升温"));
  EXPECT_FALSE(dlg.TempEdit()->isEnabled());
}

TEST_F(CTDlgTest, SwitchesTheSteamGeneratorZoneOff) {
  doc.m_zoneOn[2] = 1;
  doc.m_zoneTemp[2] = 150;
  CCTDlg& dlg = Open(2);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("停止升温"));
  EXPECT_EQ(dlg.TempEdit()->text(), QStringLiteral("150"));
  EXPECT_FALSE(dlg.TempEdit()->isEnabled());
  dlg.StartButton()->click();
  // Switching off sends zero as the temperature, while the document keeps 150 so that the setpoint
  // is there for the next start.
  EXPECT_EQ(wire.events, Sent({0x43, 0x00, 0x00, 0x31, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_zoneOn[2], 0);
  EXPECT_EQ(doc.m_zoneTemp[2], 150);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("开始升温"));
  EXPECT_TRUE(dlg.TempEdit()->isEnabled());
}

TEST_F(CTDlgTest, AcceptsFiftyToTwoHundredOnly) {
  struct Case {
    int temp;
    bool accepted;
  };
  // Both limits belong to the range: 50 and 200 pass, while 49 and 201 are refused with a notice.
  for (const Case c : {Case{49, false}, Case{50, true}, Case{200, true}, Case{201, false}}) {
    SCOPED_TRACE(c.temp);
    // The cases share one document. Without this reset the zone switched on by case 50 would make
    // the next dialog open with its edit locked and its button set to stop.
    doc.m_zoneOn[1] = 0;
    doc.m_zoneTemp[1] = 0;
    wire.Clear();
    prompts.shown.clear();
    CCTDlg& dlg = Open(1);
    dlg.TempEdit()->setText(QString::number(c.temp));
    dlg.StartButton()->click();
    EXPECT_EQ(doc.m_zoneOn[1], c.accepted ? 1 : 0);
    EXPECT_EQ(doc.m_zoneTemp[1], c.accepted ? c.temp : 0);
    EXPECT_EQ(wire.events.size(), c.accepted ? 1u : 0u);
    if (!c.accepted) {
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
      EXPECT_EQ(prompts.shown[0].text, QStringLiteral("温度 无效！"));
      EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    }
  }
}

TEST_F(CTDlgTest, RangeCheckAppliesToStoppingToo) {
  doc.m_zoneOn[0] = 1;
  // 250 lies above the limit of 200. The check comes before the choice between starting and
  // stopping, so the stop is refused as well: the zone stays on and no frame is sent.
  doc.m_zoneTemp[0] = 250;
  CCTDlg& dlg = Open(0);
  dlg.StartButton()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("温度 无效！"));
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(CTDlgTest, StepModesEditTheStepAndSendNothing) {
  CCTDlg& dlg = Open(1, kPanelNewStep);
  dlg.TempEdit()->setText("180");
  dlg.StartButton()->click();
  // The new values land in the edited step, and the live zone flag checked below stays 0.
  EXPECT_EQ(doc.m_stepEdit.zoneOn[1], 1);
  EXPECT_EQ(doc.m_stepEdit.zoneTemp[1], 180);
  EXPECT_EQ(doc.m_zoneOn[1], 0);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("停止升温"));
  dlg.StartButton()->click();
  EXPECT_EQ(doc.m_stepEdit.zoneOn[1], 0);
  EXPECT_TRUE(wire.events.empty());

  // A stored step is only shown.
  doc.m_stepEdit.zoneOn[2] = 1;
  doc.m_stepEdit.zoneTemp[2] = 90;
  CCTDlg& view = Open(2, kPanelViewStep);
  EXPECT_FALSE(view.StartButton()->isEnabled());
  EXPECT_EQ(view.StartButton()->text(), QStringLiteral("停止升温"));
  EXPECT_EQ(view.TempEdit()->text(), QStringLiteral("90"));
  // Calls the handler directly, past the disabled button, to show that the handler itself leaves a
  // viewed step alone.
  view.OnStartStop();
  EXPECT_EQ(doc.m_stepEdit.zoneOn[2], 1);
}

}  // namespace
