/*
 * Translates the program's prompt enums into Qt's message box values and the pressed button back
 * into a PromptAnswer, and runs the file dialogs with their filters rewritten for Qt. Message
 * builds its box from IconOf and ButtonsOf, relabels the buttons and returns through AnswerOf. The
 * boxes and dialogs wait in a nested event loop, so timers and other events still run before the
 * answer comes back.
 */
#include "MessageBoxPrompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
struct BoxText {
  Q_DECLARE_TR_FUNCTIONS(MessageBoxPrompts)
};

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
    // The same three buttons as YesNoCancel under other captions: open comes back as Yes, delete
    // as No and keep as Cancel.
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
    // Cancel itself and any value not listed count as the user backing out.
    default:
      return PromptAnswer::Cancel;
  }
}
}  // namespace

QString QtFilterOf(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  // Parts pair up as caption and pattern, and only the caption is kept, since Qt reads the pattern
  // from its parentheses. "A(*.dat)|*.dat||" splits into two parts and gives "A(*.dat)"; a last
  // caption with no pattern after it is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(QStringLiteral(";;"));
}

PromptAnswer MessageBoxPrompts::Message(const QString& title, const QString& text, PromptIcon icon,
                                        PromptButtons buttons) {
  QMessageBox box(IconOf(icon), title, text, ButtonsOf(buttons), m_parent);
  // The buttons speak the program's language, whatever Qt's own translation
  // is (or is missing).
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
      {QMessageBox::Ok, QT_TRANSLATE_NOOP("MessageBoxPrompts", "确定")},
      {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MessageBoxPrompts", "取消")},
      {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBoxPrompts", "是")},
      {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBoxPrompts", "否")}};
  // box.button is null for a button this box lacks, so one table serves every button set.
  for (const auto& [button, caption] : captions)
    if (QAbstractButton* b = box.button(button)) b->setText(BoxText::tr(caption));
  // Must follow the general captions, which would otherwise overwrite these. The pointers need no
  // test because ButtonsOf gives this kind all three buttons.
  if (buttons == PromptButtons::OpenKeepDelete) {
    box.button(QMessageBox::Yes)->setText(BoxText::tr("打开"));
    box.button(QMessageBox::No)->setText(BoxText::tr("删除"));
    box.button(QMessageBox::Cancel)->setText(BoxText::tr("保留"));
  }
  return AnswerOf(box.exec());
}

QString MessageBoxPrompts::OpenFileName(const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(m_parent, BoxText::tr("打开"), folder, QtFilterOf(filter));
}

QString MessageBoxPrompts::SaveFileName(const QString& folder, const QString& proposedName,
                                        const QString& defaultExtension, const QString& filter) {
  // filePath returns an absolute proposedName as it is, ignoring folder.
  QFileDialog dialog(m_parent, BoxText::tr("另存为"), QDir(folder).filePath(proposedName),
                     QtFilterOf(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt appends this only to a name typed without a suffix.
  dialog.setDefaultSuffix(defaultExtension);
  // Cancelling gives an empty string, as it does in OpenFileName.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}
