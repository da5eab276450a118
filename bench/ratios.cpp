#include "bench/ratios.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {
namespace {

struct Ratio {
  const char* description;
  std::string measured;
  std::string baseline;
  double limit;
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
      medians[name.args.empty() ? name.function_name : name.function_name + "/" + name.args] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  std::map<std::string, double> medians;
};

}  // namespace

Target::Target(const char* description, const char* measured, const char* baseline, double limit) {
  ratios().push_back({description, measured, baseline, limit});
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
    if (!reporter.medians.contains(measured) || !reporter.medians.contains(baseline)) {
      std::printf("not measured: %s\n", description);
      status = 1;
      continue;
    }
    const double ratio = reporter.medians[measured] / reporter.medians[baseline];
    std::printf("%-6s %8.3f (target %g)  %s\n", ratio <= limit ? "met" : "MISSED", ratio, limit, description);
  }
  return status;
}
