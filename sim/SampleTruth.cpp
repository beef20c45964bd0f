/*
 * Computes where each reducible phase peaks by stepping a linear temperature ramp through the rate
 * law. At each grid point the phases' joint demand first fixes the hydrogen fraction in the tube,
 * then each phase advances with that same fraction, so their order does not matter. The run ends
 * when all have peaked or the highest temperature is reached.
 */
#include "SampleTruth.h"

#include "FurnaceModel.h"
#include "SampleModel.h"

namespace kivsim {
namespace {

constexpr double kGridC = 0.01;  // ℃ per step of the integration
constexpr double kHighestC = 1200.0;
constexpr double kSecondsPerMinute = 60.0;

struct Track {
  double reduced = 0;
  double lastRate = -1;  // ml/s at the grid point before
  double bestRate = -1;
  double bestC = 0;
  double beforeBest = 0;  // rates either side of the best grid point
  double afterBest = 0;
  bool peaked = false;
};

// Vertex of the parabola through three equally spaced rates around the best.
double Refined(const Track& t) {
  // Rates of 1.0, 1.2 and 1.1 give a curve of -0.3 and move the peak up by 0.0017 ℃ from the grid
  // point.
  const double curve = t.beforeBest - 2 * t.bestRate + t.afterBest;
  if (curve >= 0) return t.bestC;
  return t.bestC + kGridC * (t.beforeBest - t.afterBest) / (2 * curve);
}

bool Sensible(const TruthConditions& c) {
  return c.rateCPerMin > 0 && c.hydrogenFraction > 0 && c.carrierMlPerMin > 0;
}

}  // namespace

std::vector<ComponentTruth> ReductionTruth(std::span<const ReduciblePhase> phases,
                                           const TruthConditions& conditions) {
  std::vector<ComponentTruth> out;
  for (const ReduciblePhase& p : phases)
    out.push_back({p.name, p.hydrogenMl / kMlPerMmol, p.hydrogenMl, std::nullopt});
  // The amounts do not depend on the conditions, so they are still returned, without peak
  // temperatures; the divisions below need positive values.
  if (!Sensible(conditions)) return out;

  // Seconds per grid step: 0.06 s at 10 ℃/min.
  const double h = kGridC / (conditions.rateCPerMin / kSecondsPerMinute);
  const double carrier = conditions.carrierMlPerMin / kSecondsPerMinute;
  std::vector<Track> tracks(phases.size());
  std::vector<double> k(phases.size());
  const int steps = static_cast<int>((kHighestC - kRoomC) / kGridC);
  for (int n = 0; n < steps; ++n) {
    const double celsius = kRoomC + n * kGridC;
    // The tube's hydrogen balance: carrier·x0 = carrier·x + Σ uptake(x).
    double demand = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
      k[i] = Arrhenius(phases[i].a, phases[i].joulePerMol, celsius);
      demand += k[i] * (1 - tracks[i].reduced) * phases[i].hydrogenMl;
    }
    // The demand is per unit of hydrogen fraction, so the balance solves directly for x. A carrier
    // of 0.5 ml/s with a fraction of 0.10 and a demand of 0.5 leaves 0.05.
    const double x = carrier * conditions.hydrogenFraction / (carrier + demand);
    bool allPeaked = true;
    for (std::size_t i = 0; i < phases.size(); ++i) {
      Track& t = tracks[i];
      const double rate = k[i] * x * (1 - t.reduced) * phases[i].hydrogenMl;
      if (!t.peaked) {
        if (rate > t.bestRate) {
          t.beforeBest = t.lastRate;
          t.bestRate = rate;
          t.bestC = celsius;
        } else if (t.lastRate == t.bestRate && t.bestRate > 0) {
          // The first point that does not exceed the best one right before it settles the peak;
          // later rises are ignored. Requiring a positive best rate keeps a cold start with zero
          // rates from counting as a peak.
          t.afterBest = rate;
          t.peaked = true;
        }
      }
      t.lastRate = rate;
      t.reduced += (1 - t.reduced) * Fraction(k[i] * x * h);
      allPeaked = allPeaked && t.peaked;
    }
    if (allPeaked) break;
  }
  for (std::size_t i = 0; i < phases.size(); ++i)
    if (tracks[i].peaked) out[i].tmC = Refined(tracks[i]);
  return out;
}

}  // namespace kivsim
