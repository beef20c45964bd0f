// kiv7000-tool simulate on a two-hour temperature-programmed reduction of
// the copper oxide: 10 % H2/Ar at 30 ml/min, one zeroing, a ramp to 900 ℃ at
// 10 ℃/min waited for to its top, then the cooling to 300 ℃ that ends the
// run (about 7500 s of instrument time). Reports the instrument seconds run
// per wall second; the goal is the whole run, data file and step log
// written, within a few seconds.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "GasChannel.h"
#include "ToolCommands.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

constexpr std::int32_t kListH2 = 13;
constexpr std::int32_t kListAr = 16;

void ComposeReduction(CKIVDoc& doc) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, 10, kListAr, 30);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  AppendUaeStep<UaeStepType::GasPath>(doc, gas);
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 1});
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = 900;
  heat.rate[0] = 10;
  heat.hold[0] = 10;
  heat.nextStep = kNextAfterPeakTemp;
  AppendUaeStep<UaeStepType::Heating>(doc, heat);
}

void BM_SimulateTwoHourReduction(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc doc;
  ComposeReduction(doc);
  const QString program = QDir(dir.path()).filePath("tpr.uae");
  if (!SaveUaeTemplate(doc, program)) return state.SkipWithError("cannot write the template");
  const QStringList args = {"simulate", program, "--sample",
                            "cuo",      "--out", QDir(dir.path()).filePath("tpr.dat")};
  double instrumentSeconds = 0;
  for (auto _ : state) {
    ToolOutput out;
    if (RunTool(args, out) != kExitOk) return state.SkipWithError("the run failed");
    instrumentSeconds += QJsonDocument::fromJson(out.out).object()["duration_s"].toDouble();
  }
  state.counters["instrument_s_per_s"] =
      benchmark::Counter(instrumentSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateTwoHourReduction)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
