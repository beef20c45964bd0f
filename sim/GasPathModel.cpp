#include "GasPathModel.h"

namespace kivsim {
namespace {

constexpr double kSecondsPerMinute = 60.0;

}  // namespace

GasPathModel::GasPathModel(double loopVolumeMl, std::unique_ptr<SampleModel> sample)
    : m_sample(std::move(sample)) {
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

GasMix GasPathModel::Pass(Loop& loop, double mlPerS, const GasMix& in, double h) {
  GasMix stream = in;
  for (Cell& cell : loop) stream = Pass(cell, mlPerS, stream, h);
  return stream;
}

void GasPathModel::Step(const GasPathInputs& in, double bedC, double h) {
  const double carrier = in.carrier.mlPerMin / kSecondsPerMinute;
  const double loopGas = in.loopGas.mlPerMin / kSecondsPerMinute;

  GasMix sweep = in.loopGas.fractions;
  for (int v = 0; v < kPortValves; ++v)
    if (!in.inject[v]) m_loopOut[v] = sweep = Pass(m_loops[v], loopGas, sweep, h);

  GasMix stream = Pass(m_reference, carrier, in.carrier.fractions, h);
  for (int v = 0; v < kPortValves; ++v)
    if (in.inject[v]) m_loopOut[v] = stream = Pass(m_loops[v], carrier, stream, h);

  m_intoTube += stream.Scaled(carrier * h);
  // What leaves the tube in this step is what the transport gave; the
  // sample then works on what stays, so no gas is counted twice.
  const GasMix leaving = Pass(m_tube, carrier, stream, h);
  m_sample->React(h, bedC, m_tube.gas, m_tube.volumeMl);
  stream = Pass(m_line, carrier, leaving, h);
  m_pastDetector += stream.Scaled(carrier * h);
}

}  // namespace kivsim
