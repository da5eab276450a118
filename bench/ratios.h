#pragma once

// Speed is judged by ratios between benchmarks of one run, never by absolute times. A benchmark program
// registers its benchmarks with Google Benchmark as usual and its targets with `Target`; the main function
// that comes with this header runs them in turn several times and prints each ratio beside its target.

#include <benchmark/benchmark.h>

namespace bench {

/// Declares, at namespace scope, that the median time of the benchmark `measured` should be at most `limit`
/// times that of `baseline`. The names are as reported, arguments included ("build_sphere/256").
struct Target {
  Target(const char* description, const char* measured, const char* baseline, double limit);
};

}  // namespace bench
