/*
 * Drives the program editor the way a user does: a step button opens that step's dialog, OK writes
 * a record and a code into the document, and the list is rebuilt from there. Most checks therefore
 * compare the document and the list together. The tests cover inserting, deleting, clearing,
 * viewing, saving and loading of templates, and starting and stopping a run. No real timer drives
 * the run: a test calls the runner's tick itself, and the runner reaches the editor through a
 * callback. Files go to a temporary folder made for each test.
 */
#include "CUAEDlg.h"
#include "StepSeams.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "CAZDlg.h"
#include "CCompareDoc.h"
#include "CExportDlg.h"
#include "CGPCDlg.h"
#include "CKIVDoc.h"
#include "CSixWayPulseSetDlg.h"
#include "CUAEHeatDlg.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "FixedClock.h"
#include "HeatStepSegments.h"
#include "LiveReadings.h"
#include "QStringPrinter.h"
#include "RunCounters.h"
#include "SampledReadings.h"
#include "ScriptedPrompts.h"
#include "StepContext.h"
#include "UaeRun.h"
#include "UaeTemplate.h"
#include "WireRecorder.h"

namespace {

using Codes = std::vector<std::int32_t>;

// A press at this point of the gas path panel flips the detector. AddGasPath relies on that.
constexpr PanelPoint kOnDetector{900, 60};

// The program and its records, as a template holds them.
struct ProgramSnapshot {
  // One code per step: the hundreds give the type and the rest its number within the type, from 1.
  // Code 1 is the first gas path step, 102 the second heating step and 203 the third wait, each
  // leading to the record at that place in its own vector.
  Codes program;
  std::vector<GasPathStep> gas;
  std::vector<HeatStepRecord> heat;
  Codes wait;
  std::vector<ZeroStepRecord> zero;
  std::vector<PulseStepRecord> pulse;
  Codes loop;
  // Compares member by member, so two programs are equal only if the codes and all six kinds of
  // records agree.
  bool operator==(const ProgramSnapshot&) const = default;
};

// The values fill the members in the order they are declared. Program, wait and loop have the same
// type, so swapping two of them would still compile. The vectors are copied, which lets a test
// change the document and compare with the earlier state.
ProgramSnapshot SnapshotOf(const CKIVDoc& doc) {
  return {doc.m_uaeProgram,   doc.m_uaeGasSteps,   doc.m_uaeHeatSteps, doc.m_uaeWaitSteps,
          doc.m_uaeZeroSteps, doc.m_uaePulseSteps, doc.m_uaeLoopSteps};
}

// The editor lives on the heap behind a QPointer because closing it destroys it, as one test
// requires. The pointer then reads null, both here and in the runner's callback.
class UAEDlgTest : public ::testing::Test, protected StepSeams {
 protected:
  void SetUp() override {
    // A failed assertion ends SetUp and the test body is skipped, so no test runs without a folder
    // to write to.
    ASSERT_TRUE(dir.isValid());
    doc.m_dataFolder = dir.path();
    editor = new CUAEDlg(context, prompts, compare);
    // As the main window connects the runner to the open editor.
    context.runChanged = [this] {
      // A run outlives the editor, so the runner may report a change when no editor is left to
      // refresh.
      if (!editor) return;
      editor->RefreshProgramList();
      editor->RefreshButtons();
    };
    editor->show();
  }
  // If the test has closed the editor and it is already destroyed, the pointer is null and the
  // delete does nothing.
  void TearDown() override { delete editor.data(); }

  // The visible dialog of that kind that was opened last.
  template <class Dialog>
  Dialog* Opened() const {
    // A closed dialog can remain a child of the editor until its deferred deletion runs, so hidden
    // ones are passed over. The result is null if none is visible, which tests use to show that
    // nothing opened.
    Dialog* last = nullptr;
    for (Dialog* dialog : editor->findChildren<Dialog*>())
      if (dialog->isVisible()) last = dialog;
    return last;
  }

  QStringList Lines() const {
    QStringList lines;
    // Each text starts with the row number, followed by the step's name with its number within the
    // type. During a run its state comes after that.
    for (int row = 0; row < editor->ProgramList()->count(); ++row)
      lines << editor->ProgramList()->item(row)->text();
    return lines;
  }
  void Select(int row) { editor->ProgramList()->setCurrentRow(row); }
  void Click(QPushButton* button) { button->click(); }

  // Each step made as the user makes it: its button, its dialog, "确定".
  void AddGasPath(bool detectorOn = false) {
    Click(editor->StepButton(UaeStepType::GasPath));
    CGPCDlg* panel = Opened<CGPCDlg>();
    // A failed assertion returns from this helper only. The test itself goes on, and its later
    // checks fail too.
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Mode(), kPanelNewStep);
    // The press flips the detector and does not set it, and the edit state outlasts the step
    // before. After AddGasPath(true) the detector stays on, so a following AddGasPath() has to
    // press once to turn it off.
    if (detectorOn != (doc.m_stepEdit.detector == 1))
      panel->OnLButtonDown(kOnDetector.x, kOnDetector.y);
    panel->OkButton()->click();
  }
  // One segment up to topC, as the heating dialog leaves the step program.
  void AddHeating(int topC, int nextStep = kNextAfterHeatStart) {
    Click(editor->StepButton(UaeStepType::Heating));
    CUAEHeatDlg* dialog = Opened<CUAEHeatDlg>();
    ASSERT_NE(dialog, nullptr);
    // A new heating step must begin with no segments, even right after another one was added. That
    // is why the segment is filled in after the dialog opens and not before.
    EXPECT_EQ(doc.m_uaeSegCount, 0);
    doc.m_uaeSegCount = 1;
    doc.m_uaeTemp[0] = topC;
    doc.m_uaeRate[0] = 10;
    doc.m_uaeHold[0] = 5;
    dialog->NextStepList()->setCurrentIndex(nextStep);
    dialog->OkButton()->click();
  }
  // Wait and loop steps share this one-value dialog, so the caller has to press the matching step
  // button first.
  void EnterValue(int value) {
    CExportDlg* dialog = Opened<CExportDlg>();
    ASSERT_NE(dialog, nullptr);
    dialog->ValueEdit()->setText(QString::number(value));
    dialog->OkButton()->click();
  }
  void AddWait(int minutes) {
    Click(editor->StepButton(UaeStepType::Wait));
    EnterValue(minutes);
  }
  void AddLoop(int count) {
    Click(editor->StepButton(UaeStepType::Loop));
    EnterValue(count);
  }
  void AddZeroing(int count) {
    Click(editor->StepButton(UaeStepType::Zeroing));
    CAZDlg* dialog = Opened<CAZDlg>();
    ASSERT_NE(dialog, nullptr);
    // The zeroing dialog is told to go by a count before the count is typed.
    dialog->CountRadio()->setChecked(true);
    dialog->CountEdit()->setText(QString::number(count));
    dialog->OkButton()->click();
  }
  void AddPulse(int count, int intervalMin) {
    Click(editor->StepButton(UaeStepType::Pulse));
    CSixWayPulseSetDlg* dialog = Opened<CSixWayPulseSetDlg>();
    ASSERT_NE(dialog, nullptr);
    dialog->CountEdit()->setText(QString::number(count));
    dialog->IntervalEdit()->setText(QString::number(intervalMin));
    dialog->OkButton()->click();
  }

  // The path has to be queued before the click, because the file dialog is asked for and answered
  // within it. An empty queue acts as a cancelled dialog.
  void SaveAs(const QString& path) {
    prompts.files = {path};
    Click(editor->SaveButton());
  }
  void OpenFile(const QString& path) {
    prompts.files = {path};
    Click(editor->OpenButton());
  }

  QTemporaryDir dir;
  CCompareDoc compare;
  QPointer<CUAEDlg> editor;
};

TEST_F(UAEDlgTest, ShowsItsControlsWithTheirTexts) {
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("自定义编程实验"));
  EXPECT_EQ(editor->StepGroup()->title(), QStringLiteral("实验单元"));
  EXPECT_EQ(editor->ProgramGroup()->title(), QStringLiteral("实验流程"));
  const std::pair<QAbstractButton*, const char*> texts[] = {
      {editor->StepButton(UaeStepType::GasPath), "气路控制"},
      {editor->StepButton(UaeStepType::Heating), "程序升温"},
      {editor->StepButton(UaeStepType::Wait), "等待时间"},
      {editor->StepButton(UaeStepType::Zeroing), "基线调零"},
      {editor->StepButton(UaeStepType::Pulse), "脉冲"},
      {editor->StepButton(UaeStepType::Loop), "循环"},
      {editor->InsertBox(), "插入"},
      {editor->DetailsButton(), "详情"},
      {editor->DeleteButton(), "删除"},
      {editor->ClearButton(), "清空"},
      {editor->OpenButton(), "打开"},
      {editor->SaveButton(), "保存"},
      {editor->MultiTemplateBox(), "调用多个模板"},
      {editor->StartButton(), "开始实验"}};
  // No run is active and the program is empty, yet every button is enabled, Start and Details
  // included. Only a run locks them.
  for (const auto& [button, text] : texts) {
    EXPECT_EQ(button->text(), QString::fromUtf8(text));
    EXPECT_TRUE(button->isEnabled()) << text;
  }
  EXPECT_FALSE(editor->InsertBox()->isChecked());
  EXPECT_FALSE(editor->MultiTemplateBox()->isChecked());
  EXPECT_EQ(editor->ProgramList()->count(), 0);
}

// The steps are put straight into the document, so the second editor can know them only by reading
// the program when it is created.
TEST_F(UAEDlgTest, ListsTheProgramOfAnEditorOpenedLater) {
  doc.m_uaeProgram = {1, 201};
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeWaitSteps = {5};
  CUAEDlg second(context, prompts, compare);
  // This editor is a local variable. If closing it were to delete it, an object would be freed
  // that never came from new.
  second.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_EQ(second.ProgramList()->count(), 2);
  EXPECT_EQ(second.ProgramList()->item(1)->text(), QStringLiteral("2 等待时间1"));
}

TEST_F(UAEDlgTest, AppendsStepsAndInsertsThemAtTheSelection) {
  AddGasPath(true);
  AddWait(5);
  AddZeroing(3);
  AddWait(7);
  EXPECT_EQ(Lines(), QStringList({"1 气路控制1", "2 等待时间1", "3 基线调零1", "4 等待时间2"}));
  EXPECT_EQ(doc.m_uaeGasSteps.at(0).detector, 1);

  editor->InsertBox()->setChecked(true);
  Select(2);
  AddWait(9);
  // The insert lands behind one wait step, so it becomes 202 with record 9 between 5 and 7, and
  // the old 202 becomes 203. The zeroing step moves down a row but keeps 301.
  EXPECT_EQ(doc.m_uaeProgram, (Codes{1, 201, 202, 301, 203}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (Codes{5, 9, 7}));
  EXPECT_EQ(Lines(), QStringList({"1 气路控制1", "2 等待时间1", "3 等待时间2", "4 基线调零1",
                                  "5 等待时间3"}));
  // The selected step stays selected, so the next insert goes before it too.
  EXPECT_EQ(editor->Selection(), 3);
  // This is the first pulse step, so it takes 401 and no other code has to change.
  AddPulse(3, 2);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{1, 201, 202, 401, 301, 203}));

  // Ticked with nothing selected: appended.
  editor->ProgramList()->clearSelection();
  // clearSelection() leaves the list's current row where it was, so the append below shows that
  // the editor goes by the selection and not by the current row.
  AddGasPath();
  EXPECT_EQ(doc.m_uaeInsert, 0);
  EXPECT_EQ(doc.m_uaeProgram.back(), 2);
  // Unticked with a selection: appended.
  editor->InsertBox()->setChecked(false);
  Select(0);
  AddWait(1);
  // Three wait steps exist by now, 201 to 203, so the appended one is the fourth.
  EXPECT_EQ(doc.m_uaeProgram.back(), 204);
}

TEST_F(UAEDlgTest, InsertsAHeatingStepBeforeTheSecondOne) {
  AddHeating(300);
  AddHeating(400);
  editor->InsertBox()->setChecked(true);
  Select(1);
  AddHeating(500, kNextAfterHeatEnd);
  // After renumbering, the codes look the same as if the step had been appended. Only the order of
  // the records shows the insert: 500 now sits in the middle and the former second step, 400, is
  // third.
  EXPECT_EQ(doc.m_uaeProgram, (Codes{101, 102, 103}));
  ASSERT_EQ(doc.m_uaeHeatSteps.size(), 3u);
  EXPECT_EQ(doc.m_uaeHeatSteps[1].temperature[0], 500);
  EXPECT_EQ(doc.m_uaeHeatSteps[1].nextStep, kNextAfterHeatEnd);
  EXPECT_EQ(doc.m_uaeHeatSteps[2].temperature[0], 400);
  EXPECT_EQ(Lines(), QStringList({"1 程序升温1", "2 程序升温2", "3 程序升温3"}));
}

TEST_F(UAEDlgTest, DeletesTheSelectedStepOnly) {
  AddWait(5);
  AddWait(7);
  AddZeroing(3);
  Select(0);
  Click(editor->DeleteButton());
  // Removing the first wait step takes its record 5 away. The second one moves up from 202 to 201
  // and still leads to its own record 7, while 301 is left alone because only codes of the same
  // type are renumbered.
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 301}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (Codes{7}));
  EXPECT_EQ(Lines(), QStringList({"1 等待时间1", "2 基线调零1"}));
  // Nothing is selected afterwards, so a second press deletes nothing.
  EXPECT_EQ(editor->Selection(), -1);
  Click(editor->DeleteButton());
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 301}));
}

TEST_F(UAEDlgTest, ClearEmptiesTheProgramAndTheGasPathEdit) {
  // One step of each of the six types, so that no kind of record is empty before the clear.
  AddGasPath(true);
  AddHeating(300);
  AddWait(5);
  AddZeroing(3);
  AddPulse(2, 1);
  AddLoop(2);
  // Without a detector that is on at this point, the later comparison with an empty gas path step
  // would prove nothing.
  ASSERT_EQ(doc.m_stepEdit.detector, 1);
  Click(editor->ClearButton());
  EXPECT_EQ(SnapshotOf(doc), ProgramSnapshot{});
  EXPECT_EQ(doc.m_stepEdit, GasPathStep{});
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(UAEDlgTest, RefusesAStepItsTypeCannotTakeBeforeAnyDialogOpens) {
  AddLoop(3);
  ASSERT_TRUE(prompts.shown.empty());
  Click(editor->StepButton(UaeStepType::Loop));
  // Pressed twice to show that the notice comes on each press and not just the first time.
  Click(editor->StepButton(UaeStepType::Loop));
  ASSERT_EQ(prompts.shown.size(), 2u);
  for (const PromptRecord& shown : prompts.shown) {
    EXPECT_EQ(shown.title, QStringLiteral("提示"));
    EXPECT_EQ(shown.text, QStringLiteral("循环单元只能添加一次！"));
    EXPECT_EQ(shown.icon, PromptIcon::Information);
  }
  EXPECT_EQ(Opened<CExportDlg>(), nullptr);
  EXPECT_EQ(doc.m_uaeLoopSteps, (Codes{3}));

  // A 100th wait step would take a code of the zeroing steps.
  for (int k = 1; k <= kUaeMaxStepsPerType; ++k) {
    // Record and code are added in pairs so that each code has its record. The 99 steps use the
    // codes 201 to 299, and the next would be 300, outside the wait range.
    doc.m_uaeWaitSteps.push_back(1);
    doc.m_uaeProgram.push_back(200 + k);
  }
  Click(editor->StepButton(UaeStepType::Wait));
  EXPECT_EQ(prompts.shown.back().text, UaeTypeFullText());
  EXPECT_EQ(Opened<CExportDlg>(), nullptr);
  EXPECT_EQ(doc.m_uaeWaitSteps.size(), 99u);
}

TEST_F(UAEDlgTest, SavesATemplateAndOpensItAgain) {
  AddGasPath(true);
  AddHeating(350, kNextAfterPeakTemp);
  AddWait(5);
  AddZeroing(4);
  AddPulse(3, 2);
  AddLoop(2);
  // Taken before saving, with one step of every type, so the comparison after loading covers all
  // the parts of a template.
  const ProgramSnapshot made = SnapshotOf(doc);
  const QStringList lines = Lines();

  const QString path = dir.filePath(QStringLiteral("set1.uae"));
  SaveAs(path);
  EXPECT_EQ(prompts.lastFolder, doc.m_dataFolder);
  EXPECT_EQ(prompts.lastFilter, QStringLiteral("设置文件(*.uae)|*.uae||"));
  EXPECT_EQ(prompts.lastProposedName, QStringLiteral("set1"));
  EXPECT_TRUE(QFile::exists(path));

  // The program is emptied first, so whatever is there after the load must have come from the
  // file.
  Click(editor->ClearButton());
  // Saving has already set this folder. Emptying it makes sure the next check sees the one passed
  // on opening.
  prompts.lastFolder.clear();
  OpenFile(path);
  EXPECT_EQ(prompts.lastFolder, doc.m_dataFolder);
  EXPECT_EQ(prompts.lastFilter, QStringLiteral("设置文件(*.uae)|*.uae||"));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(SnapshotOf(doc), made);
  EXPECT_EQ(Lines(), lines);
}

TEST_F(UAEDlgTest, CancelledFileDialogsDoNothing) {
  AddWait(5);
  // No path has been queued, so both file dialogs come back as cancelled. That is not an error and
  // brings no notice.
  Click(editor->SaveButton());
  Click(editor->OpenButton());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201}));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(UAEDlgTest, LoadsTemplatesOneAfterAnotherWhileTheBoxIsTicked) {
  const QString first = dir.filePath(QStringLiteral("a.uae"));
  const QString second = dir.filePath(QStringLiteral("b.uae"));
  AddWait(5);
  AddZeroing(3);
  SaveAs(first);
  Click(editor->ClearButton());
  AddWait(7);
  AddLoop(2);
  SaveAs(second);
  Click(editor->ClearButton());
  // This step is in neither file. It has to be gone after the first load, and that it is shows
  // replacing, not appending.
  AddPulse(1, 1);

  // The first file takes the place of what was there, the next is appended
  // and every step points at its own record in load order.
  editor->MultiTemplateBox()->setChecked(true);
  OpenFile(first);
  OpenFile(second);
  EXPECT_EQ(editor->TemplateCount(), 2);
  // The second file holds 201 and 501 on its own. With one wait step already loaded, its 201
  // becomes 202 and leads to the second wait record, 7. The loop step is the first of its type and
  // keeps 501.
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 301, 202, 501}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (Codes{5, 7}));
  EXPECT_EQ(doc.m_uaeZeroSteps.size(), 1u);
  EXPECT_EQ(doc.m_uaeLoopSteps, (Codes{2}));
  EXPECT_TRUE(doc.m_uaePulseSteps.empty());
  EXPECT_EQ(Lines(), QStringList({"1 等待时间1", "2 基线调零1", "3 等待时间2", "4 循环1"}));

  // Unticking restarts the count; every load then replaces the program.
  editor->MultiTemplateBox()->setChecked(false);
  EXPECT_EQ(editor->TemplateCount(), 0);
  // The same file is opened twice: if loads still added up, a second wait step would show.
  OpenFile(second);
  OpenFile(second);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 501}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (Codes{7}));

  // Ticking again restarts the count too: the next file replaces.
  editor->MultiTemplateBox()->setChecked(true);
  EXPECT_EQ(editor->TemplateCount(), 0);
  OpenFile(first);
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201, 301}));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UAEDlgTest, RefusedTemplateLeavesTheProgramAsItWas) {
  const QString good = dir.filePath(QStringLiteral("good.uae"));
  AddWait(5);
  SaveAs(good);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  const QString cut = dir.filePath(QStringLiteral("cut.uae"));
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Two missing bytes at the end are enough to make the template incomplete, while everything
  // before them is still good.
  out.write(bytes.left(bytes.size() - 2));
  // Written data may sit in the buffer until the file is closed, so this has to come before the
  // editor reads it.
  out.close();

  Click(editor->ClearButton());
  AddWait(7);
  AddZeroing(3);
  // This program differs from the one in the good file, so a partly applied load could not pass
  // unnoticed.
  const ProgramSnapshot before = SnapshotOf(doc);
  editor->MultiTemplateBox()->setChecked(true);
  // A damaged file and one that does not exist are refused with the same notice.
  for (const QString& bad : {cut, dir.filePath(QStringLiteral("missing.uae"))}) {
    prompts.shown.clear();
    OpenFile(bad);
    ASSERT_EQ(prompts.shown.size(), 1u) << bad.toStdString();
    const PromptRecord& shown = prompts.shown[0];
    EXPECT_EQ(shown.title, QStringLiteral("提示"));
    EXPECT_EQ(shown.text, QStringLiteral("打开失败！"));
    EXPECT_EQ(shown.icon, PromptIcon::Information);
    EXPECT_EQ(shown.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(SnapshotOf(doc), before) << bad.toStdString();
    EXPECT_EQ(Lines(), QStringList({"1 等待时间1", "2 基线调零1"}));
    EXPECT_EQ(editor->TemplateCount(), 0);
  }
  // A refused file does not count: the next one is still the first.
  OpenFile(good);
  // Had a refused file counted, the good one would have been appended and the program would read
  // 201, 301, 202.
  EXPECT_EQ(doc.m_uaeProgram, (Codes{201}));
  EXPECT_EQ(doc.m_uaeWaitSteps, (Codes{5}));
}

// A whole template that would command 5000 ℃ at 99 ℃/min, hold −7 min.
TEST_F(UAEDlgTest, TemplateOutsideTheLimitsIsRefusedNamingTheFirstBadValue) {
  // The template is written from a separate document, without going through the editor, so the
  // heating dialog has no say in its values.
  CKIVDoc source;
  source.m_uaeProgram = {101};
  source.m_uaeHeatSteps = {TooHotHeating()};
  const QString path = dir.filePath(QStringLiteral("hot.uae"));
  ASSERT_TRUE(SaveUaeTemplate(source, path));

  AddWait(7);
  const ProgramSnapshot before = SnapshotOf(doc);
  // Replacing and appending are both tried, since the limits must hold for either way of loading.
  for (bool multiple : {false, true}) {
    editor->MultiTemplateBox()->setChecked(multiple);
    prompts.shown.clear();
    OpenFile(path);
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The notice gives the step with its number, the segment, the value and the permitted range,
    // so the user can find the spot in the program.
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("打开失败！\n程序升温1：第1段 温度 5000 ℃ 超出范围 0～1200 ℃"));
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(SnapshotOf(doc), before);
    EXPECT_EQ(Lines(), QStringList({"1 等待时间1"}));
    EXPECT_EQ(editor->TemplateCount(), 0);
  }
}

TEST_F(UAEDlgTest, TemplateThatCannotBeWrittenIsReported) {
  AddWait(5);
  // The folder named in the path does not exist. Saving must report that and not create it.
  const QString path = dir.filePath(QStringLiteral("missing/set1.uae"));
  SaveAs(path);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UAEDlgTest, LocksTheProgramWhileARunIsActive) {
  const QString path = dir.filePath(QStringLiteral("a.uae"));
  AddWait(1);
  AddZeroing(3);
  SaveAs(path);
  editor->MultiTemplateBox()->setChecked(true);
  // Loading with the box ticked brings the count to 1, so that its return to 0 at the start of the
  // run can be seen.
  OpenFile(path);
  ASSERT_EQ(editor->TemplateCount(), 1);
  const ProgramSnapshot before = SnapshotOf(doc);
  // A step dialog left open would add a step under the running program.
  Click(editor->StepButton(UaeStepType::Zeroing));
  QPointer<CAZDlg> open = Opened<CAZDlg>();
  ASSERT_TRUE(open);

  Click(editor->StartButton());
  ASSERT_EQ(doc.m_uaeRunning, 1);
  EXPECT_TRUE(frame.TimerActive(timer_id::kRunner));
  // The dialog may be destroyed at once or only hidden until its deferred deletion, and either one
  // means that it can no longer add a step.
  EXPECT_TRUE(!open || !open->isVisible());
  EXPECT_EQ(editor->TemplateCount(), 0);
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("停止实验"));
  QPushButton* locked[] = {editor->StepButton(UaeStepType::GasPath),
                           editor->StepButton(UaeStepType::Heating),
                           editor->StepButton(UaeStepType::Wait),
                           editor->StepButton(UaeStepType::Zeroing),
                           editor->StepButton(UaeStepType::Pulse),
                           editor->StepButton(UaeStepType::Loop),
                           editor->ClearButton(),
                           editor->OpenButton(),
                           editor->SaveButton(),
                           editor->DeleteButton()};
  for (QPushButton* button : locked)
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  // Details only shows a step, so it stays available, and the start button stays enabled because
  // it is now the way to stop the run.
  EXPECT_TRUE(editor->DetailsButton()->isEnabled());
  EXPECT_TRUE(editor->StartButton()->isEnabled());

  // The handlers refuse as well, whoever calls them.
  Select(0);
  // Clicks on disabled buttons do nothing, so the handlers are called directly. With row 0
  // selected, OnDelete would have a step to remove if it did not refuse.
  editor->OnDelete();
  editor->OnClear();
  editor->OnNewStep(UaeStepType::Wait);
  EXPECT_EQ(SnapshotOf(doc), before);
  EXPECT_EQ(Opened<CExportDlg>(), nullptr);

  // The runner's first step shows in the list.
  UaeRunnerTick(context);
  // After one tick the first step is in progress and the second is still waiting.
  EXPECT_EQ(Lines(), QStringList({"1 等待时间1 进行中", "2 基线调零1 未进行"}));

  Click(editor->StartButton());
  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("开始实验"));
  // Stopping undoes the whole lock, and the list goes back to plain texts without the run states.
  for (QPushButton* button : locked)
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  EXPECT_EQ(Lines(), QStringList({"1 等待时间1", "2 基线调零1"}));
}

// "停止实验" asks first and says what becomes of the data; Cancel keeps the
// run going, OK ends it with its recorded curve saved as an incomplete run.
TEST_F(UAEDlgTest, StopAsksFirstAndCancelKeepsTheRun) {
  AddWait(5);
  Click(editor->StartButton());
  UaeRunnerTick(context);
  // A few recorded points, so that stopping has a curve to save.
  doc.m_voltage = {5, 6, 7};
  doc.m_temperature = {30.0f, 30.5f, 31.0f};
  // Starting and the first tick may have left prompts and frames behind. Both records are emptied
  // so that what follows belongs to the stop button alone.
  prompts.shown.clear();
  wire.Clear();
  prompts.answers = {PromptAnswer::Cancel};

  Click(editor->StartButton());

  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text,
            QStringLiteral("自定义实验将停止！已记录的数据将保存为未完成实验。"));
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(doc.m_uaeRunning, 1);
  EXPECT_TRUE(frame.TimerActive(timer_id::kRunner));
  // A cancelled stop must not touch the instrument either, so no frame may have been sent.
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("停止实验"));

  prompts.answers = {PromptAnswer::Ok};
  Click(editor->StartButton());

  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("开始实验"));
  // Stopped runs are written to the UAE folder below the data folder. The ending of the name marks
  // the run as unfinished.
  const QStringList files = QDir(dir.filePath("UAE")).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].endsWith(QStringLiteral("_未完成.dat")));
  // The prompts add up over both presses: the question that was cancelled, the question that was
  // accepted, and the notice about the saved file, which is therefore at index 2.
  ASSERT_EQ(prompts.shown.size(), 3u);
  EXPECT_TRUE(prompts.shown[2].text.startsWith(
      QStringLiteral("自定义实验已停止，数据已保存为未完成实验：")));
}

TEST_F(UAEDlgTest, StartIsRefusedWhileTheSixPortPulseLoopRuns) {
  AddWait(1);
  // The loop's timer alone marks it as running, without the pulse dialog. The refusal has to come
  // before the start sets a flag, a timer or a valve.
  frame.StartTimer(timer_id::kPulseLoop, kStepTickMs);
  Click(editor->StartButton());
  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请先停止正在进行的自动化实验！"));
  EXPECT_EQ(editor->StartButton()->text(), QStringLiteral("开始实验"));
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(UAEDlgTest, RunGoesOnWhenTheEditorCloses) {
  AddWait(1);
  Click(editor->StartButton());
  editor->close();
  // Closing only schedules the editor's deletion. No event loop runs in the test, so the pending
  // delete is carried out here, or the pointer would not be null yet.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
  // The run is kept in the document and the frame's timer and not in the editor, so it survives
  // the window.
  EXPECT_EQ(doc.m_uaeRunning, 1);
  EXPECT_TRUE(frame.TimerActive(timer_id::kRunner));
  UaeRunnerTick(context);  // the runner's refresh finds no editor
  EXPECT_EQ(doc.m_uaeRunning, 1);
}

TEST_F(UAEDlgTest, DetailsShowsEachStepInViewMode) {
  AddGasPath(true);
  AddHeating(350, kNextAfterPeakTemp);
  AddWait(5);
  AddZeroing(4);
  AddPulse(3, 2);
  AddLoop(2);
  const ProgramSnapshot made = SnapshotOf(doc);

  // Nothing selected: nothing opens.
  Click(editor->DetailsButton());
  // Asking for any QDialog, not one certain kind, shows that no step dialog at all was opened.
  EXPECT_EQ(Opened<QDialog>(), nullptr);

  Select(0);
  // The edit state still has the detector on from adding the step. With it reset, the 1 seen in
  // the panel can only come from the step's own record.
  doc.m_stepEdit = GasPathStep{};
  Click(editor->DetailsButton());
  CGPCDlg* panel = Opened<CGPCDlg>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Mode(), kPanelViewStep);
  EXPECT_TRUE(panel->OkButton()->isHidden());
  EXPECT_EQ(panel->State().detector, 1);
  panel->close();

  Select(1);
  Click(editor->DetailsButton());
  CUAEHeatDlg* heat = Opened<CUAEHeatDlg>();
  ASSERT_NE(heat, nullptr);
  EXPECT_FALSE(heat->OkButton()->isEnabled());
  EXPECT_EQ(heat->NextStepList()->currentIndex(), kNextAfterPeakTemp);
  // The segment is looked up in the same document fields that AddHeating fills, since the heating
  // dialog works on them in view mode too.
  EXPECT_EQ(doc.m_uaeSegCount, 1);
  EXPECT_EQ(doc.m_uaeTemp[0], 350);
  heat->close();

  // Rows 2 and 5 are the wait and the loop step. Both open the same kind of dialog, so the mode is
  // checked to tell which of the two it stands for.
  const std::pair<int, const char*> values[] = {{2, "5"}, {5, "2"}};
  for (const auto& [row, value] : values) {
    Select(row);
    Click(editor->DetailsButton());
    CExportDlg* shown = Opened<CExportDlg>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_mode, row == 2 ? ValueMode::ShowWait : ValueMode::ShowLoop);
    EXPECT_EQ(shown->ValueEdit()->text(), QString::fromUtf8(value));
    EXPECT_FALSE(shown->OkButton()->isEnabled());
    // Closed before the next round, or two visible dialogs of the same kind would be there to
    // choose from.
    shown->close();
  }

  Select(3);
  Click(editor->DetailsButton());
  CAZDlg* zero = Opened<CAZDlg>();
  ASSERT_NE(zero, nullptr);
  EXPECT_TRUE(zero->CountRadio()->isChecked());
  EXPECT_EQ(zero->CountEdit()->text(), QStringLiteral("4"));
  EXPECT_FALSE(zero->OkButton()->isEnabled());
  zero->close();

  Select(4);
  Click(editor->DetailsButton());
  CSixWayPulseSetDlg* pulse = Opened<CSixWayPulseSetDlg>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->CountEdit()->text(), QStringLiteral("3"));
  EXPECT_EQ(pulse->IntervalEdit()->text(), QStringLiteral("2"));
  EXPECT_FALSE(pulse->OkButton()->isEnabled());
  pulse->close();

  // Viewing all six steps must leave the codes and records exactly as they were made.
  EXPECT_EQ(SnapshotOf(doc), made);
}

}  // namespace
