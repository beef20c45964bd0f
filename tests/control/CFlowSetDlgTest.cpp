/*
 * Checks the flow dialog of one channel, in which two gases, their shares and a flow are chosen.
 * Confirming first validates the entries; a refusal shows one notice and leaves document and wire
 * untouched. Accepted entries are stored as a GasEntry, in manual mode in m_panelGas along with a
 * frame to the flow module, in step mode in m_stepGas with nothing sent. The OK button tells
 * whether there is something to apply: it is off when the dialog shows a channel's stored entry or
 * has just applied one, and on after a change.
 */
#include "CFlowSetDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FlowSetting.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

// Positions in the dialog's gas lists, which are also what GasEntry stores as its selections. They
// are not the gas codes in the frame: hydrogen is entry 13 here but is sent as 4.
constexpr int kHydrogen = 13;
constexpr int kArgon = 16;

class FlowSetDlgTest : public ::testing::Test {
 protected:
  // The dialogs hold on to the document, commands and prompts of the fixture, so they are deleted
  // before those members go.
  void TearDown() override {
    for (QPointer<CFlowSetDlg>& d : dialogs) delete d.data();
  }

  CFlowSetDlg& Open(int channel, CFlowSetDlg::Mode mode = CFlowSetDlg::kManualMode) {
    auto* dlg = new CFlowSetDlg(mode, channel, doc, commands, prompts);
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  // Fills in the widgets without confirming. The gases are list positions, and the numbers are
  // passed as text so that a test can also enter something that is not a number.
  static void Choose(CFlowSetDlg& dlg, int gasA, const char* ratioA, int gasB, const char* ratioB,
                     const char* flow) {
    dlg.GasAList()->setCurrentIndex(gasA);
    dlg.GasBList()->setCurrentIndex(gasB);
    dlg.RatioAEdit()->setText(ratioA);
    dlg.RatioBEdit()->setText(ratioB);
    dlg.FlowEdit()->setText(flow);
  }

  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  CKIVDoc doc;
  std::vector<QPointer<CFlowSetDlg>> dialogs;
};

TEST_F(FlowSetDlgTest, UnsetChannelOpensAtThirtyWithOkEnabled) {
  // Channels count from 1 and the entries from 0: channel 2 is shown as MFC-2 and stored in
  // m_panelGas[1].
  CFlowSetDlg& dlg = Open(2);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("流量设置"));
  ASSERT_EQ(dlg.ChannelList()->count(), 1);
  EXPECT_EQ(dlg.ChannelList()->currentText(), QStringLiteral("MFC-2"));
  EXPECT_EQ(dlg.GasAList()->count(), 21);
  EXPECT_EQ(dlg.GasAList()->currentText(), QStringLiteral("氮气"));
  EXPECT_EQ(dlg.GasBList()->currentText(), QStringLiteral("氮气"));
  EXPECT_EQ(dlg.RatioAEdit()->text(), QStringLiteral("100"));
  EXPECT_EQ(dlg.RatioBEdit()->text(), QStringLiteral("0"));
  EXPECT_EQ(dlg.FlowEdit()->text(), QStringLiteral("30"));
  // The 30 shown is a proposal that is not yet stored, so OK is enabled without a change and can
  // apply it as it stands.
  EXPECT_TRUE(dlg.OkButton()->isEnabled());
}

TEST_F(FlowSetDlgTest, SetChannelShowsItsEntryAndAnyChangeEnablesOk) {
  GasEntry& entry = doc.m_panelGas[0];
  entry.flow = 45;
  entry.gasASelection = kHydrogen;
  entry.gasBSelection = kArgon;
  entry.ratioA = 10;
  entry.ratioB = 90;
  CFlowSetDlg& dlg = Open(1);
  EXPECT_EQ(dlg.GasAList()->currentText(), QStringLiteral("氢气"));
  EXPECT_EQ(dlg.GasBList()->currentText(), QStringLiteral("氩气"));
  EXPECT_EQ(dlg.RatioAEdit()->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.FlowEdit()->text(), QStringLiteral("45"));
  EXPECT_FALSE(dlg.OkButton()->isEnabled());

  // Entry 0 is nitrogen, which differs from the stored argon, so this one change is enough to
  // enable OK.
  dlg.GasBList()->setCurrentIndex(0);
  EXPECT_TRUE(dlg.OkButton()->isEnabled());
}

TEST_F(FlowSetDlgTest, OkSendsTheMixtureAndStaysOpenWithOkDisabled) {
  CFlowSetDlg& dlg = Open(2);
  Choose(dlg, kHydrogen, "10", kArgon, "90", "30");
  dlg.OkButton()->click();
  // The second byte is the channel counted from 0. Then come each gas's code and share, 4 with
  // 0x0A (10) and 2 with 0x5A (90), and the flow in two bytes, 0x001E for 30.
  EXPECT_EQ(wire.FramesTo(Peer::FlowModule),
            (std::vector<std::vector<std::uint8_t>>{
                {0x4A, 0x01, 0x04, 0x0A, 0x02, 0x5A, 0x00, 0x1E, 0xFF, 0xFC}}));
  EXPECT_EQ(doc.m_panelGas[1].gasName, QStringLiteral("[混合]"));
  // A mixture has no single gas code, so 0 is stored; pure hydrogen in the next test stores 4.
  EXPECT_EQ(doc.m_panelGas[1].legacyGasCode, 0);
  EXPECT_FALSE(dlg.OkButton()->isEnabled());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FlowSetDlgTest, PureHydrogenSendsItsCodeAtFullShare) {
  CFlowSetDlg& dlg = Open(1);
  Choose(dlg, kHydrogen, "100", kArgon, "0", "30");
  dlg.OnOK();
  // Hydrogen's share is 100, or 0x64. Argon keeps its code 2 in the frame although its share is 0,
  // yet the stored name is that of hydrogen alone.
  EXPECT_EQ(wire.FramesTo(Peer::FlowModule),
            (std::vector<std::vector<std::uint8_t>>{
                {0x4A, 0x00, 0x04, 0x64, 0x02, 0x00, 0x00, 0x1E, 0xFF, 0xFC}}));
  EXPECT_EQ(doc.m_panelGas[0].gasName, QStringLiteral("[氢气]"));
  EXPECT_EQ(doc.m_panelGas[0].legacyGasCode, 4);
}

TEST_F(FlowSetDlgTest, RefusedChoicesStoreAndSendNothing) {
  struct Case {
    const char* ratioA;
    const char* ratioB;
    const char* flow;
    QString notice;
  };
  // The first row fails because 50 and 40 add up to 90 instead of 100. The next two hold whole
  // numbers outside the flow range, and the last three hold text that is no whole number, which
  // gets a notice of its own.
  const Case cases[] = {{"50", "40", "30", GasRatioError()},
                        {"100", "0", "-5", FlowInvalid()},
                        {"100", "0", "1001", FlowInvalid()},
                        {"100", "0", "abc", QStringLiteral("请输入一个整数。")},
                        {"", "0", "30", QStringLiteral("请输入一个整数。")},
                        {"100", "0", "-", QStringLiteral("请输入一个整数。")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice.toStdString());
    prompts.shown.clear();
    CFlowSetDlg& dlg = Open(1);
    Choose(dlg, kHydrogen, c.ratioA, kArgon, c.ratioB, c.flow);
    dlg.OnOK();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, c.notice);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_TRUE(wire.events.empty());
    // Still a default entry after each refusal, which is why the loop can go on to the next case
    // without resetting the document.
    EXPECT_EQ(doc.m_panelGas[0], GasEntry{});
    // A refusal leaves OK enabled, so the user can correct the entry and confirm again.
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
  }
}

TEST_F(FlowSetDlgTest, StepModeEditsTheStepEntryOnly) {
  doc.m_stepGas[2].flow = 20;
  CFlowSetDlg& dlg = Open(3, CFlowSetDlg::kStepMode);
  EXPECT_EQ(dlg.FlowEdit()->text(), QStringLiteral("20"));
  // Gas A has share 0 and gas B has 100, so the entry is named after argon, the second gas. The
  // texts of both gases are stored all the same.
  Choose(dlg, kHydrogen, "0", kArgon, "100", "40");
  dlg.OnOK();
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_stepGas[2].gasName, QStringLiteral("[氩气]"));
  EXPECT_EQ(doc.m_stepGas[2].gasAText, QStringLiteral("氢气"));
  EXPECT_EQ(doc.m_stepGas[2].gasBText, QStringLiteral("氩气"));
  EXPECT_EQ(doc.m_stepGas[2].flow, 40);
  // The panel's entry for the same channel stays at its default: editing a step must not change
  // the live setting.
  EXPECT_EQ(doc.m_panelGas[2], GasEntry{});
}

}  // namespace
