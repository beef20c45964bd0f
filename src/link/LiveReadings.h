#pragma once
// The latest decoded readings of the instrument and the flow module.
//
// Written by the receive threads (through DecodeFrame) and read by the main
// thread on its timer. Every field is a 32-bit atomic, written and read whole,
// so no lock is needed; a reader may see the detector ring partly updated,
// which the smoothing tolerates. One instance lives for the whole program.
// Only the receive threads write it (tests aside): what the main thread
// derives from it lives in SampledReadings.

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr int kSignalRingSize = 1000;
inline constexpr int kAlarmSlots = 27;
inline constexpr int kPressureChannels = 4;
inline constexpr int kFlowChannels = 6;

// The slots of LiveReadings::alarm, in the order the alarm monitor walks them.
// Slots 0..9 hold the instrument's alarm codes; 10..23 the sensor faults that
// the reading frames flag (alarm codes 11..15 land on 10..14 as well).
namespace alarm_slot {
enum Slot : int {
  kFurnaceThermocouple = 0,       // code 1
  kTcdThermocouple = 1,           // code 2
  kTopThermocouple = 2,           // code 3
  kThermocoupleOutOfFurnace = 3,  // code 4
  kAlarm5 = 4,                    // code 5
  kGasLeak = 5,                   // code 6
  kFirstAlarm32 = 6,              // codes 32..35, and equally 7..10, on 6..9
  kLastAlarm32 = 9,
  kBedSensor = 10,            // 'a', or code 11
  kTcdSensor = 11,            // 'b', or code 12
  kSixPortValveSensor = 12,   // 'c', or code 13
  kSteamGenSensor = 13,       // 'd', or code 14
  kLineSensor = 14,           // 'e', or code 15
  kInternalSensor = 15,       // 'k'
  kFirstPressureSensor = 16,  // 'l'..'o': pressure sensors 1..4
  kLastPressureSensor = 19,
  kFirstFlowSensor = 20,  // 'p'/'t'..'s'/'w': flow channels 1..4
  kLastFlowSensor = 23,
  // 24 and 25 are never set.
  kAlarm16 = 26,  // code 16
};
}  // namespace alarm_slot
static_assert(alarm_slot::kAlarm16 + 1 == kAlarmSlots);

struct LiveReadings {
  // Raw TCD samples in µV, written by 0x60 frames.
  std::array<std::atomic<std::int32_t>, kSignalRingSize> signalRing{};
  std::atomic<std::int32_t> signalRingPos{0};

  // Temperatures, ℃.
  std::atomic<float> bedTemp{0.0f};
  std::atomic<float> tcdTemp{0.0f};
  std::atomic<float> sixPortValveTemp{0.0f};
  std::atomic<float> steamGenTemp{0.0f};
  std::atomic<float> lineTemp{0.0f};
  std::atomic<float> furnace1Temp{0.0f};
  std::atomic<float> furnace2Temp{0.0f};
  std::atomic<float> internalTemp{0.0f};

  // Index 0 is channel 1. Pressures in kPa, flows in ml/min.
  std::array<std::atomic<float>, kPressureChannels> pressure{};
  // Channels 5 and 6 are never written by any frame and stay 0.
  std::array<std::atomic<float>, kFlowChannels> flow{};

  // Alarm and sensor-fault flags (0/1) by slot, and the last alarm code.
  std::array<std::atomic<std::int32_t>, kAlarmSlots> alarm{};
  std::atomic<std::int32_t> lastAlarmCode{0};
};

static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(std::atomic<float>::is_always_lock_free);
