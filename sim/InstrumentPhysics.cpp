/*
 * Couples the furnace, heated zones, flows, gas path, detector and baseline into one instrument
 * and reads its state out. Advance moves all of them forward in small steps, and Instrument, Flow
 * and Relayed then take readings from where they stand. Two clocks run side by side: real seconds
 * for flows, detector electronics and baseline, and simulated seconds, scaled by the speed
 * setting, for heat and gas transport. Instrument also remembers the last signal and the time
 * since the last answer, so each burst of samples continues from the previous one.
 */
#include "InstrumentPhysics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kivsim {
namespace {

constexpr double kTemperatureNoiseC = 0.03;
// Compared with m_sinceAnswerS, so it is in real seconds whatever the speed setting.
constexpr double kMaxInterpolationS = 1.0;
constexpr double kPressureNoiseKPa = 0.05;
constexpr std::uint8_t kThermocoupleNotInFurnace = 4;
constexpr int kMfc3 = 2;
constexpr double kPercent = 100.0;
constexpr double kShownShare = 0.001;
// Separate noise streams per part, so that one part's draws do not shift
// another's when the code changes.
constexpr std::uint32_t kFlowSeed = 1000;
constexpr std::uint32_t kTcdSeed = 2000;

constexpr int kSixPortValveZone = 1;
// The loop's line: sensor 2 in the load position, sensor 1 (the carrier
// ahead of the sample tube) in the inject position.
constexpr int kLoopGasSensor = 1;
constexpr int kCarrierSensor = 0;

std::string Composition(const GasMix& mix) {
  // An empty mix normalises to argon and prints as 100.0% Ar. Shares below 0.1 % are left out, so
  // the printed figures need not add up to 100.
  const GasMix x = mix.Normalized();
  std::string out;
  for (int i = 0; i < kGasCount; ++i) {
    if (x.amount[i] < kShownShare) continue;
    char part[32];
    std::snprintf(part, sizeof part, "%s%.1f%% %s", out.empty() ? "" : " + ",
                  x.amount[i] * kPercent, GasName(static_cast<Gas>(i)));
    out += part;
  }
  return out;
}

std::string Format(const char* format, auto... values) {
  char line[256];
  // snprintf cuts a line at 255 characters, so longer texts are put together from several calls.
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

}  // namespace

PhysicsConfig PhysicsConfig::From(const SimConfig& config) {
  // Filled by position, so this order has to match PhysicsConfig.
  return {config.sample, config.sampleMassG, config.loopVolumeMl, config.speed,
          config.seed,   config.realism,     config.inert};
}

InstrumentPhysics::InstrumentPhysics(const PhysicsConfig& config)
    : m_config(config),
      m_flows(config.seed + kFlowSeed),
      m_gasPath(config.loopVolumeMl, MakeSample(config.sample, config.sampleMassG)),
      m_tcd(config.seed + kTcdSeed, config.realism.nonlinearMixing),
      m_baseline(config.realism, config.seed),
      m_random(config.seed) {}

void InstrumentPhysics::Advance(const SimState& state, double realDtS) {
  // Negative time counts as none, and a pause longer than kMaxCatchUpS is dropped rather than made
  // up, which bounds the number of substeps.
  const double real = std::clamp(realDtS, 0.0, kMaxCatchUpS);
  m_sinceAnswerS += real;
  const double sim = real * m_config.speed;
  // Rounding up keeps each simulated substep within kMaxSubStepS: 2.5 times that limit gives three
  // steps. Real time is split by the same count, so both clocks end together. At least one step
  // runs, even for zero time.
  const int steps = std::max(1, static_cast<int>(std::ceil(sim / kMaxSubStepS)));
  for (int i = 0; i < steps; ++i) Step(state, sim / steps, real / steps);
}

void InstrumentPhysics::Step(const SimState& state, double simS, double realS) {
  // Order matters here. Streams reads the flows and the zone temperatures, the zones take the
  // furnace body temperature, and the gas path and baseline take the bed temperature, so each part
  // steps after those it reads.
  m_flows.Step(state, realS);
  m_tcd.Step(state.tcdOn, realS);
  m_furnace.Step(state, simS);
  m_zones.Step(state, m_furnace.BodyC(), simS);
  m_gasPath.Step(Streams(state), m_furnace.BedC(), simS);
  m_baseline.Step(state, m_furnace.BedC(), realS);
}

GasMix InstrumentPhysics::Mix(const FlowChannelSetting& c) const {
  return ChannelMix(c.gasA, c.percentA, c.gasB, c.percentB, m_config.inert);
}

GasPathInputs InstrumentPhysics::Streams(const SimState& state) const {
  GasPathInputs in;
  const bool joined = state.valveOpen[kLoopGasToCarrierOutput];
  GasMix carrier;
  for (int c = 0; c < kFlowModuleChannels; ++c) {
    // While the output is open MFC-3 belongs to the carrier, and in.loopGas keeps its default flow
    // of zero, so the gas in a loop in the load position stands still.
    if (c == kMfc3 && !joined) continue;
    const double flow = m_flows.Flow(c);
    in.carrier.mlPerMin += flow;
    // Weighted by flow: 20 ml/min of Ar joined by 10 ml/min of H2 gives 30 ml/min with one third
    // H2.
    carrier += Mix(state.flows[c]).Scaled(flow);
  }
  // Without any flow there is nothing to weight by, so the first channel's setting supplies the
  // composition instead of Normalized's argon.
  in.carrier.fractions = carrier.Total() > 0 ? carrier.Normalized() : Mix(state.flows[0]);
  if (!joined) in.loopGas = {m_flows.Flow(kMfc3), Mix(state.flows[kMfc3])};
  in.inject = state.portValveInject;
  // Leaving here keeps loopFill at its default of 1, a loop holding its plain volume.
  if (!m_config.realism.loopConditions) return in;
  for (int v = 0; v < kPortValves; ++v) {
    // Switching the valve changes the pressure that acts on the loop. At 101.325 kPa and a valve
    // oven at 100 ℃ the fill is 273.15 / 373.15, about 0.73.
    const int sensor = in.inject[v] ? kCarrierSensor : kLoopGasSensor;
    in.loopFill[v] =
        NormalMlPerMl(m_zones.Temperature(kSixPortValveZone), m_flows.Pressure(sensor));
  }
  return in;
}

double InstrumentPhysics::SignalMicroVolts(const SimState& state) const {
  // The baseline is added only with the detector on.
  const double baseline = state.tcdOn ? m_baseline.MicroVolts() : 0.0;
  return m_tcd.Signal(state.tcdOn, state.bridgeVoltage, m_gasPath.Reference(),
                      m_gasPath.Detector()) +
         baseline;
}

double InstrumentPhysics::Noisy(double value, double spread) {
  // Draws come from the shared m_random, so the order of the calls decides which reading gets
  // which draw. Reordering them changes the results of a seeded run.
  return value + std::normal_distribution<double>(0.0, spread)(m_random);
}

// Not a plain getter: each call draws noise, restarts the answer timer and moves m_lastSignal, so
// a second call in a row yields a flat burst plus noise.
InstrumentReadings InstrumentPhysics::Instrument(const SimState& state, double, int samples) {
  InstrumentReadings r;
  const double now = SignalMicroVolts(state);
  // After a long pause in the polls the previous answer says nothing of
  // the way here.
  if (m_sinceAnswerS > kMaxInterpolationS) m_lastSignal = now;
  m_sinceAnswerS = 0;
  // Spreads the change since the last answer evenly over the burst. From 100 to 200 µV with four
  // samples this gives 125, 150, 175 and 200 before noise; starting at 1 avoids sending the
  // previous end point twice.
  for (int i = 1; i <= samples; ++i)
    r.signalMicroVolts.push_back(m_lastSignal + (now - m_lastSignal) * i / samples +
                                 m_tcd.Noise(state.tcdOn));
  // Stored without noise, so that noise does not carry over into the next burst's line.
  m_lastSignal = now;
  r.bedC = Noisy(m_furnace.BedC(), kTemperatureNoiseC);
  r.tcdC = Noisy(m_zones.Temperature(0), kTemperatureNoiseC);
  r.sixPortValveC = Noisy(m_zones.Temperature(1), kTemperatureNoiseC);
  r.steamGenC = Noisy(m_zones.Temperature(2), kTemperatureNoiseC);
  r.lineC = Noisy(m_zones.Temperature(3), kTemperatureNoiseC);
  r.furnace1C = Noisy(m_furnace.BodyC(), kTemperatureNoiseC);
  r.furnace2C = Noisy(m_furnace.OuterC(), kTemperatureNoiseC);
  r.internalC = Noisy(m_zones.InternalC(), kTemperatureNoiseC);
  for (int p = 0; p < kPressureSensors; ++p)
    r.pressureKPa[p] = Noisy(m_flows.Pressure(p), kPressureNoiseKPa);
  return r;
}

FlowReadings InstrumentPhysics::Flow(const SimState&, double) {
  FlowReadings r;
  for (int c = 0; c < kFlowModuleChannels; ++c) r.flowMlMin[c] = m_flows.Reading(c);
  return r;
}

RelayedReadings InstrumentPhysics::Relayed(const SimState&, double) {
  RelayedReadings r;
  // The relayed channels follow the flow module's own in m_flows, hence the offset.
  for (int c = 0; c < kRelayedChannels; ++c)
    r.flowMlMin[c] = m_flows.Reading(kFlowModuleChannels + c);
  return r;
}

std::vector<std::uint8_t> InstrumentPhysics::AlarmCodes() const {
  if (m_furnace.ThermocoupleOutOfFurnace()) return {kThermocoupleNotInFurnace};
  return {};
}

// Reads the signal without noise and leaves the generators and m_lastSignal alone, so a status
// text asked for between polls does not alter later readings.
std::string InstrumentPhysics::Describe(const SimState& state) const {
  const FurnaceModel& f = m_furnace;
  std::string program;
  switch (f.ProgramPhase()) {
    case FurnaceModel::Phase::Idle:
      program = "no program";
      break;
    case FurnaceModel::Phase::Ramp: {
      // Segment() counts from 1 while the settings array counts from 0.
      const HeatSegmentSetting& s = state.heatSegments[f.Segment() - 1];
      program = Format("segment %d ramping to %d °C at %d °C/min (setpoint %.1f °C)", f.Segment(),
                       s.targetC, s.rateCPerMin, f.SetpointC());
      break;
    }
    case FurnaceModel::Phase::Hold:
      program = Format("segment %d holding %.1f °C, %.1f min left", f.Segment(), f.SetpointC(),
                       f.HoldLeftS() / 60.0);
      break;
    case FurnaceModel::Phase::Finished:
      program = "program finished, heater off";
      break;
  }
  std::string out = "sample: " + m_gasPath.Sample().Describe() + "\n";
  out += Format(
      "furnace: bed %.1f °C, body %.1f °C, wall %.1f °C, %s; %s; overshoot "
      "suppression %d\n",
      f.BedC(), f.BodyC(), f.OuterC(),
      state.furnaceLift == FurnaceLift::Down ? "lowered" : "raised", program.c_str(),
      state.overshootSuppression);
  out += state.coldTrap.on ? Format("cold trap: on at %d °C\n", state.coldTrap.targetC)
                           : std::string("cold trap: off\n");
  out += "zones:";
  for (int z = 0; z < kZones; ++z)
    out += Format(" %c %.1f °C (%s %d)", 'A' + z, m_zones.Temperature(z),
                  state.zones[z].on ? "on" : "off", state.zones[z].targetC);
  out += Format("; inside %.1f °C\n", m_zones.InternalC());
  out += "flows:";
  for (int c = 0; c < kFlowModuleChannels; ++c)
    out += Format(" MFC-%d %.1f ml/min (set %d, %s)", c + 1, m_flows.Flow(c),
                  state.flows[c].setpointMlMin, Composition(Mix(state.flows[c])).c_str());
  out += "\nrelayed flows:";
  for (int c = 0; c < kRelayedChannels; ++c)
    out += Format(" %.1f", m_flows.Flow(kFlowModuleChannels + c));
  out += " ml/min\npressures:";
  for (int p = 0; p < kPressureSensors; ++p) out += Format(" %.1f", m_flows.Pressure(p));
  out += " kPa\n";
  out += Format(
      "detector: %s, bridge %d V, signal %.0f µV; six-port valve 0 %s, 1 %s; open "
      "outputs:",
      state.tcdOn ? "on" : "off", state.bridgeVoltage, SignalMicroVolts(state),
      state.portValveInject[0] ? "inject" : "load", state.portValveInject[1] ? "inject" : "load");
  // Remembers whether any output was listed, so that the line ends in "none" instead of an empty
  // list.
  bool any = false;
  for (int v = 0; v < kValveOutputs; ++v)
    if (state.valveOpen[v]) {
      out += Format(" %d", v);
      any = true;
    }
  out += any ? "\n" : " none\n";
  out += "gas at the detector: reference " + Composition(m_gasPath.Reference()) +
         "; measuring cell " + Composition(m_gasPath.Detector()) + "\n";
  return out;
}

}  // namespace kivsim
