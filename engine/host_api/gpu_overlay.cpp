#include "engine/host_api/gpu_overlay.h"

#include "core/drawables/font.h"
#include "core/interfaces/freetype_gl.h"
#include "core/render/gpu_program.h"
#include "core/scene/camera.h"
#include "engine/host_api/freetype_gl.h"
#include "engine/host_api/gpu_monitor_lookup.h"

using namespace tve;
using tvc::GpuMonitor;

tvc::Plugin* tve_gpumon_get_plugin() { return LoadingMonitor::plugin(); }

int tve_gpu_monitor_init(int window, int source) {
  constexpr uint64_t kMahm = 0x4D41484D, kEphm = 0x4550484D;
  return LoadingMonitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    if (source > 0) monitor.rt_init(source == 1 ? kMahm : source == 2 ? kEphm : 0);
    return monitor.graph2d_init(found.get_renderer());
  });
}

int tve_gpu_monitor_cleanup(int window) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    monitor.rt_disconnect();
    return monitor.graph2d_cleanup(found.get_renderer());
  });
}

int tve_gpu_monitor_get_num_gpus(uint64_t* count) { return count && Monitor::ask(count, &GpuMonitor::get_num_gpus); }

int tve_gpu_monitor_update_dynamic_data() { return refresh_monitor(&GpuMonitor::update_dynamic_data); }

int tve_gpu_monitor_set_viewport(int, int x, int y, int width, int height) {
  return Monitor::call(&GpuMonitor::set_viewport, x, y, width, height);
}

int tve_gpu_monitor_draw_gpu_info_simplified(int window, int font, int x, int y, int line_step) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    tvc::Font* text_font = find<tvc::Font>(found, font);
    return text_font && monitor.draw_gpu_info_simplified(found.get_renderer(), found.get_render_window(), text_font, x,
                                                         y, line_step);
  });
}

int tve_gpu_monitor_draw_gpu_data_v1(int window, int x, int y, int width, int height) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    return monitor.draw_gpu_data_v1(found.get_renderer(), x, y, width, height, true);
  });
}

int tve_gpu_monitor_draw_gpu_data_v2(int window, int x, int y, int width, int height, int font) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    return monitor.draw_gpu_data_v2(found.get_renderer(), x, y, width, height, found.get_render_window(),
                                    find<tvc::Font>(found, font));
  });
}

int tve_gpu_monitor_draw_gpu_data_v3(int window, int x, int y, int width, int height, int font, int program, int camera,
                                     float scale, int text_x, int text_y, int line_step) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    return monitor.draw_gpu_data_v3(found.get_renderer(), x, y, width, height, find<tvc::Font>(found, font),
                                    find<tvc::GpuProgram>(found, program), find<tvc::Camera>(found, camera), scale,
                                    text_x, text_y, line_step);
  });
}

int tve_gpu_monitor_draw_gpu_data_v4(int window, int x, int y, int width, int height, int font, int program, int camera,
                                     float scale, int text_x, int text_y, int line_step) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor, Window3D& found) {
    auto* text_plugin = static_cast<tvc::FreeTypeGLPluginInterface*>(tve_ftgl_get_plugin());
    return text_plugin && monitor.draw_gpu_data_v4(found.get_renderer(), x, y, width, height, text_plugin,
                                                   find<tvc::Font>(found, font), find<tvc::GpuProgram>(found, program),
                                                   find<tvc::Camera>(found, camera), scale, text_x, text_y, line_step);
  });
}

int tve_gpu_monitor_set_gpu_data_color(int window, size_t gpu, float r, float g, float b, float a) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor) { return monitor.set_gpu_data_color(gpu, r, g, b, a); });
}

int tve_gpu_monitor_set_bkg_quad_color(int window, float r, float g, float b, float a) {
  return Monitor::with_window(window, [&](GpuMonitor& monitor) { monitor.draw_set_bkg_quad_color(r, g, b, a); });
}

int tve_gpu_monitor_set_bkg_quad_vertex_color(int window, size_t vertex, float r, float g, float b, float a) {
  return Monitor::with_window(window,
                              [&](GpuMonitor& monitor) { monitor.draw_set_bkg_quad_vertex_color(vertex, r, g, b, a); });
}

int tve_gpu_monitor_driver_settings_get_vsync_status(int, int* status) {
  return Monitor::call(&GpuMonitor::driver_settings_get_vsync_status, status);
}

int tve_gpu_monitor_driver_settings_set_vsync_status(int, int status) {
  return Monitor::call(&GpuMonitor::driver_settings_set_vsync_status, status);
}
