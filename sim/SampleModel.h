#pragma once
// The sample in the tube: it takes up gas from, or gives gas off into, the
// gas of the sample tube at the bed temperature. Water that a reaction makes
// is held back by the trap ahead of the detector and is not followed.
//
// Units: amounts in ml at 0 ℃ and 1 atm (GasMix), time in seconds, mass in
// grams. Rates are Arrhenius-like: k = A·exp(−E / (R·T)).
//
// Threads: none of its own; InstrumentPhysics drives it.

#include <memory>
#include <string>

#include "GasMix.h"
#include "SampleTruth.h"
#include "SimConfig.h"

namespace kivsim {

class SampleModel {
 public:
  virtual ~SampleModel() = default;

  // Exchanges gas with the tube for h seconds at bedC; tube holds the
  // amounts in the tube's volume tubeMl and is changed in place.
  virtual void React(double h, double bedC, GasMix& tube, double tubeMl) = 0;
  // A fresh sample, as loaded.
  virtual void Reset() = 0;
  // One line for the status: what the sample is and how it stands.
  virtual std::string Describe() const = 0;
  // The fresh sample's components under a temperature-programmed
  // reduction; empty for a sample that is not studied by one.
  virtual std::vector<ComponentTruth> SampleTruth(const TruthConditions&) const { return {}; }
  double MassG() const { return m_massG; }

  // Gas taken up since the sample was loaded (negative: given off), ml.
  const GasMix& Uptake() const { return m_uptake; }

 protected:
  explicit SampleModel(double massG) : m_massG(massG) {}
  // Takes up to ml of g out of the tube (never more than it holds) and
  // returns what was taken.
  double TakeFrom(GasMix& tube, Gas g, double ml);
  void GiveOff(GasMix& tube, Gas g, double ml);
  void ForgetUptake() { m_uptake = {}; }

 private:
  double m_massG;
  GasMix m_uptake;
};

// massG 0 takes the sample's own mass.
std::unique_ptr<SampleModel> MakeSample(SampleKind kind, double massG);
const char* SampleName(SampleKind kind);

// k = A·exp(−E / (R·T)) at celsius.
double Arrhenius(double a, double joulePerMol, double celsius);
// 1 − e^(−x), exact also for small x.
double Fraction(double x);
// The temperature at which a first-order process with rate constant
// A·exp(−E / (R·T)) runs fastest under linear heating at rateCPerMin:
// E·β / (R·Tm²) = A·exp(−E / (R·Tm)).
double FirstOrderPeakC(double a, double joulePerMol, double rateCPerMin);

}  // namespace kivsim
