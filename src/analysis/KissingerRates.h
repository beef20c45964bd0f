#pragma once
// The heating rates of a Kissinger set of curves: each curve's rate measured
// from its own temperature samples on the steady ramp around its Tm, with the
// samples' times as they were recorded, so that a hold before the ramp or a
// cooling after it does not bend it; and whether the rates differ enough to
// say anything about the energy.
//
// Units: β in K/min (the same number in ℃/min), temperatures in ℃, sample
// i of a series at i × kSamplePeriodSeconds. Threads: any; plain functions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace analysis {

// The ramp around Tm is measured over the samples within this of Tm (℃), and
// must reach at least half of it on either side.
inline constexpr double kRampHalfSpan = 10.0;
// Either half of the ramp may differ from the whole by this much (relative)
// before the ramp counts as not steady.
inline constexpr double kRampSteadiness = 0.20;
// Rates closer than this (relative to the smaller) say too little about Ea.
inline constexpr double kMinRateDifference = 0.10;

// The heating rate in K/min at tmCelsius: the least-squares slope of the
// temperature against time over the unbroken run of samples within
// kRampHalfSpan of Tm around the first sample that reaches it. sampleNumbers
// gives each sample's number as recorded; empty, the samples' places. NaN
// when the curve does not pass Tm on a steady rising ramp: Tm outside the
// curve, the ramp cut short on either side, a hold or a change of rate
// inside it.
double HeatingRateAround(std::span<const float> temperatures,
                         std::span<const std::int32_t> sampleNumbers, double tmCelsius);

// The first pair of rates (i < j) that differ by less than
// kMinRateDifference of the smaller, or none.
std::optional<std::pair<std::size_t, std::size_t>> CloseRates(std::span<const double> rates);

}  // namespace analysis
