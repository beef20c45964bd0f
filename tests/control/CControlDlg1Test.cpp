/*
 * Checks the furnace dialog, whose two buttons raise or lower the furnace and move it forward or
 * back. A click sends the command, flips the position flag in the document at once and changes the
 * caption; the other button is then locked, and OnTimer counts the ticks until it may be used
 * again. While the furnace is up, forward/back stays locked however many ticks pass. The tests
 * call OnTimer themselves, so the delays are counted in calls and not in real time.
 */
#include "CControlDlg1.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "QStringPrinter.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The exact record of a furnace command: the frame, a pause of 100, and the same frame again.
std::vector<WireEvent> Twice(const Bytes& frame) {
  return {FrameEvent(Peer::Instrument, frame), PauseEvent(100),
          FrameEvent(Peer::Instrument, frame)};
}

class ControlDlg1Test : public ::testing::Test {
 protected:
  // The pointer is null if the test has already deleted its dialog, as the caption test does, and
  // the delete then does nothing.
  void TearDown() override { delete dlg.data(); }

  CControlDlg1& Open() {
    dlg = new CControlDlg1(doc, commands);
    dlg->show();
    return *dlg;
  }

  void Tick(int n) {
    for (int i = 0; i < n; ++i) dlg->OnTimer();
  }

  WireRecorder wire;
  CommandSender commands{wire, wire};
  CKIVDoc doc;
  QPointer<CControlDlg1> dlg;
};

TEST_F(ControlDlg1Test, CaptionsFollowTheFurnacePosition) {
  struct Case {
    std::uint8_t up, forward;
    const char* upDown;
    const char* forwardBack;
    bool forwardBackEnabled;
  };
  // Each caption names the movement the next click makes, not the present position. Forward/back
  // is enabled in just the two rows where up is 0.
  const Case cases[] = {{0, 0, "上升", "前移", true},
                        {0, 1, "上升", "后移", true},
                        {1, 0, "下降", "前移", false},
                        {1, 1, "下降", "后移", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.up) << int(c.forward));
    doc.m_furnaceUp = c.up;
    doc.m_furnaceForward = c.forward;
    CControlDlg1& d = Open();
    EXPECT_EQ(d.UpDownButton()->text(), QString::fromUtf8(c.upDown));
    EXPECT_EQ(d.ForwardBackButton()->text(), QString::fromUtf8(c.forwardBack));
    EXPECT_EQ(d.ForwardBackButton()->isEnabled(), c.forwardBackEnabled);
    EXPECT_TRUE(d.UpDownButton()->isEnabled());
    // Open() overwrites the pointer and TearDown deletes only the last dialog, so the loop has to
    // delete its own.
    delete dlg.data();
  }
}

TEST_F(ControlDlg1Test, LoweringKeepsForwardBackDisabledFor28Ticks) {
  doc.m_furnaceUp = 1;
  CControlDlg1& d = Open();
  d.UpDownButton()->click();
  EXPECT_EQ(wire.events, Twice({0x39, 0x20, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_furnaceUp, 0);
  EXPECT_EQ(d.UpDownButton()->text(), QStringLiteral("上升"));
  EXPECT_FALSE(d.ForwardBackButton()->isEnabled());
  // 27 ticks are one short of the release, and the single tick after them makes 28. The pair pins
  // the exact count, which one jump past 28 would not.
  Tick(27);
  EXPECT_FALSE(d.ForwardBackButton()->isEnabled());
  Tick(1);
  EXPECT_TRUE(d.ForwardBackButton()->isEnabled());
  EXPECT_EQ(d.m_ticks, CControlDlg1::kIdle);
}

TEST_F(ControlDlg1Test, RaisingKeepsForwardBackDisabledUntilLowered) {
  CControlDlg1& d = Open();
  d.UpDownButton()->click();
  EXPECT_EQ(wire.events, Twice({0x39, 0x10, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_furnaceUp, 1);
  EXPECT_EQ(d.UpDownButton()->text(), QStringLiteral("下降"));
  // Far more than the 28 ticks of a lowering, so a countdown started by mistake would have run out
  // and enabled the button.
  Tick(100);
  EXPECT_FALSE(d.ForwardBackButton()->isEnabled());
}

// Raised again while still lowering: the pending re-enable must not free the
// forward/back button under a raised furnace.
TEST_F(ControlDlg1Test, RaisingDuringTheLoweringCancelsTheReEnable) {
  doc.m_furnaceUp = 1;
  CControlDlg1& d = Open();
  d.UpDownButton()->click();
  Tick(10);
  d.UpDownButton()->click();
  // With the 10 ticks before the second click this makes 50, well past the 28 at which the first
  // lowering would have enabled the button.
  Tick(40);
  EXPECT_EQ(doc.m_furnaceUp, 1);
  EXPECT_FALSE(d.ForwardBackButton()->isEnabled());
}

TEST_F(ControlDlg1Test, MovingKeepsUpDownDisabledFor15Ticks) {
  CControlDlg1& d = Open();
  d.ForwardBackButton()->click();
  EXPECT_EQ(wire.events, Twice({0x39, 0x30, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_furnaceForward, 1);
  EXPECT_EQ(d.ForwardBackButton()->text(), QStringLiteral("后移"));
  EXPECT_FALSE(d.UpDownButton()->isEnabled());
  // 14 ticks keep the lock and the fifteenth ends it.
  Tick(14);
  EXPECT_FALSE(d.UpDownButton()->isEnabled());
  Tick(1);
  EXPECT_TRUE(d.UpDownButton()->isEnabled());

  // Drops the forward command's events, so that the next comparison sees the backward command
  // alone.
  wire.Clear();
  d.ForwardBackButton()->click();
  EXPECT_EQ(wire.events, Twice({0x39, 0x40, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_furnaceForward, 0);
  EXPECT_EQ(d.ForwardBackButton()->text(), QStringLiteral("前移"));
}

}  // namespace
