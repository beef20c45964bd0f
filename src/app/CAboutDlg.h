#pragma once
// The About box: caption "关于 KIV-7000", the version line and a second line.

#include <QDialog>

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
