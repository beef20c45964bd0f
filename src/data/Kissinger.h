#pragma once
// The Kissinger analysis of the comparison page: curves of one sample
// recorded at several heating rates, each with its peak temperature marked,
// give the activation energy from the straight line of ln(β / Tm²) against
// 1 / Tm. Each curve's heating rate is measured from its own temperature
// samples on the steady ramp around its Tm, with the samples' times as they
// were recorded (a range deleted on the page leaves them as they were), so the
// user need not enter it and a hold before the ramp or a cooling after it
// does not bend it. Nothing of the document changes.
//
// Units: β in K/min (the same number in ℃/min), Tm in kelvin inside the fit,
// Ea and its standard error in kJ/mol. Threads: any; plain functions.

#include <QString>
#include <span>
#include <vector>

#include "PhysicalConstants.h"

class CCompareDoc;

inline constexpr int kKissingerMinCurves = 3;
// Rates closer than this (relative to the smaller) say too little about Ea.
inline constexpr double kMinRateDifference = 0.10;
// The ramp around Tm is measured over the samples within this of Tm (℃), and
// must reach at least half of it on either side.
inline constexpr double kRampHalfSpan = 10.0;
// Either half of the ramp may differ from the whole by this much (relative)
// before the ramp counts as not steady.
inline constexpr double kRampSteadiness = 0.20;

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

// The heating rate in K/min at tmCelsius: the least-squares slope of the
// temperature against time over the unbroken run of samples within
// kRampHalfSpan of Tm around the first sample that reaches it. sampleNumbers
// gives each sample's number as recorded (0.2 s apart); empty, the samples'
// places. NaN when the curve does not pass Tm on a steady rising ramp: Tm
// outside the curve, the ramp cut short on either side, a hold or a change of
// rate inside it.
double RampRateAround(std::span<const float> temperatures,
                      std::span<const std::int32_t> sampleNumbers, double tmCelsius);

KissingerResult KissingerAnalysis(const CCompareDoc& doc);
