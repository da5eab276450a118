#pragma once

#include <cstddef>
#include <cstdint>

namespace tvc {
class Plugin;
}

// The GPU monitor's overlay, for OpenGL windows. Its rectangle counts from the bottom left of its viewport.
// Text in the window system's font does not show, since no renderer on Linux has such a font.
// tve_gpu_monitor_init() loads the monitor; the others return 0 until then.

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_gpumon_get_plugin();

/// Prepares the overlay; 0 when no GPU has live sensors. A `source` of 1 or 2 also asks for another monitoring
/// program's readings, which Linux does not have.
int tve_gpu_monitor_init(int window, int source);

/// Frees it.
int tve_gpu_monitor_cleanup(int window);

/// Counts the GPUs.
int tve_gpu_monitor_get_num_gpus(uint64_t* count);

/// Reads all sensors anew.
int tve_gpu_monitor_update_dynamic_data();

/// Sets the viewport: after the start, and whenever the window changes its size.
int tve_gpu_monitor_set_viewport(int window, int x, int y, int width, int height);

/// Writes a line for each GPU in the window system's font. 0 without a font.
int tve_gpu_monitor_draw_gpu_info_simplified(int window, int font, int x, int y, int line_step);

/// Draws the panel with a usage bar for each GPU.
int tve_gpu_monitor_draw_gpu_data_v1(int window, int x, int y, int width, int height);

/// The same with each GPU's temperature and usage in the window system's font.
int tve_gpu_monitor_draw_gpu_data_v2(int window, int x, int y, int width, int height, int font);

/// The same in a bitmap font, drawn with that program and camera. Without the font or the program there is no text.
int tve_gpu_monitor_draw_gpu_data_v3(int window, int x, int y, int width, int height, int font, int program, int camera,
                                     float scale, int text_x, int text_y, int line_step);

/// The same through the FreeTypeGL plug-in. Without that nothing is drawn.
int tve_gpu_monitor_draw_gpu_data_v4(int window, int x, int y, int width, int height, int font, int program, int camera,
                                     float scale, int text_x, int text_y, int line_step);

/// Sets the colour of a GPU's text.
int tve_gpu_monitor_set_gpu_data_color(int window, size_t gpu, float r, float g, float b, float a);

/// Sets the colour by which the panel multiplies what lies behind it: all over, or at one of its four corners.
int tve_gpu_monitor_set_bkg_quad_color(int window, float r, float g, float b, float a);
int tve_gpu_monitor_set_bkg_quad_vertex_color(int window, size_t vertex, float r, float g, float b, float a);

/// The driver's own setting for vertical sync, which cannot be reached on Linux.
int tve_gpu_monitor_driver_settings_get_vsync_status(int window, int* status);
int tve_gpu_monitor_driver_settings_set_vsync_status(int window, int status);
