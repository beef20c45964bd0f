#pragma once
// The JSON of one analysed data file, as `kiv7000-tool analyze` prints it:
// {"file", "complete", "cut", "x", "baseline", "peaks": [{"model",
// "center_s", "tm_C", "height", "fwhm_s", "area", "area_err", "fraction",
// ...}], "r2", "rchi2", "converged", "iterations", "warnings"} and, with
// pulse quantities, "D", "S", "d", "q_mmol", "q_ml", "V_a", each with its
// "_err". A peak's "area_err" holds the baseline's share, "area_fit_err" the
// fit's alone. A value or error that cannot be given is null, never NaN.
//
// Threads: any; plain functions.

#include <QJsonObject>
#include <QString>

#include "Method.h"

QJsonObject AnalysisJson(const QString& file, bool complete, const analysis::MethodResult& result);
// {"file", "error": reason} for a file that could not be analysed.
QJsonObject AnalysisErrorJson(const QString& file, const QString& reason);
