// The KIV-7000(V2) control program.

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "AppOptions.h"
#include "CKIVApp.h"

int main(int argc, char* argv[]) {
  // Options first, so that a bad one is reported even without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QString error;
  auto options = ParseAppOptions(arguments, SystemEnv, &error);
  if (!options) {
    std::fprintf(stderr, "kiv7000: %s\n", qPrintable(error));
    return 2;
  }
  if (options->showVersion) {
    std::fputs(qPrintable(AppVersionText()), stdout);
    return 0;
  }
  if (options->showHelp) {
    std::fputs(qPrintable(AppOptionsHelp()), stdout);
    return 0;
  }
  QApplication qt(argc, argv);
  CKIVApp app(*options);
  if (!app.InitInstance()) return 1;
  return QApplication::exec();
}
