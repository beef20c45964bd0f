// The KIV-7000(V2) control program.

#include <QApplication>
#include <cstdio>

#include "AppOptions.h"
#include "CKIVApp.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QString error;
  auto options = ParseAppOptions(QApplication::arguments(), SystemEnv, &error);
  if (!options) {
    std::fprintf(stderr, "kiv7000: %s\n", qPrintable(error));
    return 2;
  }
  CKIVApp app(*options);
  if (!app.InitInstance()) return 1;
  return QApplication::exec();
}
