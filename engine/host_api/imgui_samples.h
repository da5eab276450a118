#pragma once

// Ready-made UI windows, for learning and for finding faults.

/// Shows what Dear ImGui knows about its windows and their drawing.
void tve_imgui_show_metrics_window();
/// Shows how the identity of the item under the mouse is made up.
void tve_imgui_show_stack_tool_window();
/// Lists the UI calls that were refused, and why.
void tve_imgui_show_debug_log_window();
/// Shows Dear ImGui's metrics and its own demonstration.
void tve_imgui_frame_show_test_window();
/// Shows two windows of sample widgets, whose curves advance by `dt` seconds.
void tve_imgui_frame_demo(float dt);

/// Shows a window of sample plots, flat or in space. Given `open`, it has a close button that clears the flag.
int tve_imgui_implot_show_demo_window(bool* open);
int tve_imgui_implot3d_show_demo_window(bool* open);
