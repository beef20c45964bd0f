#pragma once
// simulate --method: the simulated run analysed as analyze analyses a data
// file, and each fitted peak set beside what the simulated sample truly
// holds (SampleTruth.h) under the run's own conditions: the heating step's
// rate and the carrier's flow and hydrogen at the analysed stretch.
//
// Threads: main thread.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "Method.h"
#include "SampleTruth.h"
#include "ToolOutput.h"

class HeadlessRun;

// Reads the method file as analyze does: kExitUnreadable when it cannot be
// read, kExitUsage (with the key named) when it is no method.
int ReadSimulateMethod(const QString& path, std::optional<analysis::Method>& method,
                       ToolOutput& out);

// Analyses the data file the run wrote at dataFile (with its step log) and
// adds "analysis" to json: the analysis with each peak's "truth" and "diff",
// and "no_truth" listing what the simulator holds no truth for. Returns the
// exit status: kExitOk, or kExitUnreadable when the run cannot be analysed
// as the method says, as analyze has it (the reason then stands in
// "analysis").
int AddSimulatedAnalysis(HeadlessRun& run, const analysis::Method& method, const QString& dataFile,
                         QJsonObject& json);

// The peaks of an analysis (AnalyzeJson.h) with "truth" and "diff" set beside
// each one the truth covers: components with a Tm, matched to the peaks in
// order of Tm. What stays unmatched, and what no truth covers, goes to
// noTruth.
QJsonArray PeaksWithTruth(const QJsonArray& peaks, const std::vector<kivsim::ComponentTruth>& truth,
                          QJsonArray& noTruth);
