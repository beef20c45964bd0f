/*
 * Builds the About box entirely in its constructor: icon beside three stacked labels, with an OK
 * button below that accepts the dialog.
 */
#include "CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Identity.h"
#include "IdentityTexts.h"
#include "KivVersion.h"
#include "ToolbarIcons.h"

QString AboutVersionLine() {
  // Translated in the dialog's context although this is a free function; the version constant must
  // stay Latin-1.
  return CAboutDlg::tr("KIV-7000(V2)，%1 版").arg(QString::fromLatin1(kProgramVersion));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("关于 %1").arg(QString::fromUtf8(kModelFamily)));
  auto* icon = new QLabel;
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  auto* text = new QVBoxLayout;
  text->addWidget(new QLabel(AboutVersionLine()));
  text->addWidget(new QLabel(AboutSecondLine()));
  text->addWidget(new QLabel(tr("依据 Apache 许可证 2.0 版发布")));
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Installing this layout and adding the row reparents the parentless widgets above, so the
  // dialog deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}
