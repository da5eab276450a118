#include "sdk/runtime/opengl_report.h"

#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/window3d.h"

namespace {

using tvc::utils::format;

constexpr int kHiddenWindowSize = 64;
constexpr int kKilobytesPerMegabyte = 1024;

std::string line(const char* label, const char* value) { return format("\n%s: %s", label, value ? value : "N.A."); }
std::string vendor_line(tvc::Renderer& gl) { return line("GL_VENDOR", gl.get_renderer_vendor()); }
std::string renderer_line(tvc::Renderer& gl) { return line("GL_RENDERER", gl.get_renderer_model()); }
std::string version_line(tvc::Renderer& gl) { return line("GL_VERSION", gl.get_api_version()); }

bool is_made_by(tvc::Renderer& gl, const char* vendor) {
  return tvc::utils::contains(tvc::utils::view(gl.get_renderer_vendor()), vendor);
}

std::string warp_line(tvc::Renderer& gl, const char* prefix) {
  if (!is_made_by(gl, "NVIDIA")) return {};
  int warp_size = 0, warps_per_sm = 0, sm_count = 0;
  gl.shader_thread_group_get_properties_nv(&warp_size, &warps_per_sm, &sm_count);
  return format("\n%sWARP size: %d - WARP/SM: %d - # of SMs: %d", prefix, warp_size, warps_per_sm, sm_count);
}

std::string memory_lines(int total_kb, int used_kb) {
  const int total = total_kb / kKilobytesPerMegabyte;
  const int available = total - used_kb / kKilobytesPerMegabyte;
  if (total <= 0) return {};
  return format("\nTotal memory size: %dMB", total) +
         (available > 0 ? format("\nAvailable memory size: %dMB", available) : "");
}

std::string quick_report(tvc::Renderer& gl) {
  std::string text = vendor_line(gl) + renderer_line(gl) + version_line(gl);
  if (is_made_by(gl, "NVIDIA")) {
    text += memory_lines(gl.get_gpu_memory_total_available_kb_nv(), gl.get_gpu_memory_usage_kb_nv());
  } else if (is_made_by(gl, "AMD") || is_made_by(gl, "ATI")) {
    text += memory_lines(gl.get_gpu_total_physical_memory_amd(), gl.get_gpu_memory_usage_kb_amd());
  }
  return text + warp_line(gl, "(NVIDIA) ");
}

std::string selected_lines(tvc::Renderer& gl) {
  std::string text;
  if (QZ.opengl_print_gl_vendor) text += vendor_line(gl);
  if (QZ.opengl_print_gl_renderer) text += renderer_line(gl);
  if (QZ.opengl_print_gl_version) text += version_line(gl);
  if (QZ.opengl_print_nvarchinfo) {
    const std::string warps = warp_line(gl, "");
    const char* vendor = gl.get_renderer_vendor();
    text += !warps.empty() ? warps
                           : format("\nNVIDIA architecture: not known, the GPU is not an NVIDIA one (GL_VENDOR: %s)",
                                    vendor ? vendor : "N.A.");
  }
  return text;
}

std::string extensions(tvc::Renderer& gl, tvc::RenderWindow* window) {
  const size_t count = gl.get_num_opengl_extensions(window);
  std::string text = format("\n# of OpenGL extensions: %zu", count);
  for (size_t i = 0; i < count; ++i) {
    if (const char* name = gl.get_opengl_extension(window, i)) text += format("\n  %s", name);
  }
  return text;
}

std::string limits(tvc::Renderer& gl) {
  const size_t count = gl.capability_get_num();
  std::string text = count > 0 ? "\nhardware limits" : "";
  for (size_t i = 0; i < count; ++i) {
    const char* name = gl.capability_get_name(i);
    if (!name) continue;
    int x = 0, y = 0, z = 0, w = 0;
    gl.capability_get_4i(name, &x, &y, &z, &w);
    text += format("\n  %s : %d %d %d %d", name, x, y, z, w);
  }
  return text;
}

bool print_report_of(void* display) {
  const auto window = tvc::x11::NativeWindow::create(display, {.width = kHiddenWindowSize,
                                                               .height = kHiddenWindowSize,
                                                               .visual = qz_choose_gl_visual(display, "Off"),
                                                               .hidden = true});
  if (!window) {
    qz_error("glinfo: unable to create a 3D window.");
    return false;
  }
  const tvc::RenderWindowData request{
      .gpu_index = static_cast<size_t>(QZ.gpu_index),
      .display = display,
      .window_handle = &window->id(),
      .width = kHiddenWindowSize,
      .height = kHiddenWindowSize,
      .gl_version_major = 4,
      .gl_version_minor = 6,
      .debug_context = true,
      .forward_compatible = true,
      .vsync = true,
      .depth_bits = QZ_RenderContext::kDepthBits,
  };
  QZ_RenderContext context;
  if (!context.open_context({}, request, 0)) return false;
  qz_println(qz_gl_build_report(*context.renderer, context.render_window).c_str());
  return context.close_context();
}

}  // namespace

std::string qz_gl_build_report(tvc::Renderer& renderer, tvc::RenderWindow* window) {
  std::string text = "[ OpenGL info ]";
  if (QZ.opengl_report_level == QZ_ReportLevel::kSelectedLines) return text + selected_lines(renderer);
  text += quick_report(renderer);
  if (QZ.opengl_report_level == QZ_ReportLevel::kFull) text += extensions(renderer, window) + limits(renderer);
  return text;
}

int qz_gl_print_report() {
  const tvc::x11::Connection display = qz_open_display("glinfo: ", true);
  if (display && print_report_of(display.get())) return 1;
  qz_error("OpenGL plugin not loaded.");
  return 0;
}
