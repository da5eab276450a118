#include "engine/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/interfaces/openvr.h"
#include "core/render/renderer.h"
#include "core/ui/frame.h"
#include "engine/core/core3d.h"
#include "engine/core/dropped_files.h"
#include "engine/core/live_coding.h"
#include "engine/core/plugin_registry.h"
#include "engine/core/run_points.h"
#include "engine/core/scene3d.h"
#include "engine/core/script_commands.h"
#include "engine/core/window3d.h"

namespace tve {
namespace {

/// How long a frame lasts while its window has given up the rendering context.
constexpr std::chrono::milliseconds kIdleFrameTime(10);

constexpr int kLoadingBarHeight = 20;

/// A window that was cleaned up has no frames.
bool is_usable(const Window3D* window) { return window && window->get_renderer(); }

tvc::OpenVrInterface* vr_plugin(const Core3D& core, bool wanted) {
  return wanted ? core.plugins().get<tvc::OpenVrInterface>(PluginKind::kOpenVr) : nullptr;
}

void set_full_viewport(const Window3D& window) {
  window.get_renderer()->set_viewport(window.get_renderer_gpu(), 0, 0, window.get_width(), window.get_height());
}

}  // namespace

bool FrameLoop::render_frame_v3(Window3D* window, double dt, bool present, bool window_frame, bool vr) {
  if (!is_usable(window)) return false;
  update_uptime(*window, dt, false);
  core_.update_window3d_scene_data(window);
  if (yield_context(*window)) return true;
  if (const int delta = window->mouse.wheel_delta.exchange(0)) set_wheel_delta(*window, delta);
  begin(*window, dt, true, window_frame, vr);

  const FrameFlags& flags = window->frame_flags;
  const auto go_on = [this](bool succeeded) { return succeeded || !core_.get_state_quit_demo_at_first_error(); };
  const bool completed =
      go_on(!flags.init_pending || render_frame_run_scripts_init(window)) &&
      go_on(render_frame_live_coding_update(window)) && go_on(render_frame_run_scripts_size(window)) &&
      go_on(core_.script_commands().render_frame_execute_im_scripts(window)) &&
      go_on(render_frame_run_scripts_drag_n_drop(window)) && go_on(render_frame_run_scripts_timer(window)) &&
      go_on(!flags.preframe_enabled || render_frame_run_scripts_preframe(window)) &&
      go_on(render_frame_run_scripts_frame(window)) && go_on(render_frame_run_scripts_frame2(window)) &&
      go_on(render_frame_end_v3(window, window_frame, present, vr));
  if (completed) set_wheel_delta(*window, 0);
  return completed;
}

bool FrameLoop::render_preframe(Window3D* window, double dt) {
  if (!is_usable(window)) return false;
  update_uptime(*window, dt, true);
  return render_frame_run_scripts_preframe(window) || !core_.get_state_quit_demo_at_first_error();
}

bool FrameLoop::render_frame_test(Window3D* window, double dt) {
  if (!is_usable(window)) return false;
  if (yield_context(*window)) return true;
  window->apply_ctx(true);
  if (Scene3D* scene = core_.get_scene3d()) scene->update_elapsed_time(dt);
  if (window->frame_flags.init_pending) render_frame_run_scripts_init(window);
  core_.live_coding().render_scene_update_gpu_programs(*window);
  core_.live_coding().render_scene_update_scripts(*window);
  render_frame_run_scripts_size(window);
  render_frame_run_scripts_frame(window);
  render_frame_run_scripts_frame2(window);
  clear_if_black_screen(*window);
  window->display_framebuffer();
  return true;
}

bool FrameLoop::render_frame_begin_v2(Window3D* window, double dt, bool bind, bool window_frame, bool vr) {
  if (!is_usable(window)) return false;
  if (!yield_context(*window)) begin(*window, dt, bind, window_frame, vr);
  return true;
}

void FrameLoop::begin(Window3D& window, double dt, bool bind, bool window_frame, bool vr) {
  {
    const std::lock_guard lock(mutex_);
    frame_of(window, 0).host_draws_ui = !window_frame;
  }
  window.apply_ctx(bind);
  if (tvc::OpenVrInterface* plugin = vr_plugin(core_, vr)) plugin->frame_begin(0);
  if (window_frame) window.render_frame_begin();
  window.update_elapsed_time(dt);
}

bool FrameLoop::render_frame_run_scripts_init(Window3D* window) {
  if (!is_usable(window)) return false;
  window->get_renderer()->reset_render_states();
  const bool succeeded = run_scripts_init(core_, window);
  window->frame_flags.init_pending = false;
  return succeeded;
}

bool FrameLoop::render_frame_live_coding_update(Window3D* window) {
  if (!is_usable(window)) return false;
  LiveCoding& live_coding = core_.live_coding();
  if (live_coding.livecoding_get_state()) {
    live_coding.update_all_gpu_programs_from_file(*window);
    live_coding.render_scene_update_gpu_programs(*window);
    live_coding.render_scene_update_scripts(*window);
  }
  return true;
}

// A pending mark is taken before its scripts run, so that an event which arrives meanwhile is not lost.

bool FrameLoop::render_frame_run_scripts_size(Window3D* window) {
  return window && (!window->frame_flags.size_pending.exchange(false) || run_scripts_size(core_, window));
}

bool FrameLoop::render_frame_run_scripts_drag_n_drop(Window3D* window) {
  if (!window) return false;
  DroppedFiles& files = core_.dropped_files();
  if (!files.is_notified() || drops_are_for_another_window(*window)) return true;
  return !files.take_notification() || run_scripts_drag_n_drop(core_, window);
}

bool FrameLoop::render_frame_run_scripts_timer(Window3D* window) {
  return window && (!window->frame_flags.timer_pending.exchange(false) || run_scripts_timer(core_, window));
}

bool FrameLoop::render_frame_run_scripts_preframe(Window3D* window) {
  return run_scripts_preframe_lua_only(core_, window);
}

bool FrameLoop::render_frame_run_scripts_frame(Window3D* window) {
  return window && (!window->frame_flags.frame_enabled || run_scripts_frame(core_, window));
}

bool FrameLoop::render_frame_run_scripts_frame2(Window3D* window) {
  return window && (!window->frame_flags.frame2_enabled || run_scripts_frame2(core_, window));
}

bool FrameLoop::render_frame_can_run_scripts_timer(Window3D* window) {
  if (window) window->frame_flags.timer_pending = true;
  return window != nullptr;
}

bool FrameLoop::render_frame_end_v3(Window3D* window, bool window_frame, bool present, bool vr) {
  if (!is_usable(window)) return false;
  clear_if_black_screen(*window);
  std::unique_lock lock(mutex_);
  const ImGuiRender imgui_render = std::exchange(frame_of(*window, 0).imgui_render, nullptr);
  lock.unlock();
  if (imgui_render && window_frame) imgui_render(window->get_renderer());
  if (imgui_render && !window_frame) tvc::imgui::frame_close();

  const bool succeeded = (!window_frame || window->render_frame_end()) && (!present || window->display_framebuffer());
  if (tvc::OpenVrInterface* plugin = vr_plugin(core_, vr)) plugin->frame_end(0);
  return succeeded;
}

void FrameLoop::clear_if_black_screen(Window3D& window) const {
  if (!black_screen_) return;
  set_full_viewport(window);
  window.get_renderer()->clear_color_buffer(window.get_bgcolor());
}

bool FrameLoop::render_loading_data_draw_scene(Window3D* window) {
  if (!is_usable(window)) return false;
  if (yield_context(*window)) return true;
  window->apply_ctx(true);

  tvc::Renderer& renderer = *window->get_renderer();
  set_full_viewport(*window);
  renderer.set_scissor_state(false);
  renderer.clear_color_buffer(0, 0, 0, 1);
  // A clear ignores the viewport; only the scissor rectangle limits it.
  renderer.set_scissor(window->get_renderer_gpu(), 0, 0, window->get_width() / 2, kLoadingBarHeight);
  renderer.set_scissor_state(true);
  renderer.clear_color_buffer(1, 1, 1, 1);
  renderer.set_scissor_state(false);
  renderer.set_scissor(window->get_renderer_gpu(), 0, 0, window->get_width(), window->get_height());
  window->display_framebuffer();
  return true;
}

bool FrameLoop::render_loading_data_run_scripts_init(Window3D* window) {
  if (!window || !window->frame_flags.init_pending) return false;
  core_.update_window3d_scene_data(window);
  return render_frame_run_scripts_init(window);
}

int FrameLoop::drop_win3d_ctx(Window3D* window, bool drop) {
  if (!window) return 0;
  FrameFlags& flags = window->frame_flags;
  std::unique_lock lock(mutex_);
  flags.drop_context_acknowledged = false;
  flags.drop_context_requested = drop;
  context_request_changed_.notify_all();
  context_request_changed_.wait(lock, [&] { return flags.drop_context_acknowledged || !flags.drop_context_requested; });
  return 1;
}

/// Answers whether another thread has asked for the window's context, which is then released.
bool FrameLoop::yield_context(Window3D& window) {
  FrameFlags& flags = window.frame_flags;
  if (!flags.drop_context_requested) return false;
  std::unique_lock lock(mutex_);
  // Let go once for each request: from then on the other thread owns the context and the renderer's state.
  if (!flags.drop_context_acknowledged) {
    lock.unlock();
    window.apply_ctx(false);
    lock.lock();
    flags.drop_context_acknowledged = true;
    context_request_changed_.notify_all();
  }
  context_request_changed_.wait_for(lock, kIdleFrameTime, [&] { return !flags.drop_context_requested; });
  return true;
}

/// Needs the mutex. A window that joins others with a step of `dt` covers a stretch that they have counted already.
FrameLoop::WindowFrame& FrameLoop::frame_of(const Window3D& window, double dt) {
  const double clock = frames_.empty() ? uptime_.load() : std::max(0.0, uptime_ - dt);
  return frames_.try_emplace(&window, WindowFrame{.clock = clock}).first->second;
}

void FrameLoop::update_uptime(const Window3D& window, double dt, bool preframe) {
  const std::lock_guard lock(mutex_);
  WindowFrame& frame = frame_of(window, dt);
  frame.clock += preframe ? dt : std::max(0.0, dt - frame.preframe_time);
  frame.preframe_time = preframe ? dt : 0;
  uptime_ = std::max(uptime_.load(), frame.clock);
}

void FrameLoop::set_wheel_delta(const Window3D& window, int delta) {
  const std::lock_guard lock(mutex_);
  frame_of(window, 0).wheel_delta = delta;
}

int FrameLoop::get_mouse_wheel_delta(const Window3D& window) const {
  const std::lock_guard lock(mutex_);
  const auto found = frames_.find(&window);
  return found == frames_.end() ? 0 : found->second.wheel_delta;
}

void FrameLoop::set_imgui_frame_pending(const Window3D& window, ImGuiRender render) {
  const std::lock_guard lock(mutex_);
  frame_of(window, 0).imgui_render = render;
}

bool FrameLoop::host_draws_ui(const Window3D& window) const {
  const std::lock_guard lock(mutex_);
  const auto found = frames_.find(&window);
  return found != frames_.end() && found->second.host_draws_ui;
}

void FrameLoop::render_imgui_frame_now(Window3D& window) {
  std::unique_lock lock(mutex_);
  const bool pending = frame_of(window, 0).imgui_render != nullptr && !frame_of(window, 0).host_draws_ui;
  lock.unlock();
  if (!pending || !tvc::imgui::frame_render(window.get_renderer())) return;
  lock.lock();
  frame_of(window, 0).imgui_render = nullptr;
}

void FrameLoop::forget(const Window3D& window) {
  const std::lock_guard lock(mutex_);
  if (frames_.erase(&window) == 0) return;
  // Were the others left behind, the uptime would stand still until they caught up.
  for (auto& [other, frame] : frames_) frame.clock = uptime_;
}

}  // namespace tve
