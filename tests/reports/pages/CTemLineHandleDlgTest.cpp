/*
 * Checks the dialog that moves an opened curve's temperatures left or right by a typed number of
 * degrees. Each test builds a rig holding a three-sample document, scripted prompts and a redraw
 * counter, then drives the dialog through its own widgets. An accepted shift changes the
 * temperatures, redraws once and closes the dialog. A refused one shows a single prompt, leaves
 * the samples alone and keeps the dialog open for another try.
 */
#include "CTemLineHandleDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "CKIVOpenDoc.h"
#include "ScriptedPrompts.h"

namespace {

// Runs the pending deferred deletions at once, since no event loop runs here; only then does the
// rig's QPointer turn null for a closed dialog.
void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct TemLineRig {
  TemLineRig() {
    opened.m_voltage = {100, 200, 300};
    opened.m_temperature = {5.0f, 600.0f, 1195.0f};
    dialog = new CTemLineHandleDlg(opened, prompts, [this] { ++redraws; });
    dialog->show();
  }
  // After an accepted shift the pointer is already null and the delete does nothing; otherwise the
  // dialog goes here, before the members it refers to.
  ~TemLineRig() { delete dialog.data(); }

  // Types the shift and presses "确定"; true when the dialog closed.
  bool Apply(const QString& text, bool right) {
    (right ? dialog->RightButton() : dialog->LeftButton())->click();
    dialog->TemperatureEdit()->setText(text);
    dialog->OkButton()->click();
    DeleteClosedWindows();
    return dialog.isNull();
  }

  CKIVOpenDoc opened;
  ScriptedPrompts prompts;
  QPointer<CTemLineHandleDlg> dialog;
  int redraws = 0;
};

const std::vector<float> kUnshifted = {5.0f, 600.0f, 1195.0f};

TEST(CTemLineHandleDlgTest, OpensModelessWithShiftLeftChosen) {
  TemLineRig rig;
  CTemLineHandleDlg& dialog = *rig.dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("温度线处理"));
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.LeftButton()->text(), QStringLiteral("左移"));
  EXPECT_EQ(dialog.RightButton()->text(), QStringLiteral("右移"));
  EXPECT_TRUE(dialog.LeftButton()->isChecked());
  EXPECT_FALSE(dialog.RightButton()->isChecked());
  EXPECT_EQ(dialog.TemperatureEdit()->text(), "0");
  EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("确定"));
  bool hasHint = false;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    hasHint |= label->text() == QStringLiteral("℃(0-50,精度0.1)");
  EXPECT_TRUE(hasHint);
  // One group: choosing one button clears the other.
  dialog.RightButton()->click();
  EXPECT_FALSE(dialog.LeftButton()->isChecked());
}

TEST(CTemLineHandleDlgTest, ShiftsTheOpenedCurveRedrawsAndCloses) {
  struct Case {
    const char* text;
    bool right;
    std::vector<float> after;
  };
  // Results stop at 1200: 1195 + 10 would be 1205 and becomes 1200. There is no such stop at zero,
  // as 5 - 10 gives -5. Spaces around the number are accepted.
  const Case cases[] = {
      {"10", true, {15.0f, 610.0f, 1200.0f}},
      {"10", false, {-5.0f, 590.0f, 1185.0f}},  // on below 0 ℃
      {" 50 ", false, {-45.0f, 550.0f, 1145.0f}},
      {"0", true, kUnshifted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemLineRig rig;
    EXPECT_TRUE(rig.Apply(QString::fromUtf8(c.text), c.right));
    EXPECT_EQ(rig.opened.m_temperature, c.after);
    EXPECT_EQ(rig.opened.m_voltage, (std::vector<std::int32_t>{100, 200, 300}));
    EXPECT_EQ(rig.redraws, 1);
    EXPECT_TRUE(rig.prompts.shown.empty());
  }
}

TEST(CTemLineHandleDlgTest, RefusesAShiftOutsideZeroToFiftyAndStaysOpen) {
  TemLineRig rig;
  for (const char* text : {"60", "-1", "50.1"}) {
    SCOPED_TRACE(text);
    rig.prompts.shown.clear();
    EXPECT_FALSE(rig.Apply(QString::fromUtf8(text), true));
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("温度 无效！"));
    EXPECT_EQ(rig.prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::Ok);
    EXPECT_TRUE(rig.dialog->isVisible());
  }
  // Checked after all three refusals, so a shift applied in spite of its prompt would show up
  // here.
  EXPECT_EQ(rig.opened.m_temperature, kUnshifted);
  EXPECT_EQ(rig.redraws, 0);
  // The user corrects the value in the same dialog.
  EXPECT_TRUE(rig.Apply("20", true));
  EXPECT_EQ(rig.opened.m_temperature, (std::vector<float>{25.0f, 620.0f, 1200.0f}));
}

// "nan" and "inf" parse as floats; neither may reach the samples.
TEST(CTemLineHandleDlgTest, RefusesATextThatIsNotANumber) {
  TemLineRig rig;
  // A unit after the digits is refused too, and 1e40 is too large for a float. These get a
  // different message from a number that is merely out of range.
  for (const char* text : {"", "abc", "10℃", "nan", "inf", "1e40"}) {
    SCOPED_TRACE(text);
    rig.prompts.shown.clear();
    EXPECT_FALSE(rig.Apply(QString::fromUtf8(text), false));
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(rig.prompts.shown[0].icon, PromptIcon::Information);
  }
  EXPECT_EQ(rig.opened.m_temperature, kUnshifted);
  EXPECT_EQ(rig.redraws, 0);
}

}  // namespace
