// The experiment windows and the runner's messages in English: nothing of
// the program's own text is left in Chinese, and every text fits its widget.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <memory>

#include "CAZDlg.h"
#include "CCompareDoc.h"
#include "CExperimentInfoDlg.h"
#include "CSixWayPulseSetDlg.h"
#include "CUAEDlg.h"
#include "CUAEHeatDlg.h"
#include "EnglishWindows.h"
#include "HeatStepSegments.h"
#include "QStringPrinter.h"
#include "Sequencer.h"
#include "StepSeams.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

// What a sample name typed by the user looks like: it stays as typed.
const QString kTypedSample = QStringLiteral("催化剂");

// English before the document is made, as the program installs it at start:
// the document fills in a default file name.
struct EnglishFirst {
  // Base classes are constructed in the order they are listed and destroyed in reverse, so this
  // one has to stay ahead of StepSeams in the fixture's list.
  ScopedEnglish english;
};

// Public, so that the tables' functions can build on it.
class EnglishExperiments : public ::testing::Test, private EnglishFirst, public StepSeams {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Runs save their data here, so the files vanish with the temporary folder.
    doc.m_dataFolder = dir.path();
  }

  // One step of each type, the heating step first and 300 ℃ high.
  void AddOneStepOfEachType() {
    // The order of these calls is the order of the rows: the tests read the heating step at row 0
    // and the loop at row 5.
    HeatStepRecord heating = OneSegmentHeating(300, 10, 5);
    heating.nextStep = kNextAfterPeakTemp;
    AppendUaeStep<UaeStepType::Heating>(doc, heating);
    AppendUaeStep<UaeStepType::GasPath>(doc, GasPathStep{});
    AppendUaeStep<UaeStepType::Wait>(doc, 5);
    AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByBand, 10, 0});
    AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{5, 3});
    AppendUaeStep<UaeStepType::Loop>(doc, 2);
  }

  // An editor that follows the runner, as the main window connects them.
  std::unique_ptr<CUAEDlg> Editor() {
    auto editor = std::make_unique<CUAEDlg>(context, prompts, compare);
    // The unique_ptr owns the editor; if closing deleted it as well, it would be deleted twice.
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    // The context keeps a plain pointer to the editor, so nothing may report a run change once the
    // editor is destroyed, unless the callback has been replaced or cleared.
    context.runChanged = [e = editor.get()] {
      e->RefreshProgramList();
      e->RefreshButtons();
    };
    return editor;
  }

  // A run whose heating step waits for the hot furnace to cool down.
  void StartRunWaitingForTheFurnace() {
    // 500 ℃ is far above the 290 ℃ the step waits for, which is 10 below its own 300 ℃, so the
    // wait cannot end during the ticks.
    readings.bedTemp.store(500.0f);
    ASSERT_TRUE(StartUaeRun(context));
    // Three ticks bring the runner into the heating step and let it set its wait reason; the
    // assertions below confirm that it got there.
    for (int t = 0; t < 3; ++t) UaeRunnerTick(context);
    ASSERT_EQ(doc.m_autoStep, uae_step::kHeating);
    ASSERT_FALSE(context.waitReason.isEmpty());
  }

  QTemporaryDir dir;
  CCompareDoc compare;
};

// One window to check: open builds it in the state wanted, using the fixture of the running test,
// and typed lists the texts that may stay Chinese because a user entered them.
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>(EnglishExperiments&)> open;
  QStringList typed;
};

// GoogleTest finds this by the argument's type and prints the case by name; without it a failure
// would show the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class EnglishWindows : public EnglishExperiments,
                       public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EnglishWindows, HoldNoChineseAndFit) {
  const WindowCase& c = GetParam();
  std::unique_ptr<QWidget> window = c.open(*this);
  ASSERT_NE(window, nullptr);
  // The window is shown before it is measured, so that its layouts have given the widgets their
  // sizes.
  window->show();
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the offending texts.
  EXPECT_EQ(ChineseTexts(*window, c.typed), QStringList()) << c.name;
  EXPECT_EQ(UnfittedTexts(*window), QStringList()) << c.name;
}

std::unique_ptr<QWidget> EmptyEditor(EnglishExperiments& t) {
  return t.Editor();
}

std::unique_ptr<QWidget> EditorWithEveryStep(EnglishExperiments& t) {
  t.AddOneStepOfEachType();
  auto editor = t.Editor();
  // EXPECT is used in these builders because a fatal assertion can only stand in a function that
  // returns void.
  EXPECT_EQ(editor->ProgramList()->count(), 6);
  EXPECT_EQ(editor->ProgramList()->item(0)->text(), QStringLiteral("1 Heating 1"));
  return editor;
}

// The run states and the wait reason in the list, and the stop button.
std::unique_ptr<QWidget> EditorOfARun(EnglishExperiments& t) {
  t.AddOneStepOfEachType();
  // The editor has to exist before the run starts: creating it installs the callback through which
  // the run's changes reach its list and button.
  auto editor = t.Editor();
  t.StartRunWaitingForTheFurnace();
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("Stop run"));
  EXPECT_EQ(editor->ProgramList()->item(0)->text(),
            QStringLiteral("1 Heating 1 running (furnace cooling to 290℃)"));
  EXPECT_EQ(editor->ProgramList()->item(5)->text(), QStringLiteral("6 Loop 1 not started"));
  return editor;
}

std::unique_ptr<QWidget> ZeroingMaker(EnglishExperiments& t) {
  return std::make_unique<CAZDlg>(CAZDlg::kMakeMode, -1, t.doc, t.prompts);
}

std::unique_ptr<QWidget> ZeroingView(EnglishExperiments& t) {
  t.AddOneStepOfEachType();
  // Index 0 is the zeroing step's place among the zeroing records, not its row in the program,
  // where it comes fourth. It was stored with kZeroByBand, hence the checked radio button.
  auto dialog = std::make_unique<CAZDlg>(CAZDlg::kViewMode, 0, t.doc, t.prompts);
  EXPECT_TRUE(dialog->BandRadio()->isChecked());
  return dialog;
}

// The mode comes first so that In can bind it. View mode needs an existing record and takes index
// 0; the other modes pass -1 for no record.
std::unique_ptr<QWidget> PulseDialog(CSixWayPulseSetDlg::Mode mode, EnglishExperiments& t) {
  t.AddOneStepOfEachType();
  return std::make_unique<CSixWayPulseSetDlg>(mode, mode == CSixWayPulseSetDlg::kViewMode ? 0 : -1,
                                              t.context);
}

std::unique_ptr<QWidget> HeatingDialog(CUAEHeatDlg::Mode mode, EnglishExperiments& t) {
  t.AddOneStepOfEachType();
  return std::make_unique<CUAEHeatDlg>(mode, mode == CUAEHeatDlg::kViewMode ? 0 : -1, t.context);
}

// The Chinese sample name proves that the window leaves typed text alone, so the cases using this
// builder must list it as typed.
std::unique_ptr<QWidget> InfoDialog(CExperimentInfoDlg::Page page, EnglishExperiments& t) {
  t.doc.m_infoSample = kTypedSample;
  t.doc.m_sampleWeight = 0.1f;
  return std::make_unique<CExperimentInfoDlg>(page, t.doc, t.doc, t.prompts, t.clock);
}

// "editor of a running experiment" → "EditorOfARunningExperiment".
std::string TestName(const char* text) {
  // GoogleTest wants names of letters and digits that are unique in the suite, so two cases must
  // not differ in punctuation or spacing alone: "zeroing step, make" becomes "ZeroingStepMake".
  std::string name;
  bool upper = true;
  for (const char* c = text; *c; ++c) {
    // The character functions are undefined for negative values, which a plain char can hold.
    const auto u = static_cast<unsigned char>(*c);
    if (std::isalnum(u)) name += static_cast<char>(upper ? std::toupper(u) : u);
    // Whatever is dropped starts a new word, so "six-port" gives "SixPort".
    upper = !std::isalnum(u);
  }
  return name;
}

// Turns a builder that takes a mode into a plain function with the signature WindowCase::open
// expects, by fixing both the builder and the mode at compile time.
template <auto Open, auto Mode>
std::unique_ptr<QWidget> In(EnglishExperiments& t) {
  return Open(Mode, t);
}

const WindowCase kWindows[] = {
    {"empty editor", EmptyEditor, {}},
    {"editor with every step type", EditorWithEveryStep, {}},
    {"editor of a running experiment", EditorOfARun, {}},
    {"zeroing step, make", ZeroingMaker, {}},
    {"zeroing step, view", ZeroingView, {}},
    {"six-port pulses, standalone", In<PulseDialog, CSixWayPulseSetDlg::kStandaloneMode>, {}},
    {"pulse step, add", In<PulseDialog, CSixWayPulseSetDlg::kAddMode>, {}},
    {"pulse step, view", In<PulseDialog, CSixWayPulseSetDlg::kViewMode>, {}},
    {"heating step, add", In<HeatingDialog, CUAEHeatDlg::kAddMode>, {}},
    {"heating step, view", In<HeatingDialog, CUAEHeatDlg::kViewMode>, {}},
    {"experiment information, live page",
     In<InfoDialog, CExperimentInfoDlg::kLivePage>,
     {kTypedSample}},
    {"experiment information, opened page",
     In<InfoDialog, CExperimentInfoDlg::kOpenedPage>,
     {kTypedSample}},
};

INSTANTIATE_TEST_SUITE_P(Experiments, EnglishWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return TestName(info.param.name);
                         });

// A box the user saw: its title and text.
struct Box {
  QString title;
  QString text;
};

// One message to check: show provokes the box and returns what was recorded of it, and english is
// the whole text expected, compared exactly.
struct MessageCase {
  const char* name;
  std::function<Box(EnglishExperiments&)> show;
  QString english;
};

Box LastPrompt(const EnglishExperiments& t) {
  // With no box recorded the result is empty and the comparison in the test fails, whereas back()
  // on an empty vector would be undefined.
  if (t.prompts.shown.empty()) return {};
  return {t.prompts.shown.back().title, t.prompts.shown.back().text};
}

// For boxes that the step machines ask the frame to show later; they are recorded in the frame's
// list and not among the prompts.
Box LastLaterBox(const EnglishExperiments& t) {
  if (t.frame.boxes.empty()) return {};
  return {t.frame.boxes.back().title, t.frame.boxes.back().text};
}

Box TooNarrowBand(EnglishExperiments& t) {
  CAZDlg dialog(CAZDlg::kMakeMode, -1, t.doc, t.prompts);
  // The dialog lives on the stack, so it must not delete itself when it closes.
  dialog.setAttribute(Qt::WA_DeleteOnClose, false);
  dialog.BandRadio()->setChecked(true);
  dialog.BandEdit()->setText(QStringLiteral("3"));
  dialog.OkButton()->click();
  return LastPrompt(t);
}

Box MissingTemplate(EnglishExperiments& t) {
  auto editor = t.Editor();
  // The scripted file choice names a file that was never created in the temporary folder, so
  // opening it fails.
  t.prompts.files = {t.dir.filePath(QStringLiteral("none.uae"))};
  editor->OpenButton()->click();
  return LastPrompt(t);
}

Box StopQuestion(EnglishExperiments& t) {
  AppendUaeStep<UaeStepType::Wait>(t.doc, 5);
  auto editor = t.Editor();
  editor->StartButton()->click();
  // The first click started the run; the second asks before stopping it, so the answer must be
  // ready by then. Cancel keeps the run going, which the check of m_uaeRunning confirms.
  t.prompts.answers = {PromptAnswer::Cancel};
  editor->StartButton()->click();
  EXPECT_EQ(t.doc.m_uaeRunning, 1);
  return LastPrompt(t);
}

Box PulseLoopDuringARun(EnglishExperiments& t) {
  EXPECT_TRUE(StartUaeRun(t.context));
  CSixWayPulseSetDlg dialog(CSixWayPulseSetDlg::kStandaloneMode, -1, t.context);
  dialog.setAttribute(Qt::WA_DeleteOnClose, false);
  // Count and interval are filled in so that the active run is what the dialog objects to.
  dialog.CountEdit()->setText(QStringLiteral("3"));
  dialog.IntervalEdit()->setText(QStringLiteral("1"));
  dialog.OkButton()->click();
  return LastPrompt(t);
}

Box CompletedRun(EnglishExperiments& t) {
  t.readings.bedTemp.store(25.0f);
  EXPECT_TRUE(StartUaeRun(t.context));
  // An empty program ends within a few ticks; the limit of 5 keeps a run that never ends from
  // hanging the test.
  for (int tick = 0; tick < 5 && t.doc.m_uaeRunning == 1; ++tick) UaeRunnerTick(t.context);
  EXPECT_EQ(t.doc.m_uaeRunning, 0);
  return LastLaterBox(t);
}

Box UnsteadyFlow(EnglishExperiments& t) {
  t.doc.m_mfcCount = 2;
  // The flags count from 0 and the message from 1: the false at index 1 is reported as channel 2.
  t.frame.flowOk = {true, false};
  // Runs kFlowSettleTicks + 2 times, from 0 up to and including kFlowSettleTicks + 1, to get past
  // the whole settling time.
  for (int tick = 0; tick <= kFlowSettleTicks + 1; ++tick) SettleFlows(t.context);
  return LastLaterBox(t);
}

Box UnsavedInformation(EnglishExperiments& t) {
  CExperimentInfoDlg dialog(CExperimentInfoDlg::kLivePage, t.doc, t.doc, t.prompts, t.clock);
  dialog.setAttribute(Qt::WA_DeleteOnClose, false);
  // The question is asked inside reject, so its answer has to be scripted first.
  t.prompts.answers = {PromptAnswer::Cancel};
  dialog.reject();
  return LastPrompt(t);
}

const MessageCase kMessages[] = {
    {"zeroing band below 6", TooNarrowBand,
     QStringLiteral("The voltage band must not be below 6uv.")},
    {"template that cannot be opened", MissingTemplate, QStringLiteral("Open failed.")},
    {"stopping a run", StopQuestion,
     QStringLiteral("The custom experiment will stop! The data recorded so far will be saved as "
                    "an incomplete run.")},
    {"pulse loop during a run", PulseLoopDuringARun,
     QStringLiteral("Stop the automatic experiment in progress first.")},
    {"run completed", CompletedRun, QStringLiteral("The automatic experiment is complete.")},
    {"flow that does not settle", UnsteadyFlow,
     QStringLiteral("The flow of channel 2 is abnormal. Please check.")},
    {"closing unsaved information", UnsavedInformation,
     QStringLiteral("The experiment information is not saved. Close the window?")},
};

void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.name;
}

class EnglishMessages : public EnglishExperiments,
                        public ::testing::WithParamInterface<MessageCase> {};

TEST_P(EnglishMessages, SpeakEnglish) {
  const MessageCase& c = GetParam();
  const Box box = c.show(*this);
  context.runChanged = {};  // the flow's editor is gone
  EXPECT_EQ(box.text, c.english) << c.name;
  EXPECT_EQ(box.title, QStringLiteral("Notice")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Experiments, EnglishMessages, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           return TestName(info.param.name);
                         });

// The file name keeps its incomplete mark: it is a part of the name, not a text.
TEST_F(EnglishExperiments, AStoppedRunNamesItsFileAsSaved) {
  AppendUaeStep<UaeStepType::Wait>(doc, 5);
  auto editor = Editor();
  editor->StartButton()->click();
  // No answer is scripted for the question this click raises, and the run stops all the same.
  editor->StartButton()->click();
  ASSERT_EQ(doc.m_uaeRunning, 0);
  // The first box is the question before stopping, the second the report with the file name.
  ASSERT_EQ(prompts.shown.size(), 2u);
  const QString text = prompts.shown[1].text;
  const QString lead = QStringLiteral(
      "The custom experiment was stopped. Its data were saved as an incomplete run: ");
  ASSERT_TRUE(text.startsWith(lead)) << text.toStdString();
  EXPECT_TRUE(text.endsWith(kIncompleteRunMark + QStringLiteral(".dat"))) << text.toStdString();
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("Start run"));
  // The row is back to its plain name, with no run state after it.
  EXPECT_EQ(editor->ProgramList()->item(0)->text(), QStringLiteral("1 Wait 1"));
}

// A step refused at run time says why, then that it was not run, in one sentence.
TEST_F(EnglishExperiments, ARefusedStepEndsTheRunInEnglish) {
  AppendUaeStep<UaeStepType::Heating>(doc, TooHotHeating());
  ASSERT_TRUE(StartUaeRun(context));
  // The refusal comes on the first tick, when the runner reaches the step.
  UaeRunnerTick(context);
  ASSERT_EQ(doc.m_uaeRunning, 0);
  ASSERT_EQ(frame.boxes.size(), 1u);
  const QString text = frame.boxes[0].text;
  EXPECT_TRUE(
      text.contains(QStringLiteral("; the step was not run.\nThe custom experiment was stopped.")))
      << text.toStdString();
  // Only the text before the folder's path is checked, as the file name after it keeps its mark.
  // If the path were missing, indexOf would give -1 and left(-1) the whole text, so the check
  // would become stricter.
  EXPECT_FALSE(HasChinese(text.left(text.indexOf(dir.path())))) << text.toStdString();
}

}  // namespace
