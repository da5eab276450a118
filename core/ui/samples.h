#pragma once

// Ready-made UI windows, for learning and for finding faults.

namespace tvc::imgui {

/// Shows what Dear ImGui knows about its windows and their drawing.
void show_metrics_window();
/// Shows how the identity of the item under the mouse is made up.
void show_stack_tool_window();
/// Lists the UI calls that were refused, and why.
void show_debug_log_window();
/// Shows Dear ImGui's metrics and its own demonstration.
void frame_show_test_window();
/// Shows two windows of sample widgets, whose curves advance by `dt` seconds.
void frame_demo(float dt);

/// Shows a window of sample plots, flat or in space. Given `open`, it has a close button that clears the flag.
int implot_show_demo_window(bool* open);
int implot3d_show_demo_window(bool* open);

}  // namespace tvc::imgui
