// The program as the kill test runs it, in a process of its own:
//   run DATA_ROOT INSTRUMENT_PORT FLOW_PORT      starts a user-programmed run
//                                                (heating, gas, wait) and runs
//                                                until it is killed;
//   recover DATA_ROOT INSTRUMENT_PORT FLOW_PORT  starts, answers "stop
//                                                everything" to what the journal
//                                                says, waits until it went,
//                                                prints the box and closes.
// Exit status of recover: 0 done, 2 no box was offered, 3 the stop never went.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "CKIVApp.h"
#include "CKIVDoc.h"
#include "CMainFrame.h"
#include "ScriptedPrompts.h"
#include "UaeRun.h"

namespace {
AppOptions Options(char* argv[]) {
  AppOptions options;
  options.dataRoot = QString::fromLocal8Bit(argv[2]);
  options.instrumentPort = static_cast<std::uint16_t>(std::atoi(argv[3]));
  options.flowPort = static_cast<std::uint16_t>(std::atoi(argv[4]));
  return options;
}

// Heating to 300 ℃, carrier on with the detector, then a long wait.
void LoadProgram(CKIVDoc& doc) {
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = 300;
  heat.rate[0] = 30;
  heat.hold[0] = 0;
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0].flow = 30;
  gas.gas[0].gasA = 3;
  gas.gas[0].ratioA = 100;
  gas.gas[0].ratioB = 0;
  doc.m_uaeHeatSteps = {heat};
  doc.m_uaeGasSteps = {gas};
  doc.m_uaeWaitSteps = {60};
  doc.m_uaeProgram = {101, 1, 201};
}

// The furnace counts as raised at position 1 (back), where the heating step
// wants it, so that the heating goes at once instead of after half a minute
// of moving it (the start lowers it).
void FurnaceInPlace(CKIVDoc& doc) {
  doc.m_furnaceUp = 1;
  doc.m_furnaceForward = 0;
}

void Pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int Run(CKIVApp& app) {
  LoadProgram(app.LiveDoc());
  if (!StartUaeRun(app.MainFrame()->Steps())) return 4;
  FurnaceInPlace(app.LiveDoc());
  std::puts("running");
  std::fflush(stdout);
  return QApplication::exec();
}

int Recover(CKIVApp& app, const ScriptedPrompts& prompts) {
  const auto offer = std::find_if(prompts.shown.begin(), prompts.shown.end(), [](const auto& box) {
    return box.text.startsWith(QStringLiteral("上次运行未正常结束"));
  });
  if (offer == prompts.shown.end()) return 2;
  std::printf("%s\n", offer->text.toUtf8().constData());
  std::fflush(stdout);
  QElapsedTimer clock;
  clock.start();
  while (app.MainFrame()->SafeStatePending() && clock.elapsed() < 30000) Pump(50);
  if (app.MainFrame()->SafeStatePending()) return 3;
  Pump(300);
  app.MainFrame()->CloseUnattended();
  return 0;
}
}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) return 64;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  ScriptedPrompts prompts;  // Yes to "stop everything", OK to the rest
  CKIVApp app(Options(argv), &prompts, QString::fromLocal8Bit(argv[2]) + "/profile.ini");
  if (!app.InitInstance()) return 1;
  const QByteArray mode = argv[1];
  if (mode == "run") return Run(app);
  if (mode == "recover") return Recover(app, prompts);
  return 64;
}
