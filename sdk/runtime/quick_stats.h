#pragma once

#include <string>

class QZ_DemoRun;

/// Prints the summary of the demo's run.
void qz_write_quick_stats(const QZ_DemoRun& demo);

/// A frame rate as the summary shows it, and so the score files: with six decimals once a benchmark's timed period
/// has ended; else rounded, but with two significant digits below 1, where a whole number would say 0 or 1.
std::string qz_fps_figure(double fps, bool with_decimals);
