#include "sdk/runtime/window3d.h"

#include <mutex>

#include "core/opengl/opengl.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "core/runtime/files.h"
#include "core/runtime/id.h"
#include "engine/core/app_engine.h"
#include "engine/host_api/desktop.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/registry.h"

namespace {

namespace x11 = tvc::x11;

int position(int offset, int screen_size, int size) { return offset > 0 ? offset : screen_size / 2 - size / 2; }

x11::WindowRequest describe_window(const QZ_Window3DCreateParams& request, void* display) {
  const x11::ScreenSize screen = x11::screen_size(display);
  qz_tracef("Display size: width=%d, height=%d", screen.width, screen.height);
  qz_tracef("Display size in mm: width=%d, height=%d", screen.width_mm, screen.height_mm);
  return {
      .x = request.fullscreen ? 0 : position(request.x_offset, screen.width, request.width),
      .y = request.fullscreen ? 0 : position(request.y_offset, screen.height, request.height),
      .width = request.width,
      .height = request.height,
      .visual = request.gl_version_major > 0 ? qz_choose_gl_visual(display, request.msaa) : 0,
      .fullscreen = request.fullscreen,
      .resizable = QZ.resize_3d_window_enabled && !request.fixed_size && !QZ.benchmark.enabled && !QZ.artifact_scanner,
      .title = tvc::utils::format("%s %d.%d.%d.%d", QZ.app_name.c_str(), QZ.app_version_major, QZ.app_version_minor,
                                  QZ.app_version_patch, QZ.app_version_build),
  };
}

std::mutex g_prepared_display_mutex;
std::unique_ptr<tvc::PreparedDisplay> g_prepared_display;  // under the mutex

std::unique_ptr<tvc::PreparedDisplay> take_prepared_display() {
  const std::scoped_lock lock(g_prepared_display_mutex);
  return std::move(g_prepared_display);
}

bool wants_vsync() { return !QZ.benchmark.enabled && QZ.vsync_set && QZ.vsync; }

void override_unless_negative(int& value, int parameter) {
  if (parameter >= 0) value = parameter;
}

}  // namespace

QZ_Window3D::QZ_Window3D() : id_(tvc::utils::gen_id()) {}

bool QZ_Window3D::create(const QZ_Window3DCreateParams& request) {
  params = request;
  display_ = qz_open_display("", request.gl_version_major > 0);
  if (!display_) return false;
  const x11::WindowRequest wanted = describe_window(request, display_.get());
  native_ = x11::NativeWindow::create(display_.get(), wanted);
  if (!native_) {
    qz_error("Unable to create the 3D window.");
    qz_error(x11::window_failure_text(wanted.width, wanted.height).c_str());
    return false;
  }

  width = client_width = request.width;
  height = client_height = request.height;
  msaa = request.msaa;
  gl_core_profile = request.gl_core_profile;
  fullscreen_active = request.fullscreen;
  if (fullscreen_active) qz_tracef("fullscreen mode enabled. Resolution: %dx%d", width, height);
  adopt_monitor_dpi();
  const x11::NativeWindow::Size size = native_->size();
  qz_tracef("X11 window resolution: %dx%d", size.width, size.height);
  return true;
}

void QZ_Window3D::adopt_monitor_dpi() {
  const float scale = x11::X11_GetMonitorDPI(display_.get()).value_or(x11::kStandardDpi) / x11::kStandardDpi;
  qz_tracef("X11 DPI scaling detected: %.0f%%", scale * 100);
  if (!QZ.enable_dpi_scaling) return;
  if (scale > 1) QZ.dpi_scaling = scale;
  if (QZ.dpi_scaling > 1) tve_utils_set_dpi_scale(QZ.dpi_scaling);
}

void QZ_Window3D::set_title_linux_x11(const char* title) {
  if (title) x11::set_title(display_.get(), native_->id(), title);
}

int QZ_Window3D::render_ctx_init_tvc() {
  if (renderer) return 1;
  if (QZ.opengl_core_profile_set) gl_core_profile = QZ.opengl_core_profile;
  override_unless_negative(gl_version_major, QZ.demo_opengl_version_major);
  override_unless_negative(gl_version_minor, QZ.demo_opengl_version_minor);
  override_unless_negative(vk_max_concurrent_frames, QZ.demo_vulkan_max_concurrent_frames);

  const tvc::RenderWindowData request{
      .gpu_index = params.gpu_index,
      .display = display_.get(),
      .window_handle = &native_->id(),
      .width = width,
      .height = height,
      .gl_version_major = gl_version_major,
      .gl_version_minor = gl_version_minor,
      .core_profile = gl_core_profile,
      .fullscreen = fullscreen_active,
      .vsync = wants_vsync(),
      .depth_bits = kDepthBits,
      .msaa = msaa,
  };
  return open_context(params.renderer_plugin_file, request, vk_max_concurrent_frames);
}

int QZ_Window3D::render_ctx_kill_tvc() { return close_context(); }

int QZ_Window3D::render_ctx_init_tve() {
  const auto names = [&](int list) {
    return params.vulkan_lists[list].empty() ? nullptr : params.vulkan_lists[list].c_str();
  };
  std::string options = params.renderer_options;
  if (QZ.vulkan_enable_validation_layer) options += " vulkan_enable_validation_layer";
  // Forward compatibility goes with the core profile only: drivers take it for a core request whatever profile is
  // asked for, and a scene's window that asks for the compatibility profile would get a core context.
  tve_window_id = TVE->core3d_create_window3d({
      .renderer_file = params.renderer_plugin_file.c_str(),
      .display = display_.get(),
      .native_window = const_cast<unsigned long*>(&native_->id()),
      .width = width,
      .height = height,
      .msaa = msaa.c_str(),
      .fullscreen = fullscreen_active,
      .gl_version_major = gl_version_major,
      .gl_version_minor = gl_version_minor,
      .flags = {.core_profile = gl_core_profile, .forward_compatible = gl_core_profile, .vsync = wants_vsync()},
      .gpu_index = params.gpu_index,
      .params = {.vulkan_instance_layers = names(0),
                 .vulkan_instance_extensions = names(1),
                 .vulkan_device_layers = names(2),
                 .vulkan_device_extensions = names(3),
                 .renderer_options = options.c_str(),
                 .vk_max_concurrent_frames = static_cast<unsigned>(vk_max_concurrent_frames)},
  });
  if (tve_window_id < 1) {
    qz_error("ERROR: unable to create the 3D window.");
    if (const std::string reason = TVE->core3d_window3d_failure(); !reason.empty()) {
      qz_errorfln("The window cannot be drawn: %s.", reason.c_str());
    }
    return 0;
  }

  renderer = TVE->core3d_get_renderer(tve_window_id);
  render_window = TVE->core3d_get_render_window(tve_window_id);
  gpu = TVE->core3d_get_renderer_gpu(tve_window_id);
  if (!renderer) {
    qz_error("ERROR: unable to create the 3D window.");
    render_ctx_kill_tve();
    return 0;
  }
  if (renderer->get_api_type() == tvc::API3D_OPENGL) {
    renderer->get_opengl_version(&gl_version_major, &gl_version_minor);
    qz_tracef("OpenGL %d.%d window (%dx%d - %s - antialiasing: %s) created OK.", gl_version_major, gl_version_minor,
              width, height, fullscreen_active ? "fullscreen" : "windowed", msaa.c_str());
    renderer->build_opengl_extensions_list(render_window);
  } else {
    qz_trace("Vulkan renderer initialized OK.");
    const char* name = gpu ? renderer->renderer_gpu_get_name(gpu) : nullptr;
    qz_tracef("Vulkan GPU %zu: %s", params.gpu_index, name ? name : "");
  }
  qz_name_what_the_renderer_lacks(*renderer, params.gpu_index, params.vulkan_lists, params.renderer_options);
  return 1;
}

int QZ_Window3D::render_ctx_kill_tve() {
  if (tve_window_id < 1) return 0;
  const tvc::ScopedLock lock(event_lock_);
  TVE->core3d_kill_window3d(tve_window_id);
  tve_window_id = 0;
  static_cast<QZ_RenderContext&>(*this) = {};
  return 1;
}

int QZ_Window3D::resize() {
  if (!renderer || !render_window) return 0;
  client_width = new_width;
  client_height = new_height;
  render_window->update_size(client_width, client_height);
  renderer->render_window_reset(gpu, render_window);
  renderer->wait_for_gpu(gpu);
  return 1;
}

QZ_Window3D* qz_window3d_create(const QZ_Window3DCreateParams& request) {
  auto window = std::make_unique<QZ_Window3D>();
  return window->create(request) ? QZ.windows.emplace_back(std::move(window)).get() : nullptr;
}

int qz_window3d_kill(QZ_Window3D* window) {
  return std::erase_if(QZ.windows, [&](const auto& listed) { return listed.get() == window; }) > 0;
}

void qz_prepare_display() {
  // A demo of another API would only wait for the driver of OpenGL to load. One that the list lacks is read as it runs.
  const QZ_DemoInfo* demo =
      QZ.demo_filename.empty() ? qz_demolist_get(QZ.demo_code.c_str()) : qz_demolist_get2(QZ.demo_filename.c_str());
  // Nor for one that will not run: a name that the list lacks, with no file that is there.
  if (!demo && (QZ.demo_filename.empty() || !tvc::utils::file_check(QZ.demo_filename))) return;
  if (demo && demo->renderer_type.starts_with("Vulkan")) return;
  auto prepared = std::make_unique<tvc::PreparedDisplay>(QZ.x11_display_name);
  const std::scoped_lock lock(g_prepared_display_mutex);
  g_prepared_display.swap(prepared);
}

void qz_drop_prepared_display() { take_prepared_display().reset(); }

x11::Connection qz_open_display(const char* message_prefix, bool opengl) {
  const std::string& name = QZ.x11_display_name;
  x11::Connection display;
  // A window of another API is not kept waiting for the driver of OpenGL.
  if (const auto prepared = opengl ? take_prepared_display() : nullptr; prepared && prepared->name() == name) {
    display = prepared->take();
  }
  if (!display) display = x11::open_display(name);
  if (name.empty()) {
    if (!display) qz_errorfln("%scannot open default display!", message_prefix);
  } else if (display) {
    qz_tracef("X11 display (%s) successfully opened", name.c_str());
  } else {
    qz_errorfln("%scannot open display %s", message_prefix, name.c_str());
  }
  return display;
}

unsigned long qz_choose_gl_visual(void* display, const std::string& msaa) {
  return tvc::choose_opengl_visual(display, {.depth_bits = QZ_RenderContext::kDepthBits, .msaa = msaa});
}
