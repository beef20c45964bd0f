/*
 * Takes a new password in two masked edits and stores it through SettingsPassword. OnOK copies the
 * edits to the members, checks them, wipes both and then reports; the dialog closes on success
 * alone.
 */
#include "CChangePasswordDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Prompts.h"
#include "SettingsPassword.h"

namespace {
constexpr int kEditWidth = 180;  // px

QLineEdit* MaskedEdit() {
  auto* edit = new QLineEdit;
  edit->setEchoMode(QLineEdit::Password);
  edit->setMinimumWidth(kEditWidth);
  return edit;
}
}  // namespace

CChangePasswordDlg::CChangePasswordDlg(QSettings& settings, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_prompts(prompts),
      m_newEdit(MaskedEdit()),
      m_repeatEdit(MaskedEdit()) {
  setWindowTitle(tr("修改密码"));
  auto* form = new QFormLayout;
  form->addRow(tr("新密码："), m_newEdit);
  form->addRow(tr("确认新密码："), m_repeatEdit);

  auto* buttons = new QDialogButtonBox;
  // The default button, so Enter in either edit confirms.
  buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CChangePasswordDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CChangePasswordDlg::UpdateData(bool save) {
  if (save) {
    m_newPassword = m_newEdit->text();
    m_repeated = m_repeatEdit->text();
  } else {
    m_newEdit->setText(m_newPassword);
    m_repeatEdit->setText(m_repeated);
  }
}

void CChangePasswordDlg::ClearEntries() {
  m_newPassword.clear();
  m_repeated.clear();
  // Writes the emptied members over the edits, so the typed text goes from both places.
  UpdateData(false);
  m_newEdit->setFocus();
}

void CChangePasswordDlg::OnOK() {
  UpdateData(true);
  QString problem;
  // Emptiness is tested first because two empty entries would match. The password is stored in the
  // last test, which is reached only when the others passed.
  if (m_newPassword.isEmpty())
    problem = tr("新密码不能为空！");
  else if (m_newPassword != m_repeated)
    problem = tr("两次输入的密码不一致！");
  else if (!SettingsPassword::Change(m_settings, m_newPassword))
    problem = tr("新密码无法保存！");
  // Runs on success and failure alike, and before any notice, so that no entry stays in the dialog
  // while the notice is open. A failed attempt therefore means typing both again.
  ClearEntries();
  if (!problem.isEmpty()) {
    m_prompts.Notice(problem);
    return;
  }
  m_prompts.Notice(tr("密码已修改！"));
  accept();
}
