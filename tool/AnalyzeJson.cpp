/*
 * Turns the result of one analysis into the JSON object printed for a file. Put writes an estimate
 * as a pair of keys, the value and its error, with null where there is nothing to give.
 * AnalysisJson builds one object per fitted peak, then adds the fields that concern the whole file
 * and, when the result has them, the pulse results. AnalysisErrorJson makes the short object for a
 * file that failed. The summary table looks its cells up by these same keys, so a key renamed here
 * has to be renamed there.
 */
#include "AnalyzeJson.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "MethodFile.h"
#include "Reasons.h"

using namespace analysis;

namespace {

// JSON has no notation for NaN or infinity.
QJsonValue Number(double value) {
  return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue Error(const Estimate& e) {
  return e.error ? Number(*e.error) : QJsonValue(QJsonValue::Null);
}

// key and key_err.
void Put(QJsonObject& json, const QString& key, const Estimate& e) {
  json[key] = Number(e.value);
  json[key + QStringLiteral("_err")] = Error(e);
}

// Both keys are written even without an estimate, so a reader finds the same keys whether or not
// the quantity could be worked out.
void Put(QJsonObject& json, const QString& key, const std::optional<Estimate>& e) {
  if (e) return Put(json, key, *e);
  json[key] = QJsonValue(QJsonValue::Null);
  json[key + QStringLiteral("_err")] = QJsonValue(QJsonValue::Null);
}

QJsonObject PeakJson(const ComponentResult& c, const Estimate& area,
                     const std::optional<Estimate>& fwhmSeconds, XAxis axis, bool fractions) {
  QJsonObject json{{"model", QString::fromUtf8(ShapeName(c.shape))}};
  Put(json, QStringLiteral("center_s"), c.centreTime);
  Put(json, QStringLiteral("tm_C"), c.tm);
  Put(json, QStringLiteral("height"), c.height);
  Put(json, QStringLiteral("fwhm_s"), fwhmSeconds);
  if (axis == XAxis::Temperature) Put(json, QStringLiteral("fwhm_C"), c.fwhm);
  Put(json, QStringLiteral("area"), area);
  json["area_fit_err"] = Error(c.area);
  Put(json, QStringLiteral("fraction"),
      fractions ? std::optional<Estimate>(c.areaFraction) : std::nullopt);
  QJsonObject parameters, errors;
  const auto names = ParameterNames(c.shape);
  // Stops at the shorter of the two lists, so a parameter without a name is left out rather than
  // read past the end.
  for (std::size_t j = 0; j < c.parameters.size() && j < names.size(); ++j) {
    const QString name = QString::fromUtf8(names[j]);
    parameters[name] = Number(c.parameters[j].value);
    errors[name] = Error(c.parameters[j]);
  }
  json["parameters"] = parameters;
  json["parameters_err"] = errors;
  return json;
}

// A result the pulse page would not compute comes as 0 without an error.
void PutPulse(QJsonObject& json, const QString& key, const Estimate& e) {
  // A 0 that comes with an error is taken as a real result and written as 0.
  if (e.value == 0.0 && !e.error) return Put(json, key, std::optional<Estimate>());
  Put(json, key, e);
}

void AddPulse(QJsonObject& json, const PulseEstimate& pulse) {
  PutPulse(json, QStringLiteral("D"), pulse.dispersion);
  PutPulse(json, QStringLiteral("S"), pulse.surfaceAreaM2PerG);
  PutPulse(json, QStringLiteral("d"), pulse.particleSizeA);
  PutPulse(json, QStringLiteral("q_mmol"), pulse.uptakeMmolPerG);
  PutPulse(json, QStringLiteral("q_ml"), pulse.uptakeMlPerG);
  PutPulse(json, QStringLiteral("V_a"), pulse.adsorbedVolumeMl);
}

}  // namespace

QJsonObject AnalysisJson(const QString& file, bool complete, const MethodResult& result) {
  const PeakFit& fit = result.fit;
  // Areas that do not add up to a positive total give no fractions.
  const bool fractions = std::find(fit.notes.begin(), fit.notes.end(),
                                   reason::kComponentAreasCancel) == fit.notes.end();
  QJsonArray peaks;
  // Areas and widths are matched to the components by position. With 3 components and 2 entries in
  // each list, the third peak takes its area from the fit and gets a null width.
  for (std::size_t k = 0; k < fit.components.size(); ++k) {
    peaks.append(PeakJson(
        fit.components[k], k < result.areas.size() ? result.areas[k] : fit.components[k].area,
        k < result.fwhmSeconds.size() ? result.fwhmSeconds[k] : std::nullopt, fit.axis, fractions));
  }
  QJsonArray warnings;
  for (const std::string& warning : result.warnings)
    warnings.append(QString::fromStdString(warning));
  QJsonObject json{
      {"file", file},
      {"complete", complete},
      {"cut", QJsonObject{{"start_sample", result.cut.first}, {"end_sample", result.cut.last}}},
      {"x", fit.axis == XAxis::Time ? "time" : "temperature"},
      {"baseline", BaselineJson(result.baselineMethod)},
      {"peaks", peaks},
      {"r2", Number(fit.rSquared)},
      {"rchi2", Number(fit.reducedChiSquare)},
      {"converged", fit.converged},
      {"iterations", fit.iterations},
      {"warnings", warnings}};
  // AddPulse sets D even when its value is null, and SummaryOf goes by that key to decide on the
  // pulse columns.
  if (result.pulse) AddPulse(json, *result.pulse);
  return json;
}

QJsonObject AnalysisErrorJson(const QString& file, const QString& reason) {
  return {{"file", file}, {"error", reason}};
}
