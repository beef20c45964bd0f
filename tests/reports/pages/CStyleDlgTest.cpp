#include "CStyleDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "CCompareDoc.h"
#include "QStringPrinter.h"

namespace {

void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The compare document as the selection dialog leaves it: styled curves,
// then the one just added.
struct StyleRig {
  explicit StyleRig(int styled = 1) {
    for (int k = 0; k <= styled; ++k) {
      compare.m_curveVolt.push_back({1, 2});
      compare.m_curveTemp.push_back({100.0f, 101.0f});
    }
    for (int k = 0; k < styled; ++k) {
      compare.m_curveName.push_back(QStringLiteral("旧%1").arg(k));
      compare.m_curveColor.push_back(0x123456);
    }
    dialog = new CStyleDlg(compare);
    dialog->SetColorPicker([this](const QColor& current, QWidget*) {
      offered.push_back(current);
      return answer;
    });
    dialog->show();
  }
  ~StyleRig() { delete dialog.data(); }

  CCompareDoc compare;
  QPointer<CStyleDlg> dialog;
  QColor answer;  // invalid: the user cancels the colour dialog
  std::vector<QColor> offered;
};

TEST(CStyleDlgTest, OpensModelessWithNameColourAndOk) {
  StyleRig rig;
  CStyleDlg& dialog = *rig.dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("曲线样式"));
  EXPECT_FALSE(dialog.isModal());
  QStringList captions;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains(QStringLiteral("名称：")));
  EXPECT_TRUE(captions.contains(QStringLiteral("颜色：")));
  EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("确定"));
  EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
  // The second curve is proposed a colour of its own.
  EXPECT_EQ(dialog.m_color, CStyleDlg::ProposedColor(1));
  EXPECT_NE(CStyleDlg::ProposedColor(1), CStyleDlg::ProposedColor(0));
}

TEST(CStyleDlgTest, OkGivesTheNewCurveItsNameAndPickedColourAndCloses) {
  StyleRig rig;
  rig.answer = QColor(0, 128, 255);
  rig.dialog->ColorButton()->click();
  ASSERT_EQ(rig.offered.size(), 1u);
  EXPECT_EQ(rig.offered[0], CStyleDlg::ProposedColor(1));  // the picker starts from it
  rig.dialog->NameEdit()->setText(QStringLiteral(" 老化 "));
  rig.dialog->OkButton()->click();
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
  EXPECT_EQ(rig.compare.m_curveName, (std::vector<QString>{"旧0", QStringLiteral("老化")}));
  EXPECT_EQ(rig.compare.m_curveColor, (std::vector<std::int32_t>{0x123456, 0x0080FF}));
}

TEST(CStyleDlgTest, ACancelledColourDialogKeepsTheColour) {
  StyleRig rig;
  rig.dialog->SetColor(QColor(10, 20, 30));
  rig.dialog->ColorButton()->click();  // cancelled
  EXPECT_EQ(rig.dialog->m_color, QColor(10, 20, 30));
  rig.dialog->OkButton()->click();
  EXPECT_EQ(rig.compare.m_curveColor.back(), 0x0A141E);
}

// Every curve keeps a name and a colour, however the dialog ends.
TEST(CStyleDlgTest, ClosingWithoutOkOrWithoutNameNumbersTheCurve) {
  {
    StyleRig rig;
    rig.dialog->NameEdit()->setText(QStringLiteral("未确认"));
    rig.dialog->close();
    EXPECT_EQ(rig.compare.m_curveName.back(), QStringLiteral("曲线2"));
    EXPECT_EQ(rig.compare.m_curveColor.back(), CStyleDlg::ColorValue(CStyleDlg::ProposedColor(1)));
  }
  {
    StyleRig rig(0);
    rig.dialog->OkButton()->click();
    EXPECT_EQ(rig.compare.m_curveName, (std::vector<QString>{QStringLiteral("曲线1")}));
    EXPECT_EQ(rig.compare.m_curveColor.size(), 1u);
  }
}

// A second dialog open at the same time finds every curve styled: it must
// not add a name that would belong to no curve.
TEST(CStyleDlgTest, WithEveryCurveStyledNothingIsAdded) {
  StyleRig rig;
  CStyleDlg second(rig.compare);
  rig.dialog->NameEdit()->setText(QStringLiteral("第一"));
  rig.dialog->OkButton()->click();
  second.NameEdit()->setText(QStringLiteral("第二"));
  second.OkButton()->click();
  EXPECT_EQ(rig.compare.m_curveName, (std::vector<QString>{"旧0", QStringLiteral("第一")}));
  EXPECT_EQ(rig.compare.m_curveColor.size(), 2u);
}

}  // namespace
