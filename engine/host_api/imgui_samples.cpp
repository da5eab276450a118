#include "engine/host_api/imgui_samples.h"

#include "core/ui/samples.h"

namespace ui = tvc::imgui;

void tve_imgui_show_metrics_window() { ui::show_metrics_window(); }
void tve_imgui_show_stack_tool_window() { ui::show_stack_tool_window(); }
void tve_imgui_show_debug_log_window() { ui::show_debug_log_window(); }
void tve_imgui_frame_show_test_window() { ui::frame_show_test_window(); }
void tve_imgui_frame_demo(float dt) { ui::frame_demo(dt); }
int tve_imgui_implot_show_demo_window(bool* open) { return ui::implot_show_demo_window(open); }
int tve_imgui_implot3d_show_demo_window(bool* open) { return ui::implot3d_show_demo_window(open); }
