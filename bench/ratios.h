#pragma once

// Speed is judged by ratios between benchmarks of one run, never by absolute times. A benchmark program
// registers its benchmarks with Google Benchmark as usual and its targets with `Target`; the main function
// that comes with this header runs them in turn several times and prints each ratio beside its target, or beside
// the word "yardstick" for a ratio that has none.

#include <functional>

#include <benchmark/benchmark.h>

namespace bench {

/// Declares, at namespace scope, that the median time of the benchmark `measured` should be at most `limit`
/// times that of `baseline`. The names are as reported, arguments included ("build_sphere/256").
struct Target {
  Target(const char* description, const char* measured, const char* baseline, double limit);
};

/// Runs `measured` and then `baseline` once in each iteration. Keeps the median seconds of each as the benchmark's
/// counters "measured" and "baseline", and the median of the pairs' ratios as "ratio". Where the machine's speed
/// drifts from one moment to the next, as a software driver's page faults make it do and as whole repetitions that
/// run at half speed show, two things timed side by side compare far more steadily than two benchmarks timed apart.
/// `between`, where given, runs untimed before each pair: what the program does between two turns of the work timed.
void in_turn(benchmark::State& state, const std::function<void()>& measured, const std::function<void()>& baseline,
             const std::function<void()>& between = {});

/// Declares, at namespace scope, that the median over repetitions of the "ratio" of the benchmark `in_turn`, which
/// times its two sides with in_turn(), should be at most `limit`.
struct InTurnTarget {
  InTurnTarget(const char* description, const char* in_turn, double limit);
};

/// Declares, at namespace scope, a ratio that is printed without a target: a yardstick that tells how much of
/// another ratio is not the project's to take, such as the part of a script's cost that is the interpreter's own.
struct InTurnYardstick {
  InTurnYardstick(const char* description, const char* in_turn);
};

}  // namespace bench
