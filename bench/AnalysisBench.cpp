// The analysis layer's heavy numbers, each beside its goal:
//  - a four-component Gaussian fit on a two-hour TPR-like trace, 36,000
//    samples of noise on a sloped baseline, the line taken out first
//    (goal: at most 50 ms);
//  - the als and arpls baselines under a day's run, 432,000 samples of a
//    wandering drift with a peak every two hours (goal: at most 100 ms each).
// After the benchmarks the same fit is made by Fityk (cfityk, when it is on
// the machine): the same corrected signal, the same four Gaussians from the
// same starting values, unweighted. A table sets both programs' centre,
// height, FWHM and area side by side (goal: within 0.5 % where both
// converge), and our time beside the fitting time Fityk reports (goal: at
// most half of it). Fityk is only the yardstick: nothing here needs it to
// build or run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "PeakDetect.h"
#include "PeakFit.h"
#include "Trace.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr Eigen::Index kTwoHours = 2 * 3600 * 5;
constexpr Eigen::Index kOneDay = 24 * 3600 * 5;
constexpr double kNoiseMicroVolts = 3.0;
constexpr int kComponents = 4;
constexpr int kLineEndSamples = 50;
constexpr double kFitGoalMs = 50.0;
constexpr double kBaselineGoalMs = 100.0;
// Where both programs' figures may differ, and how much of Fityk's time ours
// may take.
constexpr double kAgreement = 0.005;
constexpr double kTimeShare = 0.5;
// Fityk reports its CPU time to a hundredth of a second: its fit is repeated
// until the sum is long enough to read.
constexpr int kFitykRepeats = 10;

double GaussAt(double x, double height, double centre, double fwhm) {
  const double d = (x - centre) / fwhm;
  return height * std::exp(-4.0 * std::numbers::ln2 * d * d);
}

// A ramp from 50 ℃ at 5 ℃/min for two hours, four overlapping reduction
// peaks (height µV, centre s, FWHM s) on a baseline that climbs 40 µV.
struct TrueComponent {
  double height, centre, fwhm;
};
constexpr std::array<TrueComponent, kComponents> kTprComponents{{{420.0, 1500.0, 330.0},
                                                                 {260.0, 2050.0, 420.0},
                                                                 {610.0, 3900.0, 520.0},
                                                                 {300.0, 4600.0, 700.0}}};

analysis::Trace TprTrace() {
  std::mt19937_64 engine(7);
  std::normal_distribution<double> noise(0.0, kNoiseMicroVolts);
  std::vector<double> signal(kTwoHours), temperature(kTwoHours);
  for (Eigen::Index i = 0; i < kTwoHours; ++i) {
    const double t = i * analysis::kSamplePeriodSeconds;
    temperature[i] = 50.0 + 5.0 / 60.0 * t;
    double y = 15.0 + 40.0 * t / 7200.0 + noise(engine);
    for (const TrueComponent& c : kTprComponents) y += GaussAt(t, c.height, c.centre, c.fwhm);
    signal[i] = std::round(y);  // the file keeps whole counts
  }
  return *analysis::MakeTrace(signal, temperature);
}

// A day of a drifting detector: a slow wander of tens of µV, a narrow peak
// every two hours, noise.
analysis::Trace DayTrace() {
  std::mt19937_64 engine(11);
  std::normal_distribution<double> noise(0.0, kNoiseMicroVolts);
  std::vector<double> signal(kOneDay), temperature(kOneDay);
  for (Eigen::Index i = 0; i < kOneDay; ++i) {
    const double t = i * analysis::kSamplePeriodSeconds;
    temperature[i] = 30.0 + 20.0 * std::sin(t / 8000.0);
    double y = 30.0 * std::sin(t / 20000.0) + 12.0 * std::cos(t / 5300.0) + noise(engine);
    for (double centre = 3600.0; centre < 86400.0; centre += 7200.0)
      y += GaussAt(t, 300.0, centre, 90.0);
    signal[i] = std::round(y);
  }
  return *analysis::MakeTrace(signal, temperature);
}

// The fit as a user sets it up: the line between the cut's ends out, the
// peaks found, one Gaussian each from their looks.
struct FitCase {
  analysis::Trace trace;
  Eigen::VectorXd corrected;
  std::vector<analysis::ComponentSetup> start;
};

const FitCase& TprCase() {
  static const FitCase fitCase = [] {
    FitCase c;
    c.trace = TprTrace();
    c.corrected = analysis::LinearBaseline(c.trace, kLineEndSamples)->corrected;
    const auto peaks = analysis::DetectPeaks(c.corrected);
    c.start = *analysis::GuessComponents(c.trace, c.corrected, *peaks, analysis::PeakShape::Gauss,
                                         analysis::FitOptions{});
    return c;
  }();
  return fitCase;
}

const analysis::Trace& Day() {
  static const analysis::Trace day = DayTrace();
  return day;
}

// The machine may be busy with other work: five repetitions, and their
// fastest beside the mean and median.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void BM_FourGaussFit(benchmark::State& state) {
  const FitCase& c = TprCase();
  if (c.start.size() != kComponents) {
    state.SkipWithError("the peaks were not found as four");
    return;
  }
  int iterations = 0;
  for (auto _ : state) {
    const auto fit = analysis::FitPeaks(c.trace, c.corrected, c.start);
    benchmark::DoNotOptimize(fit);
    if (!fit || !fit->converged) {
      state.SkipWithError("the fit did not converge");
      return;
    }
    iterations = fit->iterations;
  }
  state.counters["lm_iterations"] = iterations;
  state.counters["samples"] = static_cast<double>(c.trace.size());
  state.counters["goal_ms"] = kFitGoalMs;
}
BENCHMARK(BM_FourGaussFit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

void BM_BaselineOverADay(benchmark::State& state, analysis::BaselineKind kind) {
  analysis::BaselineMethod method;
  method.kind = kind;
  const analysis::Trace& day = Day();
  int rounds = 0;
  for (auto _ : state) {
    const auto result = analysis::ComputeBaseline(day, method);
    benchmark::DoNotOptimize(result);
    if (!result) {
      state.SkipWithError(result.reason().c_str());
      return;
    }
    rounds = result->iterations;
  }
  state.counters["rounds"] = rounds;
  state.counters["samples"] = static_cast<double>(day.size());
  state.counters["goal_ms"] = kBaselineGoalMs;
}
BENCHMARK_CAPTURE(BM_BaselineOverADay, als, analysis::BaselineKind::Als)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_BaselineOverADay, arpls, analysis::BaselineKind::ArPls)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

// --- Fityk beside us.

struct Figures {
  double centre = 0, height = 0, fwhm = 0, area = 0;
};

struct FitykRun {
  std::vector<Figures> peaks;
  double cpuSeconds = 0;  // all repeats
  int repeats = 0;
  bool converged = true;
};

bool FitykPresent() {
  return std::system("command -v cfityk >/dev/null 2>&1") == 0;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// The corrected signal against time, and a script that fits the four
// Gaussians from our starting values kFitykRepeats times over.
void WriteFitykInput(const FitCase& c, const std::filesystem::path& data,
                     const std::filesystem::path& script) {
  std::ofstream out(data);
  for (Eigen::Index i = 0; i < c.trace.size(); ++i)
    out << Number(c.trace.time[i]) << ' ' << Number(c.corrected[i]) << '\n';
  std::ofstream s(script);
  s << "set numeric_format = '%.12g'\n"
       "set default_sigma = one\n"
       "set fitting_method = levenberg_marquardt\n"
    << "@0 < '" << data.string() << "'\n";
  for (int r = 0; r < kFitykRepeats; ++r) {
    if (r > 0) s << "delete %*\n";
    for (const analysis::ComponentSetup& setup : c.start) {
      // Fityk's Gaussian takes the half width at half maximum.
      s << "F += Gaussian(height=~" << Number(setup.start[0]) << ", center=~"
        << Number(setup.start[1]) << ", hwhm=~" << Number(setup.start[2] / 2.0) << ")\n";
    }
    s << "fit\n";
  }
  s << "info peaks\n";
}

// What cfityk printed: each fit's "... evaluations, T s. of CPU time", and
// the last fit's peaks ("%_n Gaussian centre height area fwhm ...").
FitykRun ReadFitykOutput(const std::string& text) {
  FitykRun run;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t cpu = line.find(" s. of CPU time");
    if (line.rfind("levenberg_marquardt:", 0) == 0 && cpu != std::string::npos) {
      const std::size_t comma = line.rfind(',', cpu);
      run.cpuSeconds += std::atof(line.substr(comma + 1, cpu - comma - 1).c_str());
      ++run.repeats;
    }
    if (line.find("aximum number of") != std::string::npos) run.converged = false;
    if (line.rfind("%_", 0) == 0 && line.find("Gaussian") != std::string::npos) {
      std::istringstream fields(line);
      std::string name, type;
      Figures f;
      fields >> name >> type >> f.centre >> f.height >> f.area >> f.fwhm;
      run.peaks.push_back(f);
    }
  }
  return run;
}

std::optional<FitykRun> RunFityk(const FitCase& c) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kiv-analysis-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path data = dir / "tpr.dat", script = dir / "fit.fit";
  WriteFitykInput(c, data, script);
  const std::string command = "cfityk -I -n -q '" + script.string() + "' 2>&1";
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
  }
  std::filesystem::remove_all(dir);
  FitykRun run = ReadFitykOutput(output);
  if (run.repeats == 0 || run.peaks.size() != c.start.size()) {
    std::fprintf(stderr, "cfityk gave no fit:\n%s\n", output.c_str());
    return std::nullopt;
  }
  return run;
}

// Our fit's CPU time, s, as Fityk counts its own: the mean over as many fits.
double OurSeconds(const FitCase& c, analysis::PeakFit& fit) {
  const std::clock_t begin = std::clock();
  for (int r = 0; r < kFitykRepeats; ++r) fit = *analysis::FitPeaks(c.trace, c.corrected, c.start);
  return static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC / kFitykRepeats;
}

double Relative(double ours, double theirs) {
  return std::abs(ours - theirs) / std::max(std::abs(theirs), 1e-300);
}

void CompareWithFityk() {
  if (!FitykPresent()) {
    std::printf("\ncfityk is not installed: the comparison with Fityk is skipped.\n");
    return;
  }
  const FitCase& c = TprCase();
  if (c.start.size() != kComponents) return;
  const std::optional<FitykRun> fityk = RunFityk(c);
  if (!fityk) return;
  analysis::PeakFit fit;
  const double ours = OurSeconds(c, fit);
  const double theirs = fityk->cpuSeconds / fityk->repeats;
  std::printf("\nFour Gaussians on %ld samples, ours against Fityk's (converged: %s, %s)\n",
              static_cast<long>(c.trace.size()), fit.converged ? "yes" : "no",
              fityk->converged ? "yes" : "no");
  std::printf("%-4s %-7s %18s %18s %10s\n", "peak", "figure", "ours", "fityk", "rel diff");
  double worst = 0;
  for (std::size_t k = 0; k < fit.components.size(); ++k) {
    const analysis::ComponentResult& o = fit.components[k];
    const Figures& f = fityk->peaks[k];
    const std::array<std::pair<const char*, std::pair<double, double>>, 4> rows{
        {{"centre", {o.centre.value, f.centre}},
         {"height", {o.height.value, f.height}},
         {"fwhm", {o.fwhm.value, f.fwhm}},
         {"area", {o.area.value, f.area}}}};
    for (const auto& [name, values] : rows) {
      const double d = Relative(values.first, values.second);
      worst = std::max(worst, d);
      std::printf("%-4zu %-7s %18.9g %18.9g %10.2e\n", k + 1, name, values.first, values.second, d);
    }
  }
  const bool agree = worst <= kAgreement;
  const bool fast = ours <= kTimeShare * theirs;
  std::printf("largest difference %.2e (goal <= %.1e): %s\n", worst, kAgreement,
              agree ? "met" : "MISSED");
  std::printf(
      "CPU time per fit: ours %.2f ms (%d iterations), Fityk %.2f ms (as it reports it, %d "
      "fits): %.2f of Fityk's (goal <= %.2f): %s\n",
      ours * 1e3, fit.iterations, theirs * 1e3, fityk->repeats, ours / theirs, kTimeShare,
      fast ? "met" : "MISSED");
}

}  // namespace

// --no_fityk leaves the comparison out (for profiling the benchmarks alone).
int main(int argc, char** argv) {
  bool fityk = true;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--no_fityk")
      fityk = false;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (fityk) CompareWithFityk();
  return 0;
}
