#pragma once
// The analysis method file (JSON, {"schema": "kiv7000-method", "version": 1,
// ...}; its keys are listed in the README) and a run's step log beside its
// data file (RUN.dat -> RUN.steps.json).
//
// A method file is written by hand as often as by the program, so reading it
// is strict: an unknown key, a value of the wrong type or an impossible value
// is refused with the key named ("unknown key \"baseline.lamda\"",
// "\"peaks.max\": a number is wanted"). A method written and read back is the
// same method.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "Method.h"
#include "Outcome.h"

inline constexpr char kMethodSchema[] = "kiv7000-method";
inline constexpr int kMethodVersion = 1;

analysis::Outcome<analysis::Method> MethodFromJson(const QByteArray& json);
analysis::Outcome<analysis::Method> ReadMethodFile(const QString& path);

QJsonObject MethodJson(const analysis::Method& method);
// Indented, ending in a line feed.
QByteArray MethodFileBytes(const analysis::Method& method);
// Through a temporary and rename (SafeFileWriter.h).
bool WriteMethodFile(const analysis::Method& method, const QString& path);

// The metals of the pulse page by their short names: "pt", "pd", "rh", "ni".
// Fills the metal's atomic mass, cross-section and density; false for
// another name.
bool SetPulseMetal(analysis::PulseQuantities& pulse, const QString& name);

// The baseline's kind and the parameters that kind uses, as the method file
// holds them: {"kind": "als", "lambda": 1e8, "p": 0.01, "max_iterations": 50}.
QJsonObject BaselineJson(const analysis::BaselineMethod& baseline);

// --- The step log.

inline constexpr char kStepLogSchema[] = "kiv7000-steps";
inline constexpr int kStepLogVersion = 1;

struct StepLogEntry {
  int step = 0;  // as the run numbered it, from 1
  QString type;  // the step type's name
  std::int32_t startSample = 0;
};

struct StepLog {
  std::vector<StepLogEntry> steps;  // in the order the run took them
  std::vector<std::int32_t> StartSamples() const;
};

// RUN.dat -> RUN.steps.json; a name without ".dat" gains ".steps.json".
QString StepLogPath(const QString& dataFile);
// Refused when the file cannot be read or is no step log (with why). Keys
// the log may gain later are passed over.
analysis::Outcome<StepLog> ReadStepLog(const QString& path);
