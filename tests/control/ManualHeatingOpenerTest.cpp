// The heating command keeps one manual dialog and brings it back; the gas
// path panel's furnace box opens one of its own over the panel each time.

#include "ManualHeatingOpener.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <vector>

#include "CHeatDlg.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

class ManualHeatingOpenerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QPointer<QWidget>& made : placed) delete made.data();
  }

  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FakeFrameHooks frame;
  QWidget window;
  QDialog panel{&window};
  std::vector<QPointer<QWidget>> placed;
  std::vector<QWidget*> owners;
  ManualHeatingOpener opener{
      doc, commands, wire, prompts, frame, [this](QWidget* dialog, QWidget* owner) {
        placed.emplace_back(dialog);
        owners.push_back(owner);
        dialog->show();
      }};
};

TEST_F(ManualHeatingOpenerTest, TheCommandBringsBackTheOpenDialogAndThePanelOpensAnother) {
  opener.Open(&window);
  opener.Open(&window);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->parentWidget(), &window);
  EXPECT_EQ(doc.m_heatDlgOpen, 1);

  CHeatDlg* fromPanel = opener.OpenNew(&panel);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(owners, (std::vector<QWidget*>{&window, &panel}));
  EXPECT_EQ(fromPanel->parentWidget(), &panel);
  EXPECT_EQ(CHeatDlg::OpenManualDialog(), fromPanel);

  // Both closed: the command makes a new one.
  for (QPointer<QWidget>& made : placed) made->close();
  EXPECT_EQ(doc.m_heatDlgOpen, 0);
  opener.Open(&window);
  EXPECT_EQ(placed.size(), 3u);
}

}  // namespace
