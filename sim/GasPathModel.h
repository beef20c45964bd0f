#pragma once
// The gas path of the simulated instrument, from the flow controllers to the
// detector, and the sample in its tube.
//
// Plumbing:
//   carrier   = MFC-1 + MFC-2 (and MFC-3 while output 7 is open), joined
//               → TCD reference cell → six-port valve 0 → six-port valve 1
//               → sample tube → water trap → TCD measuring cell → vent
//   loop gas  = MFC-3 (unless output 7 sends it into the carrier)
//               → loop of six-port valve 0 → loop of six-port valve 1 → vent
// A six-port valve in its load position keeps its loop in the loop-gas line;
// in its inject position the loop joins the carrier line, so the carrier
// sweeps the loop's gas into the sample tube. The gas inlet valves and
// output 6 route nothing here: the flow controllers' gas codes say what flows.
//
// Volumes: each loop 0.5 ml unless set (ten cells in series, close to plug
// flow), reference cell 0.2 ml, sample tube 2.0 ml and line to the detector
// 1.0 ml (well mixed). Amounts are ml at 0 ℃ and 1 atm. A loop of V ml
// holds V × loopFill of gas, loopFill = (p / 101.325 kPa)·(273.15 K / T) at
// its line's pressure and the valve oven's temperature (1 when the loop's
// conditions are not modelled); when the fill changes while gas flows, what
// no longer fits goes on downstream and what is missing is drawn in.
//
// Time: h is simulated seconds. Every cell is updated implicitly (upwind),
// so any step is stable and no gas is made or lost in transport.

#include <array>
#include <memory>
#include <vector>

#include "GasMix.h"
#include "SampleModel.h"
#include "SimState.h"

namespace kivsim {

inline constexpr int kLoopCells = 10;
inline constexpr double kReferenceCellMl = 0.2;
inline constexpr double kSampleTubeMl = 2.0;
inline constexpr double kDetectorLineMl = 1.0;

struct GasStream {
  double mlPerMin = 0;
  GasMix fractions = GasMix::Pure(Gas::Ar);
};

struct GasPathInputs {
  GasStream carrier;
  GasStream loopGas;
  std::array<bool, kPortValves> inject{};
  std::array<double, kPortValves> loopFill{1.0, 1.0};
};

// The gas at 0 ℃ and 1 atm that one ml holds at zoneC and kPa.
double NormalMlPerMl(double zoneC, double kPa);

class GasPathModel {
 public:
  GasPathModel(double loopVolumeMl, std::unique_ptr<SampleModel> sample);

  void Step(const GasPathInputs& in, double bedC, double h);

  // What the two cells of the detector hold (mole fractions).
  GasMix Reference() const { return m_reference.Fractions(); }
  GasMix Detector() const { return m_line.Fractions(); }
  const GasMix& LoopOutlet(int valve) const;  // fractions leaving the loop

  SampleModel& Sample() { return *m_sample; }
  const SampleModel& Sample() const { return *m_sample; }

  // Gas that has entered the sample tube and gas that has passed the
  // detector since the start, ml.
  const GasMix& IntoTube() const { return m_intoTube; }
  const GasMix& PastDetector() const { return m_pastDetector; }

 private:
  struct Cell {
    double volumeMl = 1.0;
    GasMix gas = GasMix::Pure(Gas::Ar, 1.0);  // amounts, ml
    GasMix Fractions() const { return gas.Scaled(1.0 / volumeMl); }
  };
  using Loop = std::vector<Cell>;

  // One step of flow (ml/s) through a cell fed with the given fractions;
  // returns the fractions that leave it.
  static GasMix Pass(Cell& cell, double mlPerS, const GasMix& in, double h);
  // A loop whose cells now hold cellMl each.
  static GasMix Pass(Loop& loop, double cellMl, double mlPerS, const GasMix& in, double h);

  double m_loopCellMl;  // each loop cell's own volume
  std::array<Loop, kPortValves> m_loops;
  std::array<GasMix, kPortValves> m_loopOut;
  Cell m_reference;
  Cell m_tube;
  Cell m_line;
  std::unique_ptr<SampleModel> m_sample;
  GasMix m_intoTube;
  GasMix m_pastDetector;
};

}  // namespace kivsim
