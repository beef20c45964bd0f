#pragma once
// The password asked before the instrument settings open (caption "密码").
// OK checks the typed text against the settings password: a wrong one is
// reported and the dialog stays open for another try; the right one calls
// onAccepted (which opens the settings) and closes the dialog.
//
// Modeless. The caller that shows it with new sets Qt::WA_DeleteOnClose; the
// dialog keeps no reference to anything that outlives its callback.

#include <QDialog>
#include <QString>
#include <functional>

class Prompts;
class QLineEdit;
class QSettings;

class CPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  CPasswordDlg(QSettings& settings, Prompts& prompts, std::function<void()> onAccepted,
               QWidget* parent = nullptr);

  // save = true: the edit into m_password; false: the other way.
  void UpdateData(bool save);
  // The OK button (and Enter in the edit).
  void OnOK();

  QLineEdit* PasswordEdit() const { return m_edit; }

 private:
  QSettings& m_settings;
  Prompts& m_prompts;
  std::function<void()> m_onAccepted;
  QLineEdit* m_edit;
  QString m_password;
};
