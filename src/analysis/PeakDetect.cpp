/*
 * Finds peaks by prominence and half width, in time that grows about as n log n. DetectPeaks
 * prepares two lookups over the whole signal, the nearest higher sample on each side and a range
 * minimum, and then asks them for the bases of each local maximum. The prominence gives the half
 * level, and Crossing walks down both flanks to it. NoiseSigma sets the scale of the prominence
 * threshold unless the caller gives a noise width.
 */
#include "PeakDetect.h"

#include <algorithm>
#include <cmath>

#include "Reasons.h"

namespace analysis {

namespace {

// Takes its own copy because nth_element reorders it; the values must not be empty. For an even
// count the lower middle is the largest value left of the upper one: 4, 1, 3, 2 gives 3 and 2, so
// 2.5.
double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  const double upper = *middle;
  return (upper + *std::max_element(values.begin(), middle)) / 2.0;
}

// Index of the lowest value over [first, last], O(log n) per query.
class RangeMinimum {
 public:
  // A bottom-up tree: leaves sit at size_ to 2 size_ - 1 and node i holds the lower of nodes 2i
  // and 2i + 1. The signal is kept by reference and must outlive the tree.
  explicit RangeMinimum(const Eigen::VectorXd& values) : values_(values) {
    size_ = values.size();
    tree_.assign(2 * static_cast<std::size_t>(size_), 0);
    for (Eigen::Index i = 0; i < size_; ++i) tree_[size_ + i] = i;
    for (Eigen::Index i = size_ - 1; i > 0; --i) tree_[i] = Lower(tree_[2 * i], tree_[2 * i + 1]);
  }

  Eigen::Index Query(Eigen::Index first, Eigen::Index last) const {
    Eigen::Index best = first;
    for (Eigen::Index lo = first + size_, hi = last + size_ + 1; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) best = Lower(best, tree_[lo++]);
      if (hi & 1) best = Lower(best, tree_[--hi]);
    }
    return best;
  }

 private:
  Eigen::Index Lower(Eigen::Index a, Eigen::Index b) const {
    return values_[b] < values_[a] ? b : a;
  }

  const Eigen::VectorXd& values_;
  Eigen::Index size_ = 0;
  std::vector<Eigen::Index> tree_;
};

// For every sample the nearest sample on one side with a strictly higher
// value, or -1 when there is none.
std::vector<Eigen::Index> NearestHigher(const Eigen::VectorXd& y, bool toTheLeft) {
  // The stack keeps falling values, so its top, once values not above y[i] are popped, is the
  // nearest higher sample. Equal values are popped too, so a peak of the same height does not end
  // the search.
  const Eigen::Index n = y.size();
  std::vector<Eigen::Index> higher(n, -1);
  std::vector<Eigen::Index> stack;
  for (Eigen::Index step = 0; step < n; ++step) {
    const Eigen::Index i = toTheLeft ? step : n - 1 - step;
    while (!stack.empty() && y[stack.back()] <= y[i]) stack.pop_back();
    if (!stack.empty()) higher[i] = stack.back();
    stack.push_back(i);
  }
  return higher;
}

struct Plateau {
  Eigen::Index first;
  Eigen::Index last;
};

// Local maxima, a flat top counted once. The ends of the signal are no peaks.
std::vector<Plateau> LocalMaxima(const Eigen::VectorXd& y) {
  std::vector<Plateau> maxima;
  const Eigen::Index n = y.size();
  Eigen::Index i = 1;
  while (i + 1 < n) {
    if (y[i] <= y[i - 1]) {
      ++i;
      continue;
    }
    Eigen::Index last = i;
    while (last + 1 < n && y[last + 1] == y[i]) ++last;
    // A top that runs into the end of the signal is dropped: 0 2 2 1 gives the plateau 1..2, while
    // 0 2 2 gives none.
    if (last + 1 < n && y[last + 1] < y[i]) maxima.push_back({i, last});
    i = last + 1;
  }
  return maxima;
}

// Walks from a top toward its base and interpolates at the first sample not above the level. With
// 10 at sample 4, 4 at sample 5 and level 7, the crossing is 4.5.
double Crossing(const Eigen::VectorXd& y, Eigen::Index from, Eigen::Index stop, double level) {
  const Eigen::Index step = stop < from ? -1 : 1;
  Eigen::Index k = from;
  while (k != stop && y[k] > level) k += step;
  if (y[k] > level || k == from) return static_cast<double>(k);
  const Eigen::Index inner = k - step;
  const double fraction = (y[inner] - level) / (y[inner] - y[k]);
  return static_cast<double>(inner) + step * fraction;
}

}  // namespace

double NoiseSigma(const Eigen::VectorXd& signal) {
  if (signal.size() < 4) return kRoundingNoise;
  std::vector<double> differences(signal.size() - 2);
  for (Eigen::Index i = 2; i < signal.size(); ++i) {
    differences[i - 2] = signal[i] - 2.0 * signal[i - 1] + signal[i - 2];
  }
  const double centre = Median(differences);
  for (double& d : differences) d = std::abs(d - centre);
  // White noise of sigma gives second differences of sigma sqrt(6).
  constexpr double kMadToSigma = 1.482602218505602;
  const double sigma = kMadToSigma * Median(std::move(differences)) / std::sqrt(6.0);
  // The floor keeps sigma above zero, so a noiseless signal still has a positive prominence
  // threshold.
  return std::max(sigma, kRoundingNoise);
}

Outcome<std::vector<DetectedPeak>> DetectPeaks(const Eigen::VectorXd& signal,
                                               const DetectOptions& options) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(options.minProminence > 0.0) || !std::isfinite(options.minProminence)) {
    return Refusal{reason::kProminenceInvalid};
  }
  if (!(options.minWidthSamples >= 0.0) || !std::isfinite(options.minWidthSamples)) {
    return Refusal{reason::kPeakWidthInvalid};
  }
  if (!signal.allFinite()) return Refusal{reason::kSignalNotFinite};
  std::vector<DetectedPeak> peaks;
  if (signal.size() < 3) return peaks;

  const double sigma = options.noiseSigma > 0.0 ? options.noiseSigma : NoiseSigma(signal);
  const RangeMinimum lowest(signal);
  const std::vector<Eigen::Index> higherLeft = NearestHigher(signal, true);
  const std::vector<Eigen::Index> higherRight = NearestHigher(signal, false);
  const Eigen::Index n = signal.size();
  for (const Plateau& top : LocalMaxima(signal)) {
    DetectedPeak peak;
    peak.index = (top.first + top.last) / 2;
    peak.height = signal[peak.index];
    // The search for a base stops just short of higher signal. In 0 5 2 8 1 the peak of 5 looks
    // left to the start and right to the 2; its bases are 0 and 2, and the higher one gives a
    // prominence of 3.
    const Eigen::Index leftStop = higherLeft[top.first] < 0 ? 0 : higherLeft[top.first] + 1;
    const Eigen::Index rightStop = higherRight[top.last] < 0 ? n - 1 : higherRight[top.last] - 1;
    peak.leftBase = lowest.Query(leftStop, top.first);
    peak.rightBase = lowest.Query(top.last, rightStop);
    peak.prominence = peak.height - std::max(signal[peak.leftBase], signal[peak.rightBase]);
    const double level = peak.height - peak.prominence / 2.0;
    peak.leftHalf = Crossing(signal, top.first, peak.leftBase, level);
    peak.rightHalf = Crossing(signal, top.last, peak.rightBase, level);
    if (peak.prominence >= options.minProminence * sigma &&
        peak.WidthSamples() >= options.minWidthSamples) {
      peaks.push_back(peak);
    }
  }
  return peaks;
}

}  // namespace analysis
