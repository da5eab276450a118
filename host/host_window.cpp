// A window's creation, and the start and the end of its run.

#include "host/host_window.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/opengl/opengl.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "core/runtime/keyboard.h"
#include "core/runtime/log.h"
#include "core/runtime/thread_heap.h"
#include "engine/core/xml_elements.h"
#include "engine/host_api/app.h"
#include "host/messages.h"
#include "host/wait_screen.h"

namespace host {
namespace {

namespace x11 = tvc::x11;
using tvc::utils::format;

constexpr int kRunModeRunning = 1;

x11::WindowRequest request_for(const tve::WindowAttributes& window, void* render_display) {
  const tvc::RenderWindowData framebuffer{.depth_bits = window.depth_bits, .msaa = window.msaa};
  const bool vulkan = window.renderer_type.starts_with("Vulkan");
  return {.x = std::max(window.x_offset, 0),
          .y = std::max(window.y_offset, 0),
          .width = window.width,
          .height = window.height,
          // Asking on another connection would load the OpenGL driver a second time.
          .visual = vulkan ? 0 : tvc::choose_opengl_visual(render_display, framebuffer),
          .fullscreen = window.fullscreen,
          .resizable = window.resizable,
          .title = about::kNewWindowName};
}

/// Why an OpenGL window can have no visual, when the depth buffer that it asks for is the reason.
std::string framebuffer_problem(const tve::WindowAttributes& window, std::string_view name,
                                const x11::WindowRequest& request, void* render_display) {
  if (window.renderer_type.starts_with("Vulkan") || request.visual != 0 || window.depth_bits <= 0) return {};
  if (tvc::choose_opengl_visual(render_display, tvc::RenderWindowData{.msaa = window.msaa}) == 0) return {};
  return format(
      "Unable to initialize the 3d window %s: the display has no OpenGL framebuffer with a depth buffer of "
      "%d bits (/gl_depth_bits, or the scene's depth_bits).",
      std::string(name).c_str(), window.depth_bits);
}

}  // namespace

std::unique_ptr<HostWindow> HostWindow::create(Host& host, const tve::WindowAttributes& attributes, size_t index,
                                               bool error_scene) {
  DisplayPool::Lease display = host.render_displays.lease(host.settings.x_display_name);
  if (!display) {
    host_report_failure(unreachable_display(host.settings.x_display_name));
    return nullptr;
  }
  const x11::WindowRequest request = request_for(attributes, display.get());
  if (const std::string problem = framebuffer_problem(
          attributes, tvc::utils::view(host.engine.core3d_get_window3d_name_by_index(index)), request, display.get());
      !problem.empty()) {
    host_report_failure(problem);
    return nullptr;
  }
  auto native = x11::NativeWindow::create(host.x_display.get(), request);
  if (!native) {
    std::string text = x11::window_failure_text(attributes.width, attributes.height);
    // A size that no option has changed is the one that the scene asks for.
    const tve::SceneNodeWindow* scene = host.engine.core3d_get_window3d_node(index);
    if (!x11::is_window_size(attributes.width, attributes.height) && scene && scene->width == attributes.width &&
        scene->height == attributes.height) {
      text += format(" The scene's <window name=\"%s\"> has width=\"%d\" height=\"%d\".", scene->get_name(),
                     scene->width, scene->height);
    }
    host_report_failure(text);
    return nullptr;
  }
  return std::unique_ptr<HostWindow>(
      new HostWindow(host, attributes, index, error_scene, std::move(display), std::move(native)));
}

HostWindow::HostWindow(Host& host, const tve::WindowAttributes& attributes, size_t index, bool error_scene,
                       DisplayPool::Lease display, std::unique_ptr<x11::NativeWindow> native)
    : host_(host),
      engine_(host.engine),
      attributes_(attributes),
      window_index_(index),
      error_scene_(error_scene),
      name_(tvc::utils::view(engine_.core3d_get_window3d_name_by_index(index))),
      display_(std::move(display)),
      native_(std::move(native)),
      drop_target_(host.x_display.get(), native_->id()),
      pending_size_(Size{attributes.width, attributes.height}),
      client_size_(pending_size_) {
  if (window_index_ != 0) return;
  const std::scoped_lock lock(host_.end_mutex);
  host_.score_of_ended_frames = [this] { return score_of_ended_frames(); };
}

HostWindow::~HostWindow() {
  if (window_index_ == 0) {
    const std::scoped_lock lock(host_.end_mutex);
    host_.score_of_ended_frames = nullptr;
  }
  close_watch_.reset();
  if (render_thread_.joinable()) {
    request_quit();
    may_end_.release();
    render_thread_.join();
  } else {
    host_render_thread_cleanup();
  }
  if (window_index_ == 0) keep_score();
}

void HostWindow::keep_score(bool record) const {
  const std::scoped_lock lock(host_.end_mutex);
  host_.score = score_;
  if (!record || !score_ || !host_.settings.benchmark_log_score || host_.ending) return;
  host_.score_row = host_write_scores_csv(host_.app_directory, *score_, host_.settings, host_.sw_platform) != 0;
}

bool HostWindow::start() {
  on_main_thread_ = true;
  if (host_render_thread_init()) return true;
  host_show_error(host_.settings, init_error_);
  return false;
}

bool HostWindow::start_render_thread(bool wait_for_init) {
  try {
    render_thread_ = std::thread(&HostWindow::host_render_thread, this);
  } catch (const std::system_error& failure) {
    // As when out of memory, or of address space for the thread's stack.
    host_show_error(host_.settings, format("Unable to start the render thread of the window %s: %s.", name_.c_str(),
                                           failure.code().message().c_str()));
    return false;
  }
  wait_for(wait_for_init ? Stage::kRunning : Stage::kCompiled);
  if (window3d_id_ != 0) return true;
  host_show_error(host_.settings, init_error_);
  return false;
}

void HostWindow::allow_rendering() {
  may_render_ = true;
  may_render_.notify_one();
}

void HostWindow::request_quit() {
  quit_ = true;
  // Its frame may be in a script that does not return.
  if (window3d_id_ != 0) engine_.core3d_window3d_ask_scripts_to_stop(window3d_id_);
  allow_rendering();  // A thread that still waits must get to see it.
}

void HostWindow::end_before_frames() {
  benchmark_done_ = true;
  request_quit();
}

void HostWindow::wait_for_last_frame() const {
  if (render_thread_.joinable()) wait_for(Stage::kLastFrameRendered);
}

void HostWindow::request_resize(int width, int height) {
  if (width > 0 && height > 0) pending_size_ = Size{width, height};
}

void HostWindow::host_render_thread() {
  tvc::utils::grow_thread_heap(tvc::utils::kRenderThreadHeap);
  if (host_render_thread_init()) {
    may_render_.wait(false);
    start_clock();
    while (!quit_) {
      host_tick();
      if (engine_.load_new_scene_get_filename_len() != 0) request_quit();
    }
    engine_.tracef("Exit from render thread - frames: %ld - elapsed time: %.3f sec", frames_rendered_,
                   elapsed_seconds_);
  } else {
    // The thread that started this one tells the user why.
    engine_.tracef_warning("Render thread - ExitThread()...");
  }
  enter(Stage::kLastFrameRendered);
  host_.main_thread_wakeup.wake();
  may_end_.acquire();
  host_render_thread_cleanup();
}

bool HostWindow::host_render_thread_init() {
  engine_.trace("...");
  engine_.clear_scripting_traces();
  engine_.tracef_debug("Render thread - window %s - init render window...", name_.c_str());
  if (!init_window3d()) {
    engine_.tracef_warning("Render thread - window %s - window3d init failed.", name_.c_str());
    return false;
  }
  if (on_main_thread_) watch_for_close();
  const CloseWatch::Busy busy(close_watch_.get());
  engine_.tracef("Render window (%s) initialized (renderer type: %s)", attributes_.caption.c_str(),
                 attributes_.renderer_type.c_str());
  {
    std::optional<WaitScreen> wait_screen;
    if (attributes_.display_progress_bar) wait_screen.emplace(host_, attributes_, window_index_, xwindow());
    compile_scene_window();
    enter(Stage::kCompiled);
    hand_over_run_parameters();
    // An INIT script that has not returned when the run's time is up is stopped, as by a close of the window.
    ask_to_stop_at_time_limit();
    run_init_scripts();
  }
  if (!quit_ && engine_.core3d_window3d_scripts_interrupted(window3d_id_)) end_before_frames();
  show_title({});
  start_clock();
  enter(Stage::kRunning);
  return true;
}

/// The main thread, which reads the window's events, also runs its scripts: a close that comes while one of them holds
/// it up is the same stop request as after a render thread's frame.
void HostWindow::watch_for_close() {
  const auto escape_closes = [this] { return engine_.app_is_key_enabled(tvc::KC_ESCAPE) != 0; };
  const auto close = [this, id = window3d_id_] {
    quit_ = true;
    engine_.core3d_window3d_ask_scripts_to_stop(id);
  };
  try {
    close_watch_ = std::make_unique<CloseWatch>(host_.x_display.get(), xwindow(), escape_closes, close);
  } catch (const std::system_error& failure) {
    engine_.tracef_warning("Window %s: a close cannot be seen while a script holds the main thread (%s).",
                           name_.c_str(), failure.code().message().c_str());
  }
}

void HostWindow::compile_scene_window() {
  engine_.core3d_abort_compile_at_first_error(true);
  const bool compiled = engine_.core3d_compile_scene_window(window3d_id_);
  engine_.trace(compiled ? "Scene compilation: SUCCESS." : "Scene compilation: FAILED.");
  if (!compiled) report_scene_errors("The scene does not compile");
}

void HostWindow::hand_over_run_parameters() const {
  const HostSettings& settings = host_.settings;
  tve_app_set_run_mode(kRunModeRunning);
  tve_app_set_benchmark_display_score_state(settings.benchmark_display_score_box);
  tve_app_set_benchmark_duration(settings.benchmark_duration_ms);
  tve_app_set_benchmark_params(attributes_.width, attributes_.height, attributes_.msaa.c_str());
  tve_app_set_tessellation_levels(settings.tess_level_outer, settings.tess_level_inner);
}

void HostWindow::run_init_scripts() {
  engine_.core3d_update_window3d_scene_data(window3d_id_);
  engine_.tracef_debug("Render thread - core3d_run_scripts_init...");
  if (!has_errors_ && !engine_.core3d_run_scripts_init(window3d_id_)) report_scene_errors("An INIT script failed");
  if (renderer_->get_api_type() != tvc::API3D_OPENGL) renderer_->wait_for_gpu(renderer_gpu_);
  if (has_errors_) {
    const tvc::ConsoleQuiet quiet;  // the failure has told its own line
    engine_.tracef_error("some errors have been detected in initialization scripts.");
  } else if (engine_.core3d_window3d_scripts_interrupted(window3d_id_)) {
    engine_.trace("scripts INIT execution: interrupted, the demo is stopping.");
  } else {
    engine_.tracef_debug("Render thread - core3d_run_scripts_init OK.");
    engine_.trace("scripts INIT execution: OK.");
  }
}

/// Turns the error screen on, and tells the user where to look.
void HostWindow::report_scene_errors(const char* what) {
  has_errors_ = true;
  host_.showed_errors = true;
  if (error_scene_) return;  // What brought it up has been reported.

  // The engine logs the other kinds of message as it collects them.
  for (size_t i = 0; const char* message = engine_.log_messages_script_lua_get(i); ++i) engine_.trace(message);
  const std::string first = engine_.log_messages_first_line();
  // One line tells the failure; the log has what led to it, and what follows from it. What the scene format does not
  // know, such as a mistyped attribute, is often the cause, and goes before it.
  tvc::LogMgr::get()->get_default_log()->release_errors_except(
      [](std::string_view text) { return !tve::names_unknown_scene_content(text); });
  host_report_failure(what + (first.empty() ? "" : ": " + first) + host_log_pointer(host_.log_file_path));
  error_text_ = host_last_failure();
  engine_.log_messages_clear_all();
}

void HostWindow::host_render_thread_cleanup() {
  if (window3d_id_ == 0) return;
  engine_.trace("Scene statistics:");
  engine_.tracef("- %ld frames rendered during %.3f seconds", frames_rendered_, elapsed_seconds_);
  if (elapsed_seconds_ > 0) engine_.tracef("- average framerate: %.1f FPS", frames_rendered_ / elapsed_seconds_);
  engine_.tracef_debug("Window %s - cleaning up window3d...", name_.c_str());
  kill_window3d();
  if (benchmark_done_) engine_.tracef_debug("RenderThread - Window %s - window->quit = true", name_.c_str());
  engine_.tracef_debug("Window %s - exit from render thread", name_.c_str());
}

void HostWindow::start_clock() {
  timer_.reset();
  ask_to_stop_at_time_limit();
}

/// A frame that is stuck in a script would keep the tick from seeing the limit.
void HostWindow::ask_to_stop_at_time_limit() {
  const int limit_ms = host_.settings.benchmark_duration_ms;
  if (limit_ms > 0) engine_.core3d_window3d_ask_scripts_to_stop_in(window3d_id_, limit_ms);
}

void HostWindow::enter(Stage stage) {
  stage_ = stage;
  stage_.notify_all();
}

void HostWindow::wait_for(Stage stage) const {
  for (Stage reached = stage_; reached < stage; reached = stage_) stage_.wait(reached);
}

}  // namespace host
