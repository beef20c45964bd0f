/*
 * Builds the password form in code and sends its two buttons to OnOK and to reject. An attempt
 * moves from the edit into m_password, is compared, and is then wiped from both before the result
 * is acted on, so a retry starts with an empty field.
 */
#include "CPasswordDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Prompts.h"
#include "SettingsPassword.h"

namespace {
constexpr int kEditWidth = 180;  // px
}  // namespace

CPasswordDlg::CPasswordDlg(QSettings& settings, Prompts& prompts, std::function<void()> onAccepted,
                           QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_prompts(prompts),
      m_onAccepted(std::move(onAccepted)),
      m_edit(new QLineEdit) {
  setWindowTitle(tr("密码"));
  m_edit->setEchoMode(QLineEdit::Password);
  m_edit->setMinimumWidth(kEditWidth);

  auto* form = new QFormLayout;
  form->addRow(tr("请输入密码："), m_edit);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // The accept button leads to OnOK and not straight to accept(), because a failed check has to
  // keep the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &CPasswordDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_edit->setFocus();
}

void CPasswordDlg::UpdateData(bool save) {
  if (save)
    m_password = m_edit->text();
  else
    m_edit->setText(m_password);
}

void CPasswordDlg::OnOK() {
  UpdateData(true);
  const bool match = SettingsPassword::Check(m_settings, m_password);
  // The typed text is not kept once it has been checked.
  m_password.clear();
  // Copies the now empty m_password back, which blanks the edit whether or not the text matched.
  UpdateData(false);
  if (!match) {
    m_prompts.Message(NoticeTitle(), tr("密码错误！"), PromptIcon::Information, PromptButtons::Ok);
    m_edit->setFocus();
    return;
  }
  // The callback runs while the dialog still exists, since accept() may delete it under
  // Qt::WA_DeleteOnClose. An empty function is skipped, as calling one would throw.
  if (m_onAccepted) m_onAccepted();
  accept();
}
