/*
 * Analyses the data file of a simulated run with a method and sets the simulator's own values
 * beside the fitted peaks. AddSimulatedAnalysis loads the series, applies the method and asks
 * RunConditions for the heating rate and gas flow that hold for the stretch the method cut; the
 * sample turns these into component truths, which PeaksWithTruth pairs with the peaks. Whatever
 * cannot be compared becomes a sentence in the noTruth array instead of a failure.
 * ReadSimulateMethod needs no run, so a bad method can be refused before one starts.
 */
#include "SimulateAnalysis.h"

#include <QFileInfo>
#include <QJsonValue>
#include <algorithm>
#include <numeric>

#include "AnalyzeJson.h"
#include "CKIVDoc.h"
#include "FlowModel.h"
#include "GasMix.h"
#include "HeadlessRun.h"
#include "MethodFile.h"
#include "SampleModel.h"
#include "SeriesFiles.h"
#include "ToolInput.h"
#include "UaeProgramEdit.h"

using namespace analysis;

namespace {

const QString kCommand = QStringLiteral("simulate");

// The record of the step a start names.
template <UaeStepType T>
const UaeRecord<T>* RecordOf(const CKIVDoc& doc, const StepStart& start) {
  // Steps count from 1 and the program vector from 0. The result is null when the code cannot be
  // read or names another type, so callers test it.
  const auto ref = ReadStepCode(doc.m_uaeProgram[static_cast<std::size_t>(start.step - 1)]);
  return ref && ref->type == T ? UaeStepRecordAt<T>(doc, ref->recordIndex) : nullptr;
}

// The last start of a step of type T at or before sample.
const StepStart* LastStartOf(const HeadlessRun& run, UaeStepType type, std::int32_t sample) {
  // The loop does not stop at a match: the last one in the list wins, which is the latest only
  // while StepStarts stays in order of time.
  const StepStart* found = nullptr;
  for (const StepStart& start : run.StepStarts())
    if (start.type == type && start.sample <= sample) found = &start;
  return found;
}

// The conditions of the run's temperature program that the analysed stretch
// belongs to: the last heating step begun by its end, and the gases the
// gas-path step before it set. Empty, with why, when the run has none.
std::optional<kivsim::TruthConditions> RunConditions(const HeadlessRun& run, std::int32_t cutLast,
                                                     QString& why) {
  const CKIVDoc& doc = run.Doc();
  const StepStart* heating = LastStartOf(run, UaeStepType::Heating, cutLast);
  const HeatStepRecord* program = heating ? RecordOf<UaeStepType::Heating>(doc, *heating) : nullptr;
  // The first segment's rate stands for the whole step, so a step without segments has none to
  // give.
  if (!program || program->segmentCount < 1) {
    why =
        QStringLiteral("reduction truth: no heating step begins before the analysed stretch ends");
    return std::nullopt;
  }
  // Searched from the start of the heating step, not from the end of the stretch: a gas-path step
  // begun after heating started does not count.
  const StepStart* gas = LastStartOf(run, UaeStepType::GasPath, heating->sample);
  const GasPathStep* path = gas ? RecordOf<UaeStepType::GasPath>(doc, *gas) : nullptr;
  double carrier = 0.0;
  double hydrogen = 0.0;
  // Without a gas-path record the loop is skipped and carrier stays 0, which leads to the "no
  // carrier flows" exit.
  for (int c = 0; path && c < kGasChannelCount; ++c) {
    const GasEntry& entry = path->gas[static_cast<std::size_t>(c)];
    // Channels 0 and 1 always count as carrier; a later one counts only while the loop-gas output
    // is switched to the carrier.
    const bool intoCarrier =
        c < 2 || path->outputs[static_cast<std::size_t>(kivsim::kLoopGasToCarrierOutput)] != 0;
    if (!intoCarrier || entry.flow <= 0) continue;
    const kivsim::GasMix mix =
        kivsim::ChannelMix(entry.gasA, entry.ratioA, entry.gasB, entry.ratioB).Normalized();
    // The hydrogen share is weighted by flow: 30 ml/min of a mix with 10 % H2 and 20 ml/min
    // without any give 3 / 50 = 0.06.
    carrier += entry.flow;
    hydrogen += entry.flow * mix[kivsim::Gas::H2];
  }
  // Also keeps the division below from dividing by zero.
  if (carrier <= 0.0) {
    why = QStringLiteral("reduction truth: no carrier flows during the heating step");
    return std::nullopt;
  }
  return kivsim::TruthConditions{static_cast<double>(program->rate[0]), hydrogen / carrier,
                                 carrier};
}

// JSON has no NaN or infinity, so such a result is written as null.
QJsonValue Number(double value) {
  return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// The pointers lead into truth, which must outlive the result and not be resized meanwhile.
// Leaving out components without a Tm is what makes the dereference in the sort valid.
std::vector<const kivsim::ComponentTruth*> PeakingInTmOrder(
    const std::vector<kivsim::ComponentTruth>& truth) {
  std::vector<const kivsim::ComponentTruth*> peaking;
  for (const kivsim::ComponentTruth& c : truth)
    if (c.tmC) peaking.push_back(&c);
  std::sort(peaking.begin(), peaking.end(),
            [](const auto* a, const auto* b) { return *a->tmC < *b->tmC; });
  return peaking;
}

}  // namespace

// Pairs by rank, not by nearness: the lowest Tm on one side goes with the lowest on the other, and
// so on. Peaks at 300 and 500 against components at 310, 400 and 490 pair 500 with 400, a
// difference of 100, and report 490 as left over.
QJsonArray PeaksWithTruth(const QJsonArray& peaks, const std::vector<kivsim::ComponentTruth>& truth,
                          QJsonArray& noTruth) {
  // Holds positions in peaks, so matching follows Tm while the output keeps the order of the
  // input.
  std::vector<qsizetype> byTm;
  for (qsizetype k = 0; k < peaks.size(); ++k) {
    if (peaks[k].toObject()["tm_C"].isDouble())
      byTm.push_back(k);
    else
      noTruth.append(QStringLiteral("peak %1: it has no Tm to match by").arg(k + 1));
  }
  std::sort(byTm.begin(), byTm.end(), [&](qsizetype a, qsizetype b) {
    return peaks[a].toObject()["tm_C"].toDouble() < peaks[b].toObject()["tm_C"].toDouble();
  });
  const std::vector<const kivsim::ComponentTruth*> peaking = PeakingInTmOrder(truth);
  // Only components that peak are summed, so the true fractions are shares of their hydrogen
  // alone.
  const double totalMl =
      std::accumulate(peaking.begin(), peaking.end(), 0.0,
                      [](double sum, const auto* c) { return sum + c->hydrogenMl; });

  QJsonArray out = peaks;
  const std::size_t matched = std::min(byTm.size(), peaking.size());
  for (std::size_t i = 0; i < matched; ++i) {
    const kivsim::ComponentTruth& c = *peaking[i];
    QJsonObject peak = out[byTm[i]].toObject();
    const double share = totalMl > 0.0 ? c.hydrogenMl / totalMl : 0.0;
    peak["truth"] = QJsonObject{{"component", QString::fromStdString(c.name)},
                                {"tm_C", *c.tmC},
                                {"amount_ml", c.hydrogenMl},
                                {"amount_mmol", c.hydrogenMmol},
                                {"fraction", share}};
    const QJsonValue fraction = peak["fraction"];
    peak["diff"] =
        QJsonObject{{"tm_C", Number(peak["tm_C"].toDouble() - *c.tmC)},
                    {"fraction", fraction.isDouble() ? Number(fraction.toDouble() - share)
                                                     : QJsonValue(QJsonValue::Null)}};
    // toObject gave a copy, so the changed peak has to be stored back.
    out[byTm[i]] = peak;
  }
  for (std::size_t i = matched; i < byTm.size(); ++i)
    noTruth.append(QStringLiteral("peak %1: the sample has no further component").arg(byTm[i] + 1));
  for (std::size_t i = matched; i < peaking.size(); ++i)
    noTruth.append(QStringLiteral("component %1 (Tm %2 °C): no fitted peak is left for it")
                       .arg(QString::fromStdString(peaking[i]->name))
                       .arg(*peaking[i]->tmC, 0, 'f', 1));
  for (const kivsim::ComponentTruth& c : truth)
    if (!c.tmC)
      noTruth.append(QStringLiteral("component %1: it does not peak below 1200 °C")
                         .arg(QString::fromStdString(c.name)));
  return out;
}

int ReadSimulateMethod(const QString& path, std::optional<Method>& method, ToolOutput& out) {
  // Tested ahead of the parse so that an unreadable path gets the file error; a failure of
  // ReadMethodFile is reported as a usage error.
  if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
    return FileError(out, QStringLiteral("cannot read %1").arg(path));
  const Outcome<Method> read = ReadMethodFile(path);
  if (!read)
    return UsageError(out, kCommand,
                      QStringLiteral("%1: %2").arg(path, QString::fromStdString(read.reason())));
  method = *read;
  return kExitOk;
}

int AddSimulatedAnalysis(HeadlessRun& run, const Method& method, const QString& dataFile,
                         QJsonObject& json) {
  // The series is loaded from the written file, while the step starts come straight from the run
  // in memory.
  CKIVDoc saved;
  const LoadResult loaded = LoadSeries(saved, dataFile);
  std::vector<std::int32_t> starts;
  for (const StepStart& start : run.StepStarts()) starts.push_back(start.sample);
  // The span only points at starts, so that vector has to stay alive and unchanged while the
  // series is in use.
  const RunSeries series{saved.m_voltage, saved.m_temperature, std::span(starts)};
  const Outcome<MethodResult> result = ApplyMethod(series, method);
  // The method has already been applied even when the file did not open; the load failure is
  // tested first, so its reason is the one reported.
  if (!loaded.opened || !result) {
    const QString why = loaded.opened ? QString::fromStdString(result.reason())
                                      : QStringLiteral("cannot read %1").arg(dataFile);
    json["analysis"] = AnalysisErrorJson(dataFile, why);
    return kExitUnreadable;
  }
  // A damaged file that still opened is analysed all the same, and the flag passed here marks it
  // as not whole.
  QJsonObject analysis = AnalysisJson(dataFile, !loaded.damaged, *result);
  QJsonArray noTruth{QStringLiteral(
      "area: the simulator keeps no detector response; compare each peak's fraction")};
  if (result->pulse)
    noTruth.append(QStringLiteral("the pulse results: the simulator holds no truth for them"));
  QString why;
  const auto conditions = RunConditions(run, result->cut.last, why);
  std::vector<kivsim::ComponentTruth> truth;
  if (conditions) truth = run.Instrument().Physics().Sample().SampleTruth(*conditions);
  // RunConditions fills why only when it returns nothing, so this cannot overwrite its reason.
  if (conditions && truth.empty())
    why = QStringLiteral("reduction truth: the simulated sample is not one studied by reduction");
  if (!why.isEmpty()) noTruth.append(why);
  // Called even with an empty truth: the peaks then stay as they are and each one is listed in
  // noTruth.
  analysis["peaks"] = PeaksWithTruth(analysis["peaks"].toArray(), truth, noTruth);
  if (conditions)
    analysis["truth_conditions"] = QJsonObject{{"rate_C_per_min", conditions->rateCPerMin},
                                               {"hydrogen_fraction", conditions->hydrogenFraction},
                                               {"carrier_ml_per_min", conditions->carrierMlPerMin}};
  analysis["no_truth"] = noTruth;
  json["analysis"] = analysis;
  return kExitOk;
}
