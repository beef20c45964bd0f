#pragma once
// The readings model of a working KIV-7000(V2): furnace and heating program,
// zones, flow controllers, gas path with the six-port valves' loops, the
// detector and the sample, advanced in simulated time.
//
// Advance(realDtS) lets the wall clock pass: the furnace, the zones, the gas
// transport and the chemistry run `speed` times faster, the flow
// controllers and the detector's electronics at real time. Each step is cut
// into sub-steps of at most 50 ms of simulated time. Tests drive Step
// directly.
//
// Detector samples: each poll answer carries `samples` samples spread over
// the time since the previous answer, from the signal then to the signal now,
// each with its own noise. On top of the detector's own baseline come drift,
// bumps and the bed's heat (BaselineModel), as DetectorRealism switches them.

#include <cstdint>
#include <random>

#include "BaselineModel.h"
#include "DetectorRealism.h"
#include "FlowModel.h"
#include "FurnaceModel.h"
#include "GasPathModel.h"
#include "ReadingsModel.h"
#include "SimConfig.h"
#include "TcdModel.h"
#include "ZoneModel.h"

namespace kivsim {

inline constexpr double kMaxSubStepS = 0.05;
// A longer gap (a stopped process) is not caught up beyond this.
inline constexpr double kMaxCatchUpS = 10.0;

struct PhysicsConfig {
  SampleKind sample = SampleKind::Platinum;
  double sampleMassG = 0;  // 0: the sample's own
  double loopVolumeMl = kDefaultLoopVolumeMl;
  double speed = kDefaultSpeed;
  std::uint32_t seed = 1;
  DetectorRealism realism{};
  Gas inert = Gas::Ar;  // what the flow module's gas code 2 stands for
  static PhysicsConfig From(const SimConfig& config);
};

class InstrumentPhysics final : public ReadingsModel {
 public:
  explicit InstrumentPhysics(const PhysicsConfig& config);

  void Advance(const SimState& state, double realDtS) override;
  InstrumentReadings Instrument(const SimState& state, double elapsedS, int samples) override;
  FlowReadings Flow(const SimState& state, double elapsedS) override;
  RelayedReadings Relayed(const SimState& state, double elapsedS) override;
  std::vector<std::uint8_t> AlarmCodes() const override;
  std::string Describe(const SimState& state) const override;
  void ResetSample() override { m_gasPath.Sample().Reset(); }

  // One step of simulated time simS and real time realS, without sub-steps.
  void Step(const SimState& state, double simS, double realS);

  const FurnaceModel& Furnace() const { return m_furnace; }
  const ZoneModel& Zones() const { return m_zones; }
  const FlowModel& Flows() const { return m_flows; }
  const GasPathModel& GasPath() const { return m_gasPath; }
  SampleModel& Sample() { return m_gasPath.Sample(); }
  // The detector signal now, without white noise, µV.
  double SignalMicroVolts(const SimState& state) const;

 private:
  GasPathInputs Streams(const SimState& state) const;
  GasMix Mix(const FlowChannelSetting& channel) const;
  double Noisy(double value, double spread);

  PhysicsConfig m_config;
  FurnaceModel m_furnace;
  ZoneModel m_zones;
  FlowModel m_flows;
  GasPathModel m_gasPath;
  TcdModel m_tcd;
  BaselineModel m_baseline;
  std::mt19937 m_random;
  double m_lastSignal = 0;    // at the previous poll answer
  double m_sinceAnswerS = 0;  // wall clock since then
};

}  // namespace kivsim
