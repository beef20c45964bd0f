#include "GasPathModel.h"

namespace kivsim {
namespace {

constexpr double kSecondsPerMinute = 60.0;

}  // namespace

double NormalMlPerMl(double zoneC, double kPa) {
  // The loop's gas counted at 0 ℃ and 1 atm.
  return kPa / kNormalKPa * kKelvinOffset / (zoneC + kKelvinOffset);
}

GasPathModel::GasPathModel(double loopVolumeMl, std::unique_ptr<SampleModel> sample)
    : m_loopCellMl(loopVolumeMl / kLoopCells), m_sample(std::move(sample)) {
  for (Loop& loop : m_loops) {
    loop.resize(kLoopCells);
    for (Cell& cell : loop) {
      cell.volumeMl = loopVolumeMl / kLoopCells;
      cell.gas = GasMix::Pure(Gas::Ar, cell.volumeMl);
    }
  }
  m_loopOut.fill(GasMix::Pure(Gas::Ar));
  m_reference = {kReferenceCellMl, GasMix::Pure(Gas::Ar, kReferenceCellMl)};
  m_tube = {kSampleTubeMl, GasMix::Pure(Gas::Ar, kSampleTubeMl)};
  m_line = {kDetectorLineMl, GasMix::Pure(Gas::Ar, kDetectorLineMl)};
}

const GasMix& GasPathModel::LoopOutlet(int valve) const {
  return m_loopOut[valve];
}

GasMix GasPathModel::Pass(Cell& cell, double mlPerS, const GasMix& in, double h) {
  const double a = mlPerS * h;
  if (a <= 0) return cell.Fractions();
  const double keep = 1.0 / (1.0 + a / cell.volumeMl);
  for (int i = 0; i < kGasCount; ++i)
    cell.gas.amount[i] = (cell.gas.amount[i] + a * in.amount[i]) * keep;
  return cell.Fractions();
}

GasMix GasPathModel::Pass(Loop& loop, double cellMl, double mlPerS, const GasMix& in, double h) {
  const double a = mlPerS * h;
  // Still gas keeps what it holds.
  if (a <= 0) return loop.back().Fractions();
  // Each cell takes in what comes, keeps what it now holds and passes on
  // the rest well mixed: at a steady fill the same as the implicit step.
  GasMix amount = in.Scaled(a);
  for (Cell& cell : loop) {
    cell.gas += amount;
    cell.volumeMl = cellMl;
    const double total = cell.gas.Total();
    const double out = total > cellMl ? (total - cellMl) / total : 0.0;
    amount = cell.gas.Scaled(out);
    cell.gas = cell.gas.Scaled(1.0 - out);
  }
  return amount.Scaled(1.0 / a);
}

void GasPathModel::Step(const GasPathInputs& in, double bedC, double h) {
  const double carrier = in.carrier.mlPerMin / kSecondsPerMinute;
  const double loopGas = in.loopGas.mlPerMin / kSecondsPerMinute;

  GasMix sweep = in.loopGas.fractions;
  for (int v = 0; v < kPortValves; ++v)
    if (!in.inject[v])
      m_loopOut[v] = sweep = Pass(m_loops[v], m_loopCellMl * in.loopFill[v], loopGas, sweep, h);

  GasMix stream = Pass(m_reference, carrier, in.carrier.fractions, h);
  for (int v = 0; v < kPortValves; ++v)
    if (in.inject[v])
      m_loopOut[v] = stream = Pass(m_loops[v], m_loopCellMl * in.loopFill[v], carrier, stream, h);

  m_intoTube += stream.Scaled(carrier * h);
  // What leaves the tube in this step is what the transport gave; the
  // sample then works on what stays, so no gas is counted twice.
  const GasMix leaving = Pass(m_tube, carrier, stream, h);
  m_sample->React(h, bedC, m_tube.gas, m_tube.volumeMl);
  stream = Pass(m_line, carrier, leaving, h);
  m_pastDetector += stream.Scaled(carrier * h);
}

}  // namespace kivsim
