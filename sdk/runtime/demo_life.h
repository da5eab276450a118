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

/// A whole run of a built-in demo, from its window to its score files. Answers 0 when it failed to start.
int qz_tvc_demo_run(const char* code);
