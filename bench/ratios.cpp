#include "bench/ratios.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

struct Ratio {
  const char* description;
  std::string measured;
  std::string baseline;         ///< empty where `measured` names a ratio of its own
  std::optional<double> limit;  ///< none for a yardstick
};

std::vector<Ratio>& ratios() {
  static std::vector<Ratio> all;
  return all;
}

/// Keeps the median seconds per iteration of each benchmark.
class MedianReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) std::printf("%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
      if (run.aggregate_name != "median") continue;
      const auto& name = run.run_name;
      const std::string reported = name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
      medians[reported] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // The median over repetitions of each repetition's median, for benchmarks that time two sides in turn.
      for (const auto& [counter, value] : run.counters) medians[reported + ":" + counter] = value;
    }
  }

  std::map<std::string, double> medians;
};

}  // namespace

Target::Target(const char* description, const char* measured, const char* baseline, double limit) {
  ratios().push_back({description, measured, baseline, limit});
}

InTurnTarget::InTurnTarget(const char* description, const char* in_turn, double limit) {
  ratios().push_back({description, std::string(in_turn) + ":ratio", {}, limit});
}

InTurnYardstick::InTurnYardstick(const char* description, const char* in_turn) {
  ratios().push_back({description, std::string(in_turn) + ":ratio", {}, std::nullopt});
}

void in_turn(benchmark::State& state, const std::function<void()>& measured, const std::function<void()>& baseline,
             const std::function<void()>& between) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> measured_seconds, baseline_seconds, ratios;
  for (auto _ : state) {
    if (between) between();
    measured_seconds.push_back(seconds(measured));
    baseline_seconds.push_back(seconds(baseline));
    ratios.push_back(measured_seconds.back() / baseline_seconds.back());
  }
  if (measured_seconds.empty()) return;  // skipped with an error
  const auto median = [](std::vector<double>& values) {
    std::ranges::nth_element(values, values.begin() + values.size() / 2);
    return values[values.size() / 2];
  };
  state.counters["measured"] = median(measured_seconds);
  state.counters["baseline"] = median(baseline_seconds);
  state.counters["ratio"] = median(ratios);
}

}  // namespace bench

// A missed target is reported, not failed: a busy machine misses targets too. Not measuring at all is a failure.
int main(int argc, char** argv) {
  char repetitions[] = "--benchmark_repetitions=7";
  char in_turn[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments{argv[0], repetitions, in_turn};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  int status = 0;
  for (const auto& [description, measured, baseline, limit] : bench::ratios()) {
    // Without a baseline, `measured` names a ratio of its own.
    const bool of_its_own = baseline.empty();
    if (!reporter.medians.contains(measured) || (!of_its_own && !reporter.medians.contains(baseline))) {
      std::printf("not measured: %s\n", description);
      status = 1;
      continue;
    }
    const double ratio = reporter.medians[measured] / (of_its_own ? 1 : reporter.medians[baseline]);
    if (!limit) {
      std::printf("%-6s %8.3f (yardstick)  %s\n", "", ratio, description);
      continue;
    }
    std::printf("%-6s %8.3f (target %g)  %s\n", ratio <= *limit ? "met" : "MISSED", ratio, *limit, description);
  }
  return status;
}
