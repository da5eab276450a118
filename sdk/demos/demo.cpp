#include "sdk/demos/demo.h"

#include <optional>
#include <utility>

#include "core/opengl/opengl.h"
#include "core/render/renderer.h"
#include "core/runtime/system.h"
#include "core/ui/frame.h"
#include "core/ui/input.h"
#include "engine/core/app_engine.h"
#include "engine/host_api/app.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/presets.h"
#include "sdk/runtime/window3d.h"

using tvc::utils::contains;

QZ_Demo::QZ_Demo() = default;
QZ_Demo::~QZ_Demo() = default;

tvc::Renderer* QZ_Demo::getR() const { return window ? window->renderer : nullptr; }
tvc::RenderWindow* QZ_Demo::getrw() const { return window ? window->render_window : nullptr; }
tvc::RendererGpu* QZ_Demo::getrgpu() const { return window ? window->gpu : nullptr; }

int QZ_Demo::glmajor() const { return window ? window->gl_version_major : 0; }
int QZ_Demo::glminor() const { return window ? window->gl_version_minor : 0; }

bool QZ_Demo::is_gl_version_supported(int major, int minor) const {
  return std::pair(glmajor(), glminor()) >= std::pair(major, minor);
}

const tvc::GpuRenderTarget* QZ_Demo::scene_target() const {
  return offscreen.target() ? offscreen.target() : scanner.target();
}

bool QZ_Demo::init() {
  if (!window || !init_render_context()) return false;
  describe_renderer();
  if (isgl() && !accept_opengl_version()) return false;

  take_window_size();
  fullscreen = window->fullscreen_active;
  msaa = window->msaa;
  renderer->render_window_vsync(render_window, vsync);
  keyboard.clear_key_buffer();

  resources.init_common_resources();
  hud.osi_init_resources();
  if (!logo.logo_init()) return false;
  if (Offscreen::offscreen_is_enabled()) offscreen.offscreen_init();
  if (QZ.artifact_scanner) scanner.artifact_scanner_init();
  VariableLoad::vgl_init();
  if (QZ.benchmark.preset_mode) normalize_preset(QZ);
  // A texture is made on the first unit and stays bound there, where the demo's first draws would find the logo's or
  // the display's. A scene starts as in tarvon, with nothing of ours bound: a driver may take the texture into what
  // it compiles for a stage that reads none of it (Mesa's software driver has crashed building a vertex stage that
  // indexes a sampler array, for a mipmapped texture filtered between its levels).
  if (isgl()) renderer->texture_bind(nullptr, 0);

  const bool started = demo_init();
  renderer->wait_for_gpu(renderer_gpu);
  return started;
}

bool QZ_Demo::init_render_context() {
  window->gl_core_profile = create_params.core_profile;
  window->gl_version_major = create_params.gl_version_major;
  window->gl_version_minor = create_params.gl_version_minor;
  window->vk_max_concurrent_frames = create_params.vk_max_concurrent_frames;
  if (!(istve() ? window->render_ctx_init_tve() : window->render_ctx_init_tvc())) return false;
  renderer = getR();
  render_window = getrw();
  renderer_gpu = getrgpu();
  return true;
}

void QZ_Demo::describe_renderer() {
  renderer_type = renderer->get_api_type();
  if (isgl()) renderer_name = "OpenGL";
  if (isvk()) renderer_name = "Vulkan";
  renderer_vendor = tvc::utils::view(renderer->get_renderer_vendor());
  // Vulkan names only a few makers; the others are named from the device's vendor id, as the reports name them.
  if (renderer_vendor.empty() && renderer_gpu) {
    if (const unsigned id = renderer->renderer_gpu_get_vendor_id(renderer_gpu)) {
      renderer_vendor = tvc::utils::get_vendor_name(static_cast<int>(id));
    }
  }
  renderer_model = tvc::utils::view(renderer->get_renderer_model());
  api_name = renderer->get_api_name();
  api_version = tvc::utils::view(renderer->get_api_version());
  vendor_nvidia = contains(renderer_vendor, "NVIDIA");
  vendor_amd = !vendor_nvidia && (contains(renderer_vendor, "AMD") || contains(renderer_vendor, "ATI"));
}

bool QZ_Demo::accept_opengl_version() {
  int major = 0, minor = 0;
  renderer->get_opengl_version(&major, &minor);
  qz_tracef("GL_RENDERER: %s", renderer_model.c_str());
  qz_tracef("GL_VENDOR: %s", renderer_vendor.c_str());
  qz_tracef("GL_VERSION: %s", api_version.c_str());
  qz_tracef("GL_SHADING_LANGUAGE_VERSION: %s", renderer->get_shading_language_version());
  qz_tracef("OpenGL version detected: %d.%d", major, minor);
  qz_tracef("OpenGL extensions: %lu", renderer->get_num_opengl_extensions(render_window));

  if (!renderer->is_opengl_version_supported(create_params.gl_version_major, create_params.gl_version_minor)) {
    // These lines end the run: the monitor's come before them.
    gpumon_allow_printing(false);
    qz_errorfln("[%s] - OpenGL %d.%d required but not supported by your system (GL_VERSION: %d.%d).",
                QZ.demo_code.c_str(), create_params.gl_version_major, create_params.gl_version_minor, major, minor);
    qz_errorfln("Starting [%s] graphics test failed.", QZ.demo_code.c_str());
    return false;
  }
  window->gl_version_major = major;
  window->gl_version_minor = minor;
  glsl_level = glsl_level_of(major, minor);
  return true;
}

void QZ_Demo::take_window_size() {
  width = window->client_width;
  height = window->client_height;
  viewport.set(0, 0, width, height);
}

bool QZ_Demo::terminate() {
  if (!window) return false;
  if (renderer) renderer->wait_for_gpu(renderer_gpu);
  demo_terminate();
  logo.logo_kill();
  resources.free_common_resources();
  hud.osi_free_resources();
  scanner.artifact_scanner_kill();
  offscreen.offscreen_kill();
  renderer = nullptr;
  render_window = nullptr;
  renderer_gpu = nullptr;
  return istve() ? window->render_ctx_kill_tve() : window->render_ctx_kill_tvc();
}

bool QZ_Demo::resize() {
  if (!window || !window->resized.exchange(false)) return false;
  if (istve()) {
    const int new_width = window->new_width, new_height = window->new_height;
    if (!TVE->core3d_update_window_size(window->tve_window_id, new_width, new_height)) return true;
    window->client_width = new_width;
    window->client_height = new_height;
  } else {
    if (!window->resize()) return true;
    if (QZ.artifact_scanner && frames > 0) {
      QZ.artifact_scanner = false;
      qz_trace("resizing detected *** artifact scanner stopped ***");
    }
  }
  take_window_size();
  resources.resize_common_resources();
  demo_resize();
  return true;
}

bool QZ_Demo::is_initialization_done() {
  if (init_done) return true;
  if (benchmark_id == 0) {
    init_done = true;
  } else if (istve()) {
    char status[128] = {};
    tve_app_get_data_str("qz_scene_status", status, sizeof status - 1);
    scene_status_missing = tvc::utils::is_empty(status);
    init_done = scene_status_missing || contains(status, "initialization_done");
  }
  return init_done;
}

void QZ_Demo::render(double dt) {
  render_frame(dt);
  display_framebuffer();
}

bool QZ_Demo::render_frame(double dt) {
  variable_load.variable_graphics_load_run();
  if (Offscreen::offscreen_is_enabled()) {
    render_frame_offscreen(dt);
  } else if (scanner.artifact_scanner_is_enabled()) {
    render_frame_artifact_scanning(dt);
  } else {
    render_frame_to_window(dt);
  }
  mouse_wheel = 0;
  return true;
}

int QZ_Demo::display_framebuffer() {
  return renderer ? renderer->render_window_display_framebuffer(renderer_gpu, render_window) : 0;
}

void QZ_Demo::render_frame_to_window(double dt) {
  if (isvk()) {
    renderer->render_frame_begin(renderer_gpu, render_window);
    if (istve()) {
      TVE->core3d_enable_preframe_scripts(window->tve_window_id, false);
      demo_render_preframe(dt);
    }
    if (istve()) {
      // The scene's FRAME script begins the pass with the clear values it has set, as it does in the engine's own
      // window; the heads-up display is drawn in that pass, or in one of its own when the script began none.
      renderer->vk_frame_command_buffer_begin(renderer_gpu, true, false, false);
    } else {
      const tvc::vec4& color = QZ.demo_params.clear_color;
      renderer->clear_color_depth_stencil_buffers(color.x, color.y, color.z, 1, 1, 0);
      renderer->vk_frame_command_buffer_begin(renderer_gpu, true, true, false);
    }
  }
  demo_render_frame(dt);
  if (isvk() && istve()) renderer->vk_frame_command_buffer_begin(renderer_gpu, false, true, false);
  osi_render();
  if (isvk()) {
    renderer->vk_frame_command_buffer_end(renderer_gpu, true, true, false);
    renderer->render_frame_end(renderer_gpu, render_window);
  }
}

void QZ_Demo::render_frame_offscreen(double dt) {
  renderer->render_frame_begin(renderer_gpu, render_window);
  if (offscreen.offscreen_begin()) {
    demo_render_frame(dt);
    draw_scene_ui();
    offscreen.offscreen_end();
  }
  renderer->clear_color_depth_stencil_buffers(0, 0, 0, 0, 1, 0);
  if (isvk()) {
    renderer->vk_frame_command_buffer_begin(renderer_gpu, true, true, false);
    offscreen.offscreen_render_vk();
    renderer->vk_frame_command_buffer_end(renderer_gpu, true, true, false);
  }
  renderer->render_frame_end(renderer_gpu, render_window);
}

void QZ_Demo::render_frame_artifact_scanning(double dt) {
  renderer->render_frame_begin(renderer_gpu, render_window);
  scanner.artifact_scanner_begin();
  demo_render_frame(dt);
  scanner.artifact_scanner_end();
  scanner.artifact_scanner_run();

  const tvc::vec4& color = QZ.demo_params.clear_color;
  renderer->clear_color_depth_stencil_buffers(color.x, color.y, color.z, 1, 1, 0);
  if (isvk()) renderer->vk_frame_command_buffer_begin(renderer_gpu, true, true, false);
  scanner.artifact_scanner_render();
  osi_render();
  if (isvk()) renderer->vk_frame_command_buffer_end(renderer_gpu, true, true, false);
  renderer->render_frame_end(renderer_gpu, render_window);
}

void QZ_Demo::osi_render() {
  // A scripted demo may set its state once, in its INIT script, and must find it again in the next frame. The
  // built-in demos set theirs in every frame, and ask the driver nothing.
  std::optional<tvc::KeptOpenGLState> kept;
  if (isgl() && istve()) kept.emplace(renderer);
  // The display is part of a preset's load, so it cannot be hidden there. Its windows join the scene's UI frame, in
  // which they lie behind the scene's own; without them that frame is drawn alone.
  if (hud.osi_enabled && (QZ.render_osi || is_preset_in_force()) && is_initialization_done()) {
    hud.osi_render_imgui();
  } else {
    draw_scene_ui();
  }
  if (hud.osi_enabled) logo.logo_draw();
}

void QZ_Demo::draw_scene_ui() {
  if (istve() && tvc::imgui::is_initialized()) tvc::imgui::frame_render(renderer);
}

void QZ_Demo::imgui_add_input_char(unsigned codepoint) {
  if (hud.is_running()) tvc::imgui::add_input_char(codepoint);
}

void QZ_Demo::imgui_update_keyboard(unsigned key, int down) {
  if (hud.is_running()) tvc::imgui::set_key(tvc::Keyboard::convert_vk_to_kc(key), down);
}
