#pragma once

class QZ_DemoRun;

/// Renders, times and counts the frames of an initialised demo until its `quit` is set: by the user, by a script or
/// by an end condition of the run. Keeps the statistics in `QZ` and the demo, fills `QZ.benchmark` when an end
/// condition is reached, and prints the quick statistics once. Answers 0 when `quit` was set beforehand.
int qz_demo_run_render_loop(QZ_DemoRun& demo);
