/*
 * Splits seconds into minutes and remainder; minutes never roll over into hours, so 3600 gives
 * "60:00".
 */
#include "TimeLabel.h"

namespace {
constexpr std::int64_t kSecondsPerMinute = 60;
}  // namespace

QString TimeLabel(std::int64_t seconds) {
  const long long minutes = seconds / kSecondsPerMinute;
  const long long rest = seconds % kSecondsPerMinute;
  return QString::asprintf(rest < 10 ? "%lld:0%lld" : "%lld:%lld", minutes, rest);
}
