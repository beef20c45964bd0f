#pragma once
// The Kissinger analysis of the comparison page: curves of one sample
// recorded at several heating rates, each with its peak temperature marked,
// give the activation energy from the straight line of ln(β / Tm²) against
// 1 / Tm. Each curve's heating rate is measured from its own temperature
// samples (KissingerRates.h), so the user need not enter it; the line is
// FitKissinger's (Kinetics.h). Nothing of the document changes.
//
// Units: β in K/min (the same number in ℃/min), Tm in kelvin inside the fit,
// Ea and its standard error in kJ/mol. Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "PhysicalConstants.h"

class CCompareDoc;

inline constexpr int kKissingerMinCurves = 3;

struct KissingerPoint {
  int curve = 0;  // curve number in the document
  QString name;
  double rate = 0;       // β, K/min
  double tmCelsius = 0;  // the marked Tm, ℃
  double x = 0;          // 1 / Tm, 1/K
  double y = 0;          // ln(β / Tm²), β in K/min, Tm in K
};

struct KissingerResult {
  bool ok = false;
  QString refusal;  // why the curves do not qualify, when not ok
  std::vector<KissingerPoint> points;
  double slope = 0;             // K
  double intercept = 0;         // of y at x = 0
  double activationEnergy = 0;  // kJ/mol
  double standardError = 0;     // of the activation energy, kJ/mol
  double rSquared = 0;
};

// HeatingRateAround (KissingerRates.h); sampleNumbers gives each sample's
// number as recorded (0.2 s apart), empty the samples' places.
double RampRateAround(std::span<const float> temperatures,
                      std::span<const std::int32_t> sampleNumbers, double tmCelsius);

KissingerResult KissingerAnalysis(const CCompareDoc& doc);
