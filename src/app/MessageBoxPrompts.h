#pragma once
// The real Prompts: Qt message boxes and file dialogs over the main window.

#include <QPointer>
#include <QWidget>

#include "Prompts.h"

class MessageBoxPrompts final : public Prompts {
 public:
  void SetParent(QWidget* parent) { m_parent = parent; }

  PromptAnswer Message(const QString& title, const QString& text, PromptIcon icon,
                       PromptButtons buttons) override;
  QString OpenFileName(const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& folder, const QString& proposedName,
                       const QString& defaultExtension, const QString& filter) override;

 private:
  QPointer<QWidget> m_parent;
};

// "数据文件(*.dat)|*.dat|定量文件(*.rat)|*.rat||" -> "数据文件(*.dat);;定量文件(*.rat)"
QString QtFilterOf(const QString& filter);
