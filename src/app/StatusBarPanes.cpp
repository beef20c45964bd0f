#include "StatusBarPanes.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace {
// The bar is the main window's: its texts keep its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};

const char* const kPaneIdle[StatusBarPanes::kCount] = {
    QT_TRANSLATE_NOOP("CMainFrame", "就绪"),      QT_TRANSLATE_NOOP("CMainFrame", "电压"),
    QT_TRANSLATE_NOOP("CMainFrame", "床层温度"),  QT_TRANSLATE_NOOP("CMainFrame", "MFC-1流量"),
    QT_TRANSLATE_NOOP("CMainFrame", "MFC-2流量"), QT_TRANSLATE_NOOP("CMainFrame", "MFC-3流量"),
};
}  // namespace

StatusBarPanes::StatusBarPanes(QStatusBar& bar) {
  for (int i = 0; i < kCount; ++i) {
    auto* pane = new QLabel(FrameText::tr(kPaneIdle[i]));
    pane->setMinimumWidth(kWidths[i]);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    m_panes[i] = pane;
    // At least the given width; a longer reading widens its pane rather than
    // losing its unit.
    if (i == 0)
      bar.addWidget(pane, 1);
    else
      bar.addPermanentWidget(pane);
  }
  m_toggle = new QAction(FrameText::tr("状态栏(&S)"), &bar);
  m_toggle->setCheckable(true);
  m_toggle->setChecked(true);
  QObject::connect(m_toggle, &QAction::toggled, &bar, &QStatusBar::setVisible);
}

QString StatusBarPanes::Text(int pane) const {
  return pane >= 0 && pane < kCount ? m_panes[pane]->text() : QString();
}

void StatusBarPanes::SetPaneText(int pane, const QString& text) {
  if (pane < 0 || pane >= kCount) return;
  m_panes[pane]->setText(text);
  // Should the window be too narrow for every pane, the tip shows it whole.
  m_panes[pane]->setToolTip(text);
}
