#pragma once
// What must hold of the live readings after any bytes from any peer.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "LiveReadings.h"

namespace fuzz {

// A detector sample is at most 2^31 raw counts, 10 V full scale, gain 2.
inline constexpr std::int32_t kLargestSampleUv = 10'000'001;

inline void CheckReadings(const LiveReadings& r) {
  FUZZ_CHECK(r.signalRingPos.load() >= 0 && r.signalRingPos.load() < kSignalRingSize);
  for (const auto& sample : r.signalRing) FUZZ_CHECK(std::abs(sample.load()) <= kLargestSampleUv);
  for (const auto* t : {&r.bedTemp, &r.tcdTemp, &r.sixPortValveTemp, &r.steamGenTemp, &r.lineTemp,
                        &r.furnace1Temp, &r.furnace2Temp, &r.internalTemp})
    FUZZ_CHECK(std::isfinite(t->load()));
  for (const auto& p : r.pressure) FUZZ_CHECK(std::isfinite(p.load()));
  for (const auto& f : r.flow) FUZZ_CHECK(std::isfinite(f.load()));
  // Channels 5 and 6 and alarm slots 24 and 25 belong to no frame.
  FUZZ_CHECK(r.flow[4].load() == 0.0f && r.flow[5].load() == 0.0f);
  for (const auto& flag : r.alarm) FUZZ_CHECK(flag.load() == 0 || flag.load() == 1);
  FUZZ_CHECK(r.alarm[24].load() == 0 && r.alarm[25].load() == 0);
  FUZZ_CHECK(r.lastAlarmCode.load() >= 0 && r.lastAlarmCode.load() <= 0xFF);
}

// Whether two sets of readings hold the same values, bit for bit.
inline bool SameReadings(const LiveReadings& a, const LiveReadings& b) {
  auto same = [](const auto& x, const auto& y) {
    const auto u = x.load();
    const auto v = y.load();
    return std::memcmp(&u, &v, sizeof(u)) == 0;
  };
  for (int i = 0; i < kSignalRingSize; ++i)
    if (!same(a.signalRing[i], b.signalRing[i])) return false;
  for (int i = 0; i < kPressureChannels; ++i)
    if (!same(a.pressure[i], b.pressure[i])) return false;
  for (int i = 0; i < kFlowChannels; ++i)
    if (!same(a.flow[i], b.flow[i])) return false;
  for (int i = 0; i < kAlarmSlots; ++i)
    if (!same(a.alarm[i], b.alarm[i])) return false;
  return same(a.signalRingPos, b.signalRingPos) && same(a.bedTemp, b.bedTemp) &&
         same(a.tcdTemp, b.tcdTemp) && same(a.sixPortValveTemp, b.sixPortValveTemp) &&
         same(a.steamGenTemp, b.steamGenTemp) && same(a.lineTemp, b.lineTemp) &&
         same(a.furnace1Temp, b.furnace1Temp) && same(a.furnace2Temp, b.furnace2Temp) &&
         same(a.internalTemp, b.internalTemp) && same(a.lastAlarmCode, b.lastAlarmCode);
}

}  // namespace fuzz
