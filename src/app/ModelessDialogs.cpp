#include "ModelessDialogs.h"

#include <QApplication>
#include <QDialog>

void AdoptDialogsOf(QWidget& panel, QWidget& heir) {
  for (QDialog* dialog : panel.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!dialog->isVisible()) continue;
    const QPoint at = dialog->pos();
    dialog->setParent(&heir, dialog->windowFlags());
    dialog->move(at);
    dialog->show();
  }
}

// Some dialogs run their own event loop on a stack frame below the caller's
// (a warning box, the value dialog, a file dialog): deleting them here would
// pull the object from under that loop. Finishing them ends their loops once
// the caller returns.
void FinishEveryDialog(QWidget& window) {
  QList<QDialog*> dialogs = window.findChildren<QDialog*>();
  for (QWidget* other : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(other); dialog && !dialogs.contains(dialog))
      dialogs << dialog;
  // Innermost first: a box a dialog opened ends before the dialog does.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->isVisible()) (*it)->done(QDialog::Rejected);
}
