#pragma once
// The About box: caption "关于 KIV-7000", the version line, a second line and
// the licence.

#include <QDialog>

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// "KIV-7000(V2)，0.9.0 版": the model and the build's version.
QString AboutVersionLine();
