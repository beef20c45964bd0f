#include "MessageBoxPrompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QMessageBox::Icon IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::Critical:
      return QMessageBox::Critical;
    case PromptIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
    case PromptButtons::OpenKeepDelete:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

PromptAnswer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    case QMessageBox::Ok:
      return PromptAnswer::Ok;
    default:
      return PromptAnswer::Cancel;
  }
}
}  // namespace

QString QtFilterOf(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(QStringLiteral(";;"));
}

PromptAnswer MessageBoxPrompts::Message(const QString& title, const QString& text, PromptIcon icon,
                                        PromptButtons buttons) {
  QMessageBox box(IconOf(icon), title, text, ButtonsOf(buttons), m_parent);
  // The program speaks Chinese whatever the system's language.
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
      {QMessageBox::Ok, "确定"},
      {QMessageBox::Cancel, "取消"},
      {QMessageBox::Yes, "是"},
      {QMessageBox::No, "否"}};
  for (const auto& [button, caption] : captions)
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
  if (buttons == PromptButtons::OpenKeepDelete) {
    box.button(QMessageBox::Yes)->setText(QStringLiteral("打开"));
    box.button(QMessageBox::No)->setText(QStringLiteral("删除"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("保留"));
  }
  return AnswerOf(box.exec());
}

QString MessageBoxPrompts::OpenFileName(const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(m_parent, QStringLiteral("打开"), folder, QtFilterOf(filter));
}

QString MessageBoxPrompts::SaveFileName(const QString& folder, const QString& proposedName,
                                        const QString& defaultExtension, const QString& filter) {
  QFileDialog dialog(m_parent, QStringLiteral("另存为"), QDir(folder).filePath(proposedName),
                     QtFilterOf(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultExtension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}
