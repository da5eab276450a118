#pragma once

/// A whole run of the scene at `scene_path`, as the demo `QZ.demo_code`. The scene's first window says what the
/// parameters leave open. Answers 0 when the scene cannot be loaded or fails to start.
int qz_tve_demo_run(const char* scene_path);
