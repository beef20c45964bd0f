/*
 * Drives the dialog that asks for one number, once per mode, by filling its edit and clicking its
 * button, and then looks at what changed around it. A number outside the mode's range must raise a
 * notice and leave the dialog open; one inside it goes on to a document or a chart and closes the
 * dialog. Real documents take the values, while scripted prompts record the notices and fake axes
 * stand in for the two charts. The numeric modes are used as plain integers in some tables, so
 * those tables also fix the numbering of the modes.
 */
#include "CExportDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVView.h"
#include "ChartAxes.h"
#include "ChartLimits.h"
#include "ScriptedPrompts.h"

namespace {

// Keeps whatever it is given, without limits of its own, so a test sees exactly what the dialog
// passed on. Relayout only counts, which tells a chart that was laid out again from one that
// merely had a value set.
class FakeAxes final : public ChartAxes {
 public:
  float SignalStep() const override { return signalStep; }
  void SetSignalStep(float mv) override { signalStep = mv; }
  float TimeStep() const override { return timeStep; }
  void SetTimeStep(float seconds) override { timeStep = seconds; }
  float SignalRange() const override { return signalRange; }
  void SetSignalRange(float mv) override { signalRange = mv; }
  float TimeRange() const override { return timeRange; }
  void SetTimeRange(float seconds) override { timeRange = seconds; }
  void Relayout() override { ++relayouts; }

  float signalStep = 10.0f;
  float timeStep = 300.0f;
  float signalRange = 500.0f;
  float timeRange = 36000.0f;
  int relayouts = 0;
};

// Two separate fakes serve as the active and the live chart, so a value sent to the wrong one
// shows up. The dialogs write into these members and call back into the fixture, so a dialog must
// not outlive its test.
class CExportDlgTest : public testing::Test {
 protected:
  // Shows the dialog at once, because Enter judges the outcome by its visibility and a dialog
  // never shown would look closed. The step index matters to the modes that show or insert a step.
  std::unique_ptr<CExportDlg> Make(ValueMode mode, std::int32_t stepIndex = 0) {
    auto dlg =
        std::make_unique<CExportDlg>(mode, stepIndex,
                                     CExportDlg::Targets{.doc = doc,
                                                         .compare = compare,
                                                         .prompts = prompts,
                                                         .activeChart = &active,
                                                         .liveChart = &live,
                                                         .refreshEditor = [this] { ++refreshes; }});
    dlg->show();
    return dlg;
  }
  // Types the value and presses "确定"; true when the dialog closed with it.
  bool Enter(CExportDlg& dlg, const QString& text) {
    dlg.ValueEdit()->setText(text);
    dlg.OkButton()->click();
    // Both halves are needed: a step the program refuses also closes the dialog, but without
    // accepting it, and that must count as false.
    return dlg.result() == QDialog::Accepted && !dlg.isVisible();
  }
  // Expects exactly one prompt since the list was last cleared, so a loop over several refusals
  // has to empty prompts.shown before each round. The size is asserted first because the lines
  // after it index the list.
  void ExpectInvalidNotice() {
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("数值 无效！"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
  }

  CKIVDoc doc;
  CCompareDoc compare;
  ScriptedPrompts prompts;
  FakeAxes active;
  FakeAxes live;
  int refreshes = 0;
};

TEST_F(CExportDlgTest, EachModeShowsItsCaptionsAndHint) {
  struct Case {
    int mode;
    const char* window;
    const char* caption;
    const char* hint;
    bool canConfirm;
  };
  // Modes 7 and 9 repeat the captions of 6 and 8 but only show an existing step, hence the button
  // that cannot be pressed.
  const Case cases[] = {
      {0, "导出", "取点间隔：", "", true},
      {1, "分子质量", "分子质量：", "", true},
      {2, "坐标轴刻度", "纵轴刻度：", "mv(1-100的整数)", true},
      {3, "坐标轴刻度", "横轴刻度：", "s(1-3600的整数)", true},
      {4, "坐标轴量程", "电压量程：", "mv(>=500的整数)", true},
      {5, "坐标轴量程", "时间量程：", "h(>=10的整数)", true},
      {6, "等待时间", "等待时间：", "min(>0的整数)", true},
      {7, "等待时间", "等待时间：", "min(>0的整数)", false},
      {8, "循环", "循环次数：", "(>0的整数)", true},
      {9, "循环", "循环次数：", "(>0的整数)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto dlg = Make(static_cast<ValueMode>(c.mode));
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.window));
    EXPECT_EQ(dlg->m_caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(dlg->m_hint, QString::fromUtf8(c.hint));
    EXPECT_EQ(dlg->findChild<QLabel*>("captionStatic")->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dlg->findChild<QLabel*>("hintStatic")->text(), QString::fromUtf8(c.hint));
    EXPECT_EQ(dlg->OkButton()->isEnabled(), c.canConfirm);
    // The document holds no steps here, so the two showing modes find no record and start at 0
    // like the others.
    EXPECT_EQ(dlg->ValueEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->size(), QSize(464, 288));
  }
}

TEST_F(CExportDlgTest, TakesValuesOnlyInsideTheModesRange) {
  struct Case {
    int mode;
    const char* text;
    bool accepted;
  };
  // Bounds are tried from both sides. For mode 5 the typed hours become seconds: 596523 h is
  // 2147482800 s, just under 2^31 = 2147483648, while 596524 h is 2147486400 s and past it. In
  // mode 1, 1e39 is a valid double but beyond what a float holds. Blanks around a number, as in "
  // 2 ", do no harm.
  const Case cases[] = {
      {0, "0", true},      {0, "3.7", true},     {0, "-1", false},     {0, "3e9", false},
      {1, "-2", true},     {1, "28.01", true},   {1, "abc", false},    {1, "", false},
      {1, "nan", false},   {1, "inf", false},    {1, "1e39", false},   {2, "100", true},
      {2, "100.5", false}, {2, "0.5", true},     {2, "0", false},      {2, "-3", false},
      {2, "0.01", true},   {2, "0.0099", false}, {2, "0.0001", false}, {3, "0", false},
      {3, "0.99", false},  {3, "1", true},       {3, "3600", true},    {3, "3601", false},
      {4, "499.9", false}, {4, "500", true},     {4, "3e9", false},    {5, "9.99", false},
      {5, "10", true},     {5, "596523", true},  {5, "596524", false}, {6, "0", false},
      {6, "0.5", false},   {6, "1", true},       {6, "4e7", false},    {8, "0", false},
      {8, "1", true},      {8, " 2 ", true},     {8, "-1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value '" << c.text << "'");
    prompts.shown.clear();
    // Mode 8 has two accepted cases, and a program takes one loop only. Without this the loop left
    // by "1" would get " 2 " refused.
    doc.m_uaeLoopSteps.clear();
    auto dlg = Make(static_cast<ValueMode>(c.mode));
    const bool closed = Enter(*dlg, QString::fromUtf8(c.text));
    EXPECT_EQ(closed, c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(prompts.shown.empty());
    } else {
      ExpectInvalidNotice();
      EXPECT_TRUE(dlg->isVisible());  // stays open for another try
    }
  }
}

TEST_F(CExportDlgTest, AcceptedValueGoesWhereTheModeSays) {
  auto dlg = Make(ValueMode::ExportStep);
  ASSERT_TRUE(Enter(*dlg, "3.7"));
  // Counts are cut, not rounded: 3.7 becomes 3. The same holds below for 12.9 s, 750.8 mV and 12.7
  // h, whereas the molar mass and the signal step keep their fraction.
  EXPECT_EQ(compare.m_exportStep, 3);

  dlg = Make(ValueMode::MolarMass);
  ASSERT_TRUE(Enter(*dlg, "28.5"));
  EXPECT_FLOAT_EQ(doc.m_molarMass, 28.5f);

  dlg = Make(ValueMode::SignalStep);
  ASSERT_TRUE(Enter(*dlg, "0.5"));
  EXPECT_FLOAT_EQ(active.signalStep, 0.5f);
  EXPECT_FLOAT_EQ(live.signalStep, 10.0f);
  // The relayout count runs on through the whole test, so the later expectations are totals, not
  // one per dialog.
  EXPECT_EQ(active.relayouts, 1);

  dlg = Make(ValueMode::TimeStep);
  ASSERT_TRUE(Enter(*dlg, "12.9"));
  EXPECT_FLOAT_EQ(active.timeStep, 12.0f);
  EXPECT_EQ(active.relayouts, 2);

  // Ranges belong to the live chart; the active one is laid out again.
  dlg = Make(ValueMode::SignalRange);
  ASSERT_TRUE(Enter(*dlg, "750.8"));
  EXPECT_FLOAT_EQ(live.signalRange, 750.0f);
  EXPECT_FLOAT_EQ(active.signalRange, 500.0f);
  EXPECT_EQ(active.relayouts, 3);

  dlg = Make(ValueMode::TimeRange);
  ASSERT_TRUE(Enter(*dlg, "10"));
  // 10 h is 36000 s, which the fake holds from the start; the 12.7 that follows is what proves the
  // write, as 12 × 3600 = 43200.
  EXPECT_FLOAT_EQ(live.timeRange, 36000.0f);
  dlg = Make(ValueMode::TimeRange);
  ASSERT_TRUE(Enter(*dlg, "12.7"));
  EXPECT_FLOAT_EQ(live.timeRange, 43200.0f);
  // Two steps and three ranges have been accepted by now, and each laid out the active chart once,
  // even where the value went to the live one.
  EXPECT_EQ(active.relayouts, 5);
  EXPECT_EQ(live.relayouts, 0);
  EXPECT_EQ(refreshes, 0);
}

// A step the chart would not show as typed is refused, not quietly changed:
// whatever the dialog takes, the chart shows.
TEST_F(CExportDlgTest, SignalStepIsRefusedUnlessTheChartShowsItAsTyped) {
  // A real chart instead of the fake, since the fake would keep any step and so could not show a
  // value being changed on its way in.
  CKIVView chart(doc);
  chart.resize(800, 600);
  CExportDlg dlg(ValueMode::SignalStep, 0,
                 {.doc = doc, .compare = compare, .prompts = prompts, .activeChart = &chart});
  dlg.show();
  EXPECT_FALSE(Enter(dlg, "0.0001"));
  ExpectInvalidNotice();
  EXPECT_FLOAT_EQ(chart.SignalStep(), 10.0f);
  for (const char* text : {"0.01", "0.37", "100"}) {
    // The dialog hides itself on acceptance, so it has to be shown again before the next value.
    dlg.show();
    ASSERT_TRUE(Enter(dlg, text)) << text;
    EXPECT_FLOAT_EQ(chart.SignalStep(), QString(text).toFloat()) << text;
  }
  // Asked directly, without text in between, so that nextafter can probe the closest float outside
  // each bound. Its second argument only gives the direction: upwards for the maxima, downwards
  // for the minimum.
  EXPECT_FALSE(CExportDlg::Accepts(ValueMode::SignalStep, kMinSignalStep / 2));
  EXPECT_FALSE(CExportDlg::Accepts(ValueMode::SignalStep, std::nextafter(kMaxSignalStep, 200.0f)));
  EXPECT_FALSE(CExportDlg::Accepts(ValueMode::TimeStep, std::nextafter(kMinTimeStep, 0.0f)));
  EXPECT_FALSE(CExportDlg::Accepts(ValueMode::TimeStep, std::nextafter(kMaxTimeStep, 4000.0f)));
}

TEST_F(CExportDlgTest, ChartModesWithoutAChartStillClose) {
  for (ValueMode mode :
       {ValueMode::SignalStep, ValueMode::TimeStep, ValueMode::SignalRange, ValueMode::TimeRange}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Both chart pointers are left out and the refresh callback is empty; an accepted value then
    // has nowhere to go, but the dialog must still close without a notice.
    CExportDlg dlg(mode, 0,
                   {.doc = doc, .compare = compare, .prompts = prompts, .refreshEditor = {}});
    dlg.show();
    // 600 lies inside the ranges of the other three modes but above the signal step's limit of
    // 100, which therefore gets its own value.
    EXPECT_TRUE(Enter(dlg, mode == ValueMode::SignalStep ? "50" : "600"));
  }
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CExportDlgTest, WaitStepIsAppendedOrInsertedAndTheEditorRefreshed) {
  auto dlg = Make(ValueMode::AddWait);
  EXPECT_FALSE(Enter(*dlg, "0"));
  ExpectInvalidNotice();
  EXPECT_TRUE(doc.m_uaeProgram.empty());
  // The same dialog is used again after the refusal, which shows that a second try works.
  ASSERT_TRUE(Enter(*dlg, "1"));
  // A program entry holds the kind of step in its hundreds and the one-based number within that
  // kind below them: 201 is the first wait, 501 the first loop.
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{201}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(refreshes, 1);

  // Program: wait 1, gas path, wait 2; insert a 7-minute wait at position 1.
  doc.m_uaeProgram = {201, 1, 202};
  // The entry 1 in the program is the first gas path, so the list needs one record to match it.
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeWaitSteps = {1, 2};
  doc.m_uaeInsert = 1;
  dlg = Make(ValueMode::AddWait, 1);
  ASSERT_TRUE(Enter(*dlg, "7.9"));
  // Waits are numbered in program order. The new one comes second and takes 202, the former 202
  // moves up to 203, and its record goes between the two old ones, with 7.9 cut to 7.
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{201, 202, 1, 203}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{1, 7, 2}));
  EXPECT_EQ(refreshes, 2);
}

TEST_F(CExportDlgTest, StepThatTheProgramRefusesIsExplainedAndNotAdded) {
  struct Case {
    ValueMode mode;
    const char* refusal;
  };
  const Case cases[] = {{ValueMode::AddLoop, "循环单元只能添加一次！"},
                        {ValueMode::AddWait, "同一类实验单元最多只能添加99个！"}};
  // Fills the program to both limits: one loop, and 99 waits numbered 201 to 299. A hundredth wait
  // would be 300 and leave the hundreds that mark a wait.
  doc.m_uaeLoopSteps = {3};
  doc.m_uaeWaitSteps.assign(99, 1);
  for (std::int32_t i = 1; i <= 99; ++i) doc.m_uaeProgram.push_back(200 + i);
  doc.m_uaeProgram.push_back(501);
  const auto program = doc.m_uaeProgram;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    prompts.shown.clear();
    auto dlg = Make(c.mode);
    // 5 is in range for both modes, so the refusal can only come from the program. Unlike a number
    // out of range, it closes the dialog, as another number would not help.
    EXPECT_FALSE(Enter(*dlg, "5"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.refusal));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(doc.m_uaeProgram, program);
  }
  EXPECT_EQ(doc.m_uaeLoopSteps.size(), 1u);
  EXPECT_EQ(doc.m_uaeWaitSteps.size(), 99u);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(CExportDlgTest, LoopStepTakesTheCount) {
  auto dlg = Make(ValueMode::AddLoop);
  ASSERT_TRUE(Enter(*dlg, "3"));
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{501}));
  EXPECT_EQ(doc.m_uaeLoopSteps, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(CExportDlgTest, ViewModesShowTheStepAndCannotConfirm) {
  doc.m_uaeProgram = {201, 202, 501};
  doc.m_uaeWaitSteps = {5, 12};
  doc.m_uaeLoopSteps = {3};
  struct Case {
    ValueMode mode;
    std::int32_t index;
    const char* shown;
  };
  // The index counts within the records of one kind, not within the program: the loop is the third
  // entry of the program but is found with 0.
  const Case cases[] = {{ValueMode::ShowWait, 1, "12"},
                        {ValueMode::ShowLoop, 0, "3"},
                        {ValueMode::ShowWait, 5, "0"}};  // no such record
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    auto dlg = Make(c.mode, c.index);
    EXPECT_EQ(dlg->ValueEdit()->text(), QString::fromUtf8(c.shown));
    EXPECT_FALSE(dlg->OkButton()->isEnabled());
    EXPECT_TRUE(dlg->ValueEdit()->isReadOnly());
    dlg->OnOK();  // Enter in the edit reaches the handler too
    EXPECT_TRUE(dlg->isVisible());
  }
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{201, 202, 501}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (std::vector<std::int32_t>{5, 12}));
}

}  // namespace
