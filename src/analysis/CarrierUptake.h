#pragma once
// What a calibration pulse of inert gas stands for when it is injected into
// the same reducing carrier that the sample takes its gas from (TPR
// quantified with pulses at the end of the run, in the run's own carrier).
//
// The pulse displaces its loop's volume of carrier: the detector sees the
// displaced share x of hydrogen missing at an unchanged flow. Hydrogen that
// the sample takes up leaves the stream instead: the stream shrinks with it,
// and the mole fraction falls by only (1 - x) of what was taken. Taking the
// pulse's hydrogen for the uptake it matches would read a TPR 1 / (1 - x)
// low (10 % low in 10 % H2/Ar); the pulse stands for displaced / (1 - x).
//
// Units: ml at 0 ℃ and 1 atm. Threads: any; a plain function.

#include <optional>

namespace analysis {

// The uptake one pulse stands for, from the hydrogen (or other reacting gas)
// it displaced and that gas's mole fraction in the carrier; empty unless the
// fraction lies in [0, 1) and both are finite.
std::optional<double> UptakeEquivalentMl(double displacedMl, double carrierFraction);

}  // namespace analysis
