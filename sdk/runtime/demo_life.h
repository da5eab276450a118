#pragma once

class QZ_DemoRun;
struct QZ_DemoCreateParams;
class QZ_Window3D;

// The life of a demo object, as the main thread sees it.

/// A demo for the request, which `QZ.demos` owns; null, and a line that says why, when there is none. This applies
/// the parameters of its registry entry, and loads the scene of a scripted demo.
QZ_DemoRun* qz_demo_create(const QZ_DemoCreateParams& request);
int qz_demo_kill(QZ_DemoRun* demo);

/// Initialises, renders and terminates the demo on a render thread, and meanwhile handles the window's events.
/// Answers 0 when the demo could not be initialised.
int qz_demo_run_in_window(QZ_DemoRun& demo, QZ_Window3D& window);

/// How long the render thread has, from a stop signal, to leave the demo's start or its frame for the demo's end: a
/// thread that the driver holds, as one that waits for a thread that the driver could not start under a limit of
/// threads, never comes back. Past it the run ends at once (qz_end_past_a_stuck_render_thread). Longer than a
/// script has, which is interrupted a second after the stop and given up half a second later, and than a compile
/// waits for a judge.
inline constexpr int kTimeToLeaveTheDriverMs = 10'000;

/// Ends the process with status 1 and a line that says why, once the rows of a finished run are written: for a render
/// thread that has not come back in kTimeToLeaveTheDriverMs, which is left where it is. From the main thread.
[[noreturn]] void qz_end_past_a_stuck_render_thread();

/// A whole run of a built-in demo, from its window to its score files. Answers 0 when it failed to start.
int qz_tvc_demo_run(const char* code);
