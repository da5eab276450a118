// AppEngine: windows, frames, signals and input.

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/render/renderer.h"
#include "engine/core/app_engine.h"
#include "engine/core/app_engine_support.h"
#include "engine/core/event_queues.h"
#include "engine/core/frame_loop.h"
#include "engine/core/input_state.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_commands.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

constexpr int kNumHostJoysticks = 2;

constexpr bool is_host_joystick(int joystick) { return joystick >= 0 && joystick < kNumHostJoysticks; }

int id_of(const Window3D* window) { return window ? window->getid() : 0; }

SceneNodeWindow* window_node(size_t index) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  return scene ? scene->at<SceneNodeWindow>(index) : nullptr;
}

const Window3D* connected_window(size_t index) {
  const SceneNodeWindow* node = window_node(index);
  return node ? node->get_win3d() : nullptr;
}

}  // namespace

// --- Creating windows

int AppEngine::core3d_create_window3d(const Window3DDesc& desc, int shared_id) {
  Kernel* kernel = Kernel::get();
  return id_of(kernel->core3d_create_window3d(desc, shared_id >= 0 ? kernel->core3d_get_window3d(shared_id) : nullptr));
}

std::string AppEngine::core3d_window3d_failure() const { return Window3D::last_failure(); }

int AppEngine::core3d_create_window3d_v5(const char* renderer_file, void* display, void* window, bool worker,
                                         int shared_id, int width, int height, int color_bits, int depth_bits,
                                         const char* msaa, bool fullscreen, int gl_major, int gl_minor,
                                         bool core_profile, bool debug, bool forward_compatible, bool no_error,
                                         bool robust, bool release_none, bool software_renderer, bool vsync,
                                         unsigned long gpu_index, const create_window3d_params* params) {
  const Window3DDesc desc{
      .renderer_file = renderer_file,
      .display = display,
      .native_window = window,
      .worker = worker,
      .width = width,
      .height = height,
      .color_bits = color_bits,
      .depth_bits = depth_bits,
      .msaa = msaa,
      .fullscreen = fullscreen,
      .gl_version_major = gl_major,
      .gl_version_minor = gl_minor,
      .flags = {core_profile, debug, forward_compatible, no_error, robust, release_none, software_renderer, vsync},
      .gpu_index = gpu_index,
      .params = params ? *params : create_window3d_params(),
  };
  return core3d_create_window3d(desc, shared_id);
}

int AppEngine::core3d_create_window3d_v4(const char* renderer_file, void* display, void* window, bool worker,
                                         int shared_id, int width, int height, int color_bits, int depth_bits,
                                         const char* msaa, int gl_major, int gl_minor, bool core_profile, bool debug,
                                         bool forward_compatible, bool no_error, bool robust, bool release_none,
                                         bool software_renderer, bool vsync, unsigned long gpu_index,
                                         const create_window3d_params* params) {
  return core3d_create_window3d_v5(renderer_file, display, window, worker, shared_id, width, height, color_bits,
                                   depth_bits, msaa, false, gl_major, gl_minor, core_profile, debug, forward_compatible,
                                   no_error, robust, release_none, software_renderer, vsync, gpu_index, params);
}

int AppEngine::core3d_create_window3d_v3(const char* renderer_file, void* display, void* window, bool worker,
                                         int shared_id, int width, int height, int color_bits, int depth_bits,
                                         const char* msaa, int gl_major, int gl_minor, bool core_profile, bool debug,
                                         bool forward_compatible, bool software_renderer, bool vsync,
                                         unsigned long gpu_index, const create_window3d_params* params) {
  return core3d_create_window3d_v4(renderer_file, display, window, worker, shared_id, width, height, color_bits,
                                   depth_bits, msaa, gl_major, gl_minor, core_profile, debug, forward_compatible, false,
                                   false, false, software_renderer, vsync, gpu_index, params);
}

int AppEngine::core3d_create_window3d_v2(const char*, void* display, void* window, bool worker, int shared_id,
                                         int width, int height, int color_bits, int depth_bits, const char* msaa,
                                         int gl_major, int gl_minor, bool core_profile, bool debug,
                                         bool software_renderer, bool, unsigned long, const create_window3d_params*) {
  return core3d_create_window3d_v3(nullptr, display, window, worker, shared_id, width, height, color_bits, depth_bits,
                                   msaa, gl_major, gl_minor, core_profile, debug, false, software_renderer, false, 0,
                                   nullptr);
}

int AppEngine::core3d_create_window3d(void* display, void* window, bool worker, int shared_id, int width, int height,
                                      int color_bits, int depth_bits, const char* msaa, int gl_major, int gl_minor,
                                      bool core_profile, bool debug, bool software_renderer) {
  return core3d_create_window3d_v2(nullptr, display, window, worker, shared_id, width, height, color_bits, depth_bits,
                                   msaa, gl_major, gl_minor, core_profile, debug, software_renderer, false, 0, nullptr);
}

int AppEngine::core3d_create_worker_window3d(int id) { return id_of(Kernel::get()->core3d_create_worker_window3d(id)); }

void AppEngine::core3d_set_renderer_options(const char* options) {
  if (options) Kernel::get()->renderer_options = options;
}

// --- Windows

int AppEngine::core3d_kill_window3d(int id) {
  return with_core([&](Core3D& core) { return core.kill_window3d(id); });
}

int AppEngine::core3d_get_window3d_from_handle(void* display, void* window) const {
  return with_core([&](Core3D& core) { return id_of(core.windows().get_win3d_from_handle(display, window)); });
}

int AppEngine::core3d_get_window3d_id(const char* name) const {
  const SceneData* scene = Kernel::get()->get_scene_data();
  const SceneNodeWindow* node = scene && !tvc::utils::is_empty(name) ? scene->find<SceneNodeWindow>(name) : nullptr;
  return node ? id_of(node->get_win3d()) : 0;
}

int AppEngine::core3d_connect_window3d_with_scene3d(int id, size_t index) {
  return with_window3d(id, [&](Window3D& window) {
    SceneNodeWindow* node = window_node(index);
    if (node) node->set_win3d(&window);
    return node != nullptr;
  });
}

int AppEngine::core3d_apply_window3d_ctx(int id, bool bind) {
  return with_window3d(id, [&](Window3D& window) { return window.apply_ctx(bind); });
}

int AppEngine::core3d_drop_window3d_render_contex(int id, bool drop) {
  return with_window3d(id, [&](Window3D& window) {
    if (window.get_renderer() && window.get_renderer()->get_api_type() != tvc::API3D_OPENGL) return 1;
    return Kernel::get()->get_core3d()->frame_loop().drop_win3d_ctx(&window, drop);
  });
}

int AppEngine::core3d_display_window3d_framebuffer(int id) {
  return with_window3d(id, [&](Window3D& window) { return window.display_framebuffer(); });
}

tvc::Renderer* AppEngine::core3d_get_renderer(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.get_renderer(); });
}

tvc::RenderWindow* AppEngine::core3d_get_render_window(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.get_render_window(); });
}

tvc::RendererGpu* AppEngine::core3d_get_renderer_gpu(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.get_renderer_gpu(); });
}

int AppEngine::core3d_init_scene3d(int id) {
  return with_core([&](Core3D& core) { return core.init_scene3d(core.get_win3d(id)); });
}

int AppEngine::core3d_cleanup_scene3d(int id) {
  return with_core([&](Core3D& core) {
    Window3D* window = core.get_win3d(id);
    return window && core.cleanup_scene3d(window);
  });
}

int AppEngine::core3d_set_server_window3d(int id) {
  return with_core([&](Core3D& core) { return core.windows().set_server_window3d(id); });
}

int AppEngine::core3d_cleanup_server_scene_graph() {
  return with_core([&](Core3D& core) { return core.cleanup_server_scene_graph(); });
}

int AppEngine::core3d_update_window_size(int id, int width, int height) {
  return with_core([&](Core3D& core) {
    core.update_window3d_size(id, width, height);
    return 1;
  });
}

int AppEngine::core3d_window3d_get_mouse_cursor_mode(int id, int* mode) const {
  return with_window3d(id, [&](Window3D& window) {
    if (mode) *mode = window.mouse.cursor_mode;
    return mode != nullptr;
  });
}

int AppEngine::core3d_window3d_enable_mouse_control(int id, int enabled) {
  return with_window3d(id, [&](Window3D& window) {
    window.mouse.control_enabled = enabled != 0;
    return 1;
  });
}

int AppEngine::core3d_window3d_set_focus_state(int id, bool focus) {
  return with_window3d(id, [&](Window3D& window) {
    window.native.has_focus = focus;
    return 1;
  });
}

int AppEngine::core3d_window3d_ask_scripts_to_stop(int id) {
  if (id == 0) {
    ScriptWatch::ask_to_stop(nullptr);
    return 1;
  }
  return with_window3d(id, [&](Window3D& window) {
    ScriptWatch::ask_to_stop(&window);
    return 1;
  });
}

int AppEngine::core3d_window3d_ask_scripts_to_stop_in(int id, std::int64_t delay_ms) {
  // A century stands for any longer time, which the clock could not add.
  constexpr std::int64_t kLongestDelayMs = 100LL * 365 * 24 * 3600 * 1000;
  std::optional<std::chrono::steady_clock::time_point> when;
  if (delay_ms >= 0) {
    when = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(delay_ms, kLongestDelayMs));
  }
  if (id == 0) {
    ScriptWatch::ask_to_stop_at(nullptr, when);
    return 1;
  }
  return with_window3d(id, [&](Window3D& window) {
    ScriptWatch::ask_to_stop_at(&window, when);
    return 1;
  });
}

int AppEngine::core3d_window3d_scripts_interrupted(int id) const {
  return with_window3d(id, [](const Window3D& window) { return window.script_watch.has_interrupted() ? 1 : 0; });
}

int AppEngine::core3d_win32_set_window_style_and_menu(int id, unsigned style, bool menu) {
  return with_window3d(id, [&](Window3D& window) {
    window.native.style = style;
    window.native.has_menu = menu;
    return 1;
  });
}

int AppEngine::core3d_win32_set_window_size_no_dpi_scaling(int id, int width, int height) {
  return with_window3d(id, [&](Window3D& window) {
    window.native.no_dpi_scale_width = width;
    window.native.no_dpi_scale_height = height;
    return 1;
  });
}

int AppEngine::core3d_syphon_get_gl_texture_name(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.syphon_get_texture_name(); });
}

int AppEngine::core3d_syphon_get_gl_texture_width(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.syphon_get_texture_width(); });
}

int AppEngine::core3d_syphon_get_gl_texture_height(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.syphon_get_texture_height(); });
}

int AppEngine::core3d_syphon_blit_render_target_color_buffer(int id) {
  return with_window3d(id, [&](Window3D& window) { return window.syphon_blit_render_target_color_buffer(); });
}

// --- Frames

int AppEngine::core3d_render_frame_v3(int id, double dt, bool swap, bool window_frame, bool vr) {
  return with_core(
      [&](Core3D& core) { return core.frame_loop().render_frame_v3(core.get_win3d(id), dt, swap, window_frame, vr); });
}

int AppEngine::core3d_render_preframe(int id, double dt) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_preframe(core.get_win3d(id), dt); });
}

void AppEngine::core3d_enable_preframe_scripts(int id, bool enabled) {
  with_window3d(id, [&](Window3D& window) { window.frame_flags.preframe_enabled = enabled; });
}

int AppEngine::core3d_render_frame_can_run_scripts_timer(int id) {
  return with_window3d(id, [&](Window3D& window) { return FrameLoop::render_frame_can_run_scripts_timer(&window); });
}

int AppEngine::core3d_update_window3d_scene_data(int id) {
  return with_core([&](Core3D& core) { return core.update_window3d_scene_data(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_begin_v2(int id, double dt, bool bind, bool window_frame, bool vr) {
  return with_core([&](Core3D& core) {
    return core.frame_loop().render_frame_begin_v2(core.get_win3d(id), dt, bind, window_frame, vr);
  });
}

int AppEngine::core3d_render_frame_run_scripts_init(int id, double) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_run_scripts_init(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_live_coding_update(int id) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_live_coding_update(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_run_scripts_size(int id, double) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_run_scripts_size(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_run_im_scripts(int id) {
  return with_core([&](Core3D& core) {
    Window3D* window = core.get_win3d(id);
    return window && core.script_commands().render_frame_execute_im_scripts(window);
  });
}

int AppEngine::core3d_render_frame_run_scripts_timer(int id) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_run_scripts_timer(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_run_scripts_frame(int id, double) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_run_scripts_frame(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_run_scripts_frame2(int id, double) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_frame_run_scripts_frame2(core.get_win3d(id)); });
}

int AppEngine::core3d_render_frame_end_v3(int id, double, bool window_frame, bool swap, bool vr) {
  return with_core(
      [&](Core3D& core) { return core.frame_loop().render_frame_end_v3(core.get_win3d(id), window_frame, swap, vr); });
}

int AppEngine::core3d_run_scripts_init(int id) {
  return with_core([&](Core3D& core) {
    Window3D* window = core.get_win3d(id);
    if (!window) return false;
    window->apply_ctx(true);
    core.update_window3d_scene_data(window);
    return core.frame_loop().render_loading_data_run_scripts_init(window);
  });
}

int AppEngine::lua_scripts_init_master_state(int id) {
  return with_window3d(id, [&](Window3D& window) { return tve::lua_scripts_init_master_state(&window); });
}

int AppEngine::core3d_render_wait_screen(int id) {
  return with_core([&](Core3D& core) { return core.frame_loop().render_loading_data_draw_scene(core.get_win3d(id)); });
}

int AppEngine::core3d_set_render_black_screen_state(bool on) {
  return with_core([&](Core3D& core) {
    core.frame_loop().set_render_black_screen_state(on);
    return 1;
  });
}

int AppEngine::core3d_get_num_active_frame_scripts() const {
  return with_core([&](Core3D& core) { return core.get_num_active_scripts(SCRIPT_RUN_MODE_FRAME); });
}

// --- Signals and input

int AppEngine::core3d_post_signal(int signal) {
  return with_core([&](Core3D& core) { return core.events().post_signal(signal); });
}

int AppEngine::core3d_get_signal() {
  return with_core([&](Core3D& core) { return core.events().get_signal(); });
}

int AppEngine::core3d_peek_signal_win3d(int id) const {
  return with_window3d(id, [&](Window3D& window) { return window.peek_signal(); });
}

int AppEngine::core3d_get_signal_win3d(int id) {
  return with_window3d(id, [&](Window3D& window) { return window.get_signal(); });
}

int AppEngine::core3d_event_mouse_down(int id, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags) {
  return with_core([&](Core3D& core) {
    core.input().event_mouse_down(id, button, x, y, flags);
    return 1;
  });
}

int AppEngine::core3d_event_mouse_up(int id, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags) {
  return with_core([&](Core3D& core) {
    core.input().event_mouse_up(id, button, x, y, flags);
    return 1;
  });
}

int AppEngine::core3d_event_mouse_move(int id, int x, int y, unsigned flags) {
  return with_core([&](Core3D& core) {
    core.input().event_mouse_move(id, x, y, flags);
    return 1;
  });
}

int AppEngine::core3d_event_mouse_move_with_delta(int id, int x, int y, unsigned flags, int dx, int dy) {
  return with_core([&](Core3D& core) {
    core.input().event_mouse_move_with_delta(id, x, y, flags, dx, dy);
    return 1;
  });
}

int AppEngine::core3d_event_mouse_wheel(int id, int, int, int delta, unsigned flags) {
  return with_core([&](Core3D& core) {
    core.input().event_mouse_wheel(id, delta, flags);
    return 1;
  });
}

int AppEngine::core3d_joystick_set_initialized_state(int joystick, int state) {
  return with_core([&](Core3D& core) {
    core.input().joystick_set_initialized_state(joystick, state);
    return 1;
  });
}

void AppEngine::core3d_set_num_joysticks(int count) {
  with_core([&](Core3D& core) { core.input().joystick_set_num_devices(count); });
}

int AppEngine::core3d_get_num_joysticks() const {
  return with_core([&](Core3D& core) { return core.input().joystick_get_num_devices(); });
}

JoystickData* AppEngine::core3d_get_joystick_data(int joystick) const {
  return with_core([&](Core3D& core) { return core.input().get_joystick(is_host_joystick(joystick) ? joystick : 0); });
}

int AppEngine::core3d_event_joystick_button_state(int, int joystick, int button, int state) {
  return with_core([&](Core3D& core) {
    if (is_host_joystick(joystick)) core.input().event_joystick_button_state(joystick, button, state);
    return 1;
  });
}

int AppEngine::core3d_event_joystick_move(int, int joystick, float x, float y) {
  return with_core([&](Core3D& core) {
    if (is_host_joystick(joystick)) core.input().event_joystick_move(joystick, x, y);
    return 1;
  });
}

int AppEngine::core3d_event_joystick_zmove(int, int joystick, float z) {
  return with_core([&](Core3D& core) {
    if (is_host_joystick(joystick)) core.input().event_joystick_zmove(joystick, z);
    return 1;
  });
}

int AppEngine::keyboard_clear_key_buffer_current_wind3d() {
  return with_window3d(0, [](Window3D& window) {
    window.keyboard.clear_key_buffer();
    return 1;
  });
}

int AppEngine::keyboard_set_virtual_key_state_current_wind3d(int key, char state) {
  return with_window3d(0, [&](Window3D& window) {
    window.keyboard.set_virtual_key_state(key, state != 0);
    return 1;
  });
}

int AppEngine::app_is_key_enabled(int key) const {
  return with_core([&](Core3D& core) { return core.input().keyboard_is_key_enabled(key); });
}

// --- Window nodes

int AppEngine::core3d_get_num_window3d() const {
  const SceneData* scene = Kernel::get()->get_scene_data();
  return scene ? static_cast<int>(scene->get_num_nodes(SCENE_NODE_WINDOW)) : 0;
}

int AppEngine::core3d_get_num_scripts_on_layer(int layer) const {
  const SceneData* scene = Kernel::get()->get_scene_data();
  if (!scene) return 0;
  const auto scripts = scene->nodes<SceneNodeScript>();
  return static_cast<int>(
      std::ranges::count_if(scripts, [&](const auto& node) { return node->get_layer_id() == layer; }));
}

const SceneNodeWindow* AppEngine::core3d_get_window3d_node(size_t index) const { return window_node(index); }

int AppEngine::core3d_get_window3d_id_by_index(size_t index) const {
  const SceneNodeWindow* node = window_node(index);
  return node ? node->getid() : 0;
}

const char* AppEngine::core3d_get_window3d_name_by_index(size_t index) const {
  const SceneNodeWindow* node = window_node(index);
  return node ? node->get_name() : nullptr;
}

float AppEngine::core3d_get_window3d_progress_bar_percent_by_index(size_t index) const {
  const Window3D* window = connected_window(index);
  return window ? window->get_progress_bar_percent() : 0;
}

const char* AppEngine::core3d_get_window3d_progress_bar_caption_by_index(size_t index) const {
  const Window3D* window = connected_window(index);
  if (!window) return nullptr;
  thread_local std::string caption;
  caption = window->get_progress_bar_caption();
  return caption.c_str();
}

const char* AppEngine::core3d_get_window3d_renderer_options(size_t index) const {
  const char* options = text(index, &Attrs::renderer_options);
  return tvc::utils::is_empty(options) ? nullptr : options;
}

}  // namespace tve
