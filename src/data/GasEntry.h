#pragma once
// What one mass-flow channel carries: a single gas or a binary mixture of two
// gases in fixed shares, and at which flow. A plain value; copies are whole,
// strings included.

#include <QString>
#include <cstdint>

#include "InstrumentFigures.h"

inline constexpr std::int32_t kFlowNotSet = -1;        // ml/min; the channel is not used
inline constexpr std::int32_t kNitrogenListIndex = 3;  // preselected gas of the gas list
inline constexpr std::int32_t kFullShare = 100;        // percent

struct GasEntry {
  QString gasName;   // "[" + gas text + "]", or "[混合]" for a mixture
  QString gasAText;  // list texts of the two gases, kept by user-programmed steps
  QString gasBText;
  std::int32_t flow = kFlowNotSet;  // ml/min
  std::int32_t gasA = 0;            // instrument gas code of gas A
  std::int32_t gasASelection = kNitrogenListIndex;
  std::int32_t ratioA = kFullShare;  // percent
  std::int32_t gasB = 0;
  std::int32_t gasBSelection = kNitrogenListIndex;
  std::int32_t ratioB = 0;
  std::int32_t legacyGasCode = 0;  // code of a single gas, 0 for a mixture
  std::uint8_t digital = 0;        // 1 once the flow dialog has stored the entry

  bool operator==(const GasEntry&) const = default;
};

// The single-gas code of an entry: gas A when it has the whole share, gas B
// when gas A has none, 0 for a mixture.
inline std::int32_t LegacyCodeFor(const GasEntry& entry) {
  if (entry.ratioA == kFullShare) return entry.gasA;
  if (entry.ratioA == 0) return entry.gasB;
  return 0;
}
