#pragma once
// Asks for a new settings password twice (masked) and stores it. Reached only
// from the settings dialog, that is after the current password was accepted.
// Empty or mismatched entries are reported and the dialog stays open.
//
// Window-modal over the settings dialog; the opener sets Qt::WA_DeleteOnClose.

#include <QDialog>
#include <QString>

class Prompts;
class QLineEdit;
class QSettings;

class CChangePasswordDlg : public QDialog {
  Q_OBJECT
 public:
  CChangePasswordDlg(QSettings& settings, Prompts& prompts, QWidget* parent = nullptr);

  void UpdateData(bool save);
  void OnOK();

  QLineEdit* NewEdit() const { return m_newEdit; }
  QLineEdit* RepeatEdit() const { return m_repeatEdit; }

 private:
  // Forgets both entries, in the members and the edits.
  void ClearEntries();

  QSettings& m_settings;
  Prompts& m_prompts;
  QLineEdit* m_newEdit;
  QLineEdit* m_repeatEdit;
  QString m_newPassword;
  QString m_repeated;
};
