// The control windows in English: every state that shows other texts holds no
// Chinese but what the user typed and fits its widgets, the messages they show
// are English, and the settings dialog stores the language chosen.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "CCTDlg.h"
#include "CChangePasswordDlg.h"
#include "CControlDlg1.h"
#include "CFlowSetDlg.h"
#include "CGPCDlg.h"
#include "CHeatDlg.h"
#include "CKIVDoc.h"
#include "CSetDlg.h"
#include "CShowDlg.h"
#include "CommandSender.h"
#include "EnglishWindows.h"
#include "FakeFrameHooks.h"
#include "LiveReadings.h"
#include "ManualProgram.h"
#include "QStringPrinter.h"
#include "SampledReadings.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

// Public, so that the window table's builders can set the fixture up.
class EnglishControlTest : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  ScopedEnglish english;  // first, so that every window below is built in English
  QTemporaryDir dir;
  // The file lives in the temporary directory, so the language and password stored by a test never
  // reach a real profile.
  QSettings settings{dir.filePath("profile.ini"), QSettings::IniFormat};
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FakeFrameHooks frame;
  LiveReadings readings;
  SampledReadings sampled;
  CKIVDoc doc;
};

// The table of these cases is built at namespace scope, before any fixture exists. The builder
// therefore receives the fixture as an argument when the test runs.
struct WindowCase {
  const char* name;
  // Sets the document up, then builds the window in the state to check.
  std::function<std::unique_ptr<QWidget>(EnglishControlTest&)> open;
  QStringList typed;  // texts that may stay as they are
};

using Fixture = EnglishControlTest;

// The zone's flag is written before the dialog is built, so that the dialog opens in that state
// and no start command is needed.
std::unique_ptr<QWidget> Zone(Fixture& f, int zone, PanelMode mode, bool on) {
  f.doc.m_zoneOn[zone] = on ? 1 : 0;
  return std::make_unique<CCTDlg>(zone, mode, f.doc, f.commands, f.prompts);
}

std::unique_ptr<QWidget> Furnace(Fixture& f, bool up, bool forward) {
  f.doc.m_furnaceUp = up ? 1 : 0;
  f.doc.m_furnaceForward = forward ? 1 : 0;
  return std::make_unique<CControlDlg1>(f.doc, f.commands);
}

std::unique_ptr<QWidget> Flow(Fixture& f, CFlowSetDlg::Mode mode) {
  return std::make_unique<CFlowSetDlg>(mode, 2, f.doc, f.commands, f.prompts);
}

std::unique_ptr<QWidget> Panel(Fixture& f, PanelMode mode) {
  // Two flows are above zero and one is zero, so the panel is built with both kinds of reading.
  f.sampled.flow = {30.0, 12.5, 0.0};
  return std::make_unique<CGPCDlg>(mode, f.doc, f.readings, f.sampled, f.commands, f.wire,
                                   f.prompts);
}

// Sets up two segments, the second with four-digit figures that make longer texts to fit. One flag
// switches both the program and the cold trap, so the running case covers the texts of both.
std::unique_ptr<QWidget> Heat(Fixture& f, CHeatDlg::Mode mode, bool running, int selectRow) {
  SetManualProgram(f.doc, {{300, 10, 30}, {1200, 30, 9999}});
  f.doc.m_uaeSegCount = 1;
  f.doc.m_programRunning = running ? 1 : 0;
  f.doc.m_coldOn = running ? 1 : 0;
  auto dlg = std::make_unique<CHeatDlg>(mode, f.doc, f.commands, f.wire, f.prompts, f.frame);
  // Row 0 means that the selection is left as the dialog made it. A higher row is chosen only
  // after construction, because the list does not exist before.
  if (selectRow > 0) dlg->SegmentList()->setCurrentRow(selectRow);
  return dlg;
}

std::unique_ptr<QWidget> Settings(Fixture& f, bool purging) {
  auto dlg = std::make_unique<CSetDlg>(f.doc, f.commands, f.prompts, f.settings);
  // A running purge is a state of the dialog, not of the document, so it has to be started through
  // the button, with the confirmation answered in advance. The fixture must outlive the dialog,
  // which sends a stop frame when it is destroyed.
  if (purging) {
    f.prompts.answers.push_back(PromptAnswer::Ok);
    dlg->PurgeButton()->click();
  }
  return dlg;
}

// Each language names itself in the list, so that either can be found.
const QStringList kLanguageNames{QStringLiteral("中文")};

// One fixture serves the whole table, so what a builder writes to the document is still there for
// the entries after it. A builder must set each flag its own state depends on, as Heat does when
// it clears the running flags. The language names are defined above because the entries copy them
// while the table is initialised.
const WindowCase kWindows[] = {
    {"zone TCD, off", [](Fixture& f) { return Zone(f, 0, kPanelManual, false); }, {}},
    {"zone six-port valve, on", [](Fixture& f) { return Zone(f, 1, kPanelManual, true); }, {}},
    {"zone steam generator, new step",
     [](Fixture& f) { return Zone(f, 2, kPanelNewStep, false); },
     {}},
    {"zone lines, shown step", [](Fixture& f) { return Zone(f, 3, kPanelViewStep, false); }, {}},
    {"password",
     [](Fixture& f) -> std::unique_ptr<QWidget> {
       return std::make_unique<CChangePasswordDlg>(f.settings, f.prompts);
     },
     {}},
    {"furnace lowered, back", [](Fixture& f) { return Furnace(f, false, false); }, {}},
    {"furnace raised, forward", [](Fixture& f) { return Furnace(f, true, true); }, {}},
    {"flow, manual", [](Fixture& f) { return Flow(f, CFlowSetDlg::kManualMode); }, {}},
    {"flow, step", [](Fixture& f) { return Flow(f, CFlowSetDlg::kStepMode); }, {}},
    {"gas path, manual", [](Fixture& f) { return Panel(f, kPanelManual); }, {}},
    {"gas path, new step", [](Fixture& f) { return Panel(f, kPanelNewStep); }, {}},
    {"gas path, shown step", [](Fixture& f) { return Panel(f, kPanelViewStep); }, {}},
    {"heating, idle", [](Fixture& f) { return Heat(f, CHeatDlg::kManualMode, false, 0); }, {}},
    {"heating, running with cold trap",
     [](Fixture& f) { return Heat(f, CHeatDlg::kManualMode, true, 0); },
     {}},
    {"heating, modifying a segment",
     [](Fixture& f) { return Heat(f, CHeatDlg::kManualMode, false, 2); },
     {}},
    {"heating, step", [](Fixture& f) { return Heat(f, CHeatDlg::kStepMode, false, 0); }, {}},
    {"settings, idle", [](Fixture& f) { return Settings(f, false); }, kLanguageNames},
    {"settings, purging", [](Fixture& f) { return Settings(f, true); }, kLanguageNames},
    {"readings",
     [](Fixture& f) -> std::unique_ptr<QWidget> { return std::make_unique<CShowDlg>(f.readings); },
     {}},
};

TEST_F(EnglishControlTest, EveryWindowInEachStateIsEnglishAndFits) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> window = c.open(*this);
    window->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
    // Showing the window makes Qt apply its layouts, so the widgets have their real sizes before
    // the fit is measured.
    window->show();
    // The checks return the offending texts, and comparing them with an empty list makes a failure
    // print them.
    EXPECT_EQ(ChineseTexts(*window, c.typed), QStringList());
    EXPECT_EQ(UnfittedTexts(*window), QStringList());
  }
}

TEST_F(EnglishControlTest, MessagesAreEnglish) {
  // Each flow builds its own dialog on the shared fixture and calls the handler directly, without
  // showing the window. It must cause exactly one message.
  struct MessageFlow {
    const char* name;
    std::function<void(EnglishControlTest&)> run;
    const char* text;
  };
  const MessageFlow flows[] = {
      {"passwords differ",
       [](Fixture& f) {
         CChangePasswordDlg dlg(f.settings, f.prompts);
         auto edits = dlg.findChildren<QLineEdit*>();
         // A failed ASSERT leaves only the lambda. The count of shown prompts after the call then
         // fails as well.
         ASSERT_EQ(edits.size(), 2);
         // The two texts differ, so it does not matter which edit findChildren lists first.
         edits[0]->setText(QStringLiteral("a"));
         edits[1]->setText(QStringLiteral("b"));
         dlg.OnOK();
       },
       "The two passwords do not match."},
      {"cold trap out of range",
       [](Fixture& f) {
         CHeatDlg dlg(CHeatDlg::kManualMode, f.doc, f.commands, f.wire, f.prompts, f.frame);
         // 20 is a readable number, so the refusal comes from the range and not from the
         // conversion.
         dlg.ColdEdit()->setText(QStringLiteral("20"));
         dlg.OnColdStartStop();
       },
       "Temperature is invalid."},
      {"zone setpoint not a number",
       [](Fixture& f) {
         CCTDlg dlg(0, kPanelManual, f.doc, f.commands, f.prompts);
         dlg.TempEdit()->clear();
         dlg.OnStartStop();
       },
       "Please enter a whole number."},
      {"purge asked for",
       [](Fixture& f) {
         CSetDlg dlg(f.doc, f.commands, f.prompts, f.settings);
         // Cancel is enough here, since only the wording of the question is checked and no purge
         // has to run.
         f.prompts.answers.push_back(PromptAnswer::Cancel);
         dlg.OnPurgeButton();
       },
       "Start the gas-path purge?"},
  };
  for (const MessageFlow& flow : flows) {
    SCOPED_TRACE(flow.name);
    // The prompts belong to the shared fixture, so messages from the flow before must not be
    // counted.
    prompts.shown.clear();
    flow.run(*this);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(HasChinese(prompts.shown[0].title)) << prompts.shown[0].title.toStdString();
    EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(flow.text));
  }
}

TEST_F(EnglishControlTest, TheLanguageChosenIsStoredForTheNextStartWithANotice) {
  CSetDlg dlg(doc, commands, prompts, settings);
  QComboBox* list = dlg.LanguageList();
  ASSERT_EQ(list->itemText(0), QStringLiteral("System default"));

  // The entry is found by its text, so the test does not depend on its place in the list. Changing
  // the index from code is enough to store the choice and show the notice.
  list->setCurrentIndex(list->findText(QStringLiteral("English")));
  EXPECT_EQ(settings.value(kLanguageKey).toString(), QStringLiteral("en"));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text,
            QStringLiteral("The language changes the next time the program starts."));

  list->setCurrentIndex(0);
  // Going back to the system default keeps the key with an empty value instead of removing it. It
  // is a change like any other and gives a second notice.
  EXPECT_TRUE(settings.contains(kLanguageKey));
  EXPECT_EQ(settings.value(kLanguageKey).toString(), QString());
  EXPECT_EQ(prompts.shown.size(), 2u);

  // A dialog opened later shows what was stored.
  settings.setValue(kLanguageKey, QStringLiteral("zh"));
  // The first dialog is still open, so the new one must take its selection from the settings: "zh"
  // selects the entry that names itself in Chinese.
  CSetDlg again(doc, commands, prompts, settings);
  EXPECT_EQ(again.LanguageList()->currentText(), QStringLiteral("中文"));
}

}  // namespace
