#pragma once
// The figures of the instrument that the program is built around, each with
// its unit: how often a sample is taken, what the instrument has, and how hot
// its furnace gets. Plain constants without Qt, for every layer above the
// link; the limits a command is checked against are kept in CommandLimits.h,
// which reads these where they are the same.

// Sampling. The main tick takes one sample of the detector signal and the bed
// temperature per period; a series stores no time, sample i lies at i × 0.2 s.
// Counted in main ticks, a minute is kSamplesPerMinute ticks.
inline constexpr int kSamplePeriodMs = 200;
inline constexpr int kSamplesPerSecond = 1000 / kSamplePeriodMs;
inline constexpr double kSampleSeconds = kSamplePeriodMs / 1000.0;  // s per sample
inline constexpr int kSamplesPerMinute = 60 * kSamplesPerSecond;
inline constexpr int kSamplesPerHour = 60 * kSamplesPerMinute;
inline constexpr int kSamplesPerDay = 24 * kSamplesPerHour;

// What the instrument has.
inline constexpr int kOutputCount = 8;        // switchable valve outputs 0..7
inline constexpr int kGasValveCount = 6;      // of them the gas inlet valves 0..5
inline constexpr int kSixPortValveCount = 2;  // six-port valves 0..1
inline constexpr int kZoneCount = 4;          // TCD, six-port valve, steam generator, heated lines
inline constexpr int kGasChannelCount = 3;    // flow channels MFC-1..MFC-3
inline constexpr int kMaxHeatSegments = 10;   // segments of a heating program
inline constexpr int kGasCodeCount = 12;      // gas codes 1..12 the flow module knows
inline constexpr int kMaxFlowRange = 1000;    // ml/min, the largest full scale of a channel

// Temperatures, ℃. The charts span from below liquid nitrogen (no reading of
// a real run lies there) to the top of the furnace.
inline constexpr int kFurnaceMaxTemperature = 1200;
inline constexpr int kChartLowestTemperature = -200;
