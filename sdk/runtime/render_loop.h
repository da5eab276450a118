#pragma once

#include <cstdint>

class QZ_DemoRun;

/// Renders, times and counts the frames of an initialised demo until its `quit` is set: by the user, by a script or
/// by an end condition of the run. Keeps the statistics in `QZ` and the demo, fills `QZ.benchmark` when an end
/// condition is reached, and prints the quick statistics once. Answers 0 when `quit` was set beforehand.
int qz_demo_run_render_loop(QZ_DemoRun& demo);

/// The timed period of a benchmark, in milliseconds, as the run will count it: `--duration-ms` or the default, or a
/// preset's own; 0 when a limit of time or frames ends the benchmark instead, and for a run that is no benchmark.
std::int64_t qz_benchmark_timed_period_ms();
/// The limit of time that ends the run, in milliseconds from the start of its count; 0 for none.
std::int64_t qz_run_time_limit_ms();
/// Asks the engine's scripts to stop when that limit is reached, counted from `later_ms` from now, as a close of the
/// window does, or takes the time back when there is none: a frame or an INIT script that does not return would keep
/// the run from seeing it.
void qz_ask_scripts_to_stop_at_time_limit(std::int64_t later_ms = 0);
