// The main loop, and going from one demo to the next.

#include "host/player.h"

#include <algorithm>
#include <utility>

#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/stop_signals.h"
#include "engine/core/scene_switch.h"
#include "host/messages.h"

namespace host {
namespace {

using std::chrono::milliseconds;

/// Whatever matters wakes the main thread. This only bounds the wait for an event that another thread, in using the
/// connection, has already moved to Xlib's queue.
constexpr int kLongestSleepMs = 50;

}  // namespace

bool Player::host_select_demo() {
  const HostSettings& settings = host_.settings;
  std::string path = settings.demofile.empty() ? settings.default_scene : settings.demofile;
  if (path.empty()) {
    host_report_failure("No demo was given. Type its name with both kinds of quotes: tarvon '/demofile=\"FILE\"'");
    return false;
  }

  tvc::LogMgr::get()->get_default_log()->hold_errors();  // as in host_load_demo
  std::string problem;
  std::optional<DemoFile> file = read_demo_file(path, problem);
  if (!file && tvc::utils::file_check(host_.app_directory + path)) {
    file = read_demo_file(host_.app_directory + path, problem);
  }
  if (file) {
    replace_demo(std::move(*file), {});
  } else {
    tvc::LogMgr::get()->get_default_log()->drop_errors();
    host_report_failure(problem);
  }
  return demo_ != nullptr;
}

bool Player::host_main_loop() {
  while (demo_ && !quit_requested_) {
    tvc::x11::wait_for_event(host_.x_display.get(), idle_time_ms(), &host_.main_thread_wakeup,
                             tvc::stop_signals::wakeup());
    handle_pending_events();
    take_stop_signal();
    if (quit_requested_) break;
    if (!demo_->has_render_threads()) tick_main_window();

    if (engine_.load_new_scene_get_filename_len() != 0) {
      switch_scene();
    } else if (std::exchange(reload_requested_, false)) {
      host_load_demo(loaded_demofile_);
    } else {
      demo_->close_finished_windows();
      quit_requested_ = demo_->main_window().benchmark_done();
    }
  }
  return std::exchange(demo_, nullptr) != nullptr;
}

/// A user's Ctrl+C or a scheduler's SIGTERM ends the run as closing the main window does.
void Player::take_stop_signal() {
  if (quit_requested_ || !tvc::stop_signals::requested()) return;
  engine_.trace(tvc::stop_signals::notice().c_str());
  quit_requested_ = true;
}

int Player::idle_time_ms() const {
  if (demo_->has_render_threads()) return kLongestSleepMs;
  if (demo_->main_window().attributes().render_timer_interval <= 0) return 0;
  const auto until_tick = std::chrono::ceil<milliseconds>(next_timer_tick_ - Clock::now()).count();
  return static_cast<int>(std::clamp<milliseconds::rep>(until_tick, 0, kLongestSleepMs));
}

/// A window with a timer renders when that is due, and for the mouse; one without renders all the time.
void Player::tick_main_window() {
  HostWindow& window = demo_->main_window();
  const milliseconds interval(window.attributes().render_timer_interval);
  const bool has_timer = interval.count() > 0;
  const bool timer_due = has_timer && Clock::now() >= next_timer_tick_;
  if (timer_due) {
    // Ticks that a slow frame has missed are dropped.
    next_timer_tick_ += interval * ((Clock::now() - next_timer_tick_) / interval + 1);
    engine_.core3d_render_frame_can_run_scripts_timer(window.window3d_id());
  }
  if (std::exchange(mouse_used_, false) || timer_due || !has_timer) window.host_tick();
}

void Player::switch_scene() {
  char path[tve::SceneSwitch::kFilenameSize] = {};
  char msaa[tve::SceneSwitch::kMsaaSize] = {};
  int width = -1, height = -1, fullscreen = 0;
  engine_.load_new_scene_get_data(path, &width, &height, &fullscreen, msaa);
  host_load_demo(path, {width, height, fullscreen != 0, msaa});
}

void Player::host_load_demo(const std::string& path, const NewSceneWindow& request) {
  // Until the demo is seen to run, the engine's errors wait: should it fail, its one line tells why.
  tvc::LogMgr::get()->get_default_log()->hold_errors();
  std::string problem;
  if (std::optional<DemoFile> file = read_demo_file(path, problem)) {
    replace_demo(std::move(*file), request);
    if (demo_) return;
  } else {
    tvc::LogMgr::get()->get_default_log()->drop_errors();
    host_report_failure(problem);
  }
  host_load_error_scene();
}

void Player::host_load_error_scene() {
  tvc::LogMgr::get()->get_default_log()->drop_errors();
  engine_.trace("Loading error scene...");
  demo_.reset();
  demo_ = TVEAPP_Demo::play(host_, std::nullopt);
}

void Player::replace_demo(DemoFile file, const NewSceneWindow& request) {
  demo_.reset();
  host_.showed_errors = false;  // the run's status is that of the demo that it plays last
  host_reopen_log(file);
  engine_.trace(std::string(80, '=').c_str());
  const std::string path = file.path;
  demo_ = TVEAPP_Demo::play(host_, std::move(file), request);
  if (!demo_) return;
  loaded_demofile_ = path;
  next_timer_tick_ = Clock::now() + milliseconds(demo_->main_window().attributes().render_timer_interval);
}

/// A binary scene that follows another demo starts the log afresh.
void Player::host_reopen_log(const DemoFile& file) {
  const HostSettings& settings = host_.settings;
  if (file.is_xml || loaded_demofile_.empty() || !settings.clear_tracefile_at_demo_loading) return;
  if (!settings.traces_enabled) return;
  engine_.close_tracefile();
  engine_.open_tracefile(host_.log_file_path.c_str(), false);
}

}  // namespace host
