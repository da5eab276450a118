// A window's frames: counting them, ending a benchmark, and the title bar.

#include <algorithm>
#include <climits>
#include <utility>

#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "engine/host_api/app.h"
#include "host/about.h"
#include "host/host_window.h"

namespace host {
namespace {

using tvc::utils::format;

constexpr int kStyleWithTitleBar = 1;
constexpr size_t kMaxTitleLength = 255;
/// The frame rate is told once a second.
constexpr std::uint64_t kPeriodMicroseconds = 1'000'000;

double seconds_of(std::uint64_t microseconds) { return static_cast<double>(microseconds) / 1e6; }

/// `fps` with the figures of a run that ends at `end_us`: its average, and the extremes of its periods, which take in
/// the one under way since `period_start_us` with its `period_frames`, whatever its length.
FrameRates closing_figures(FrameRates fps, tvc::FrameRateRange& rates, std::int64_t frames, int period_frames,
                           std::uint64_t period_start_us, std::uint64_t end_us) {
  if (end_us > 0)
    fps.average = static_cast<float>(tvc::FrameRateRange::rate(static_cast<std::uint64_t>(frames), end_us));
  rates.add_period(period_frames, end_us - period_start_us);
  if (rates.min() >= 0) {
    fps.min = static_cast<float>(rates.min());
    fps.max = static_cast<float>(rates.max());
  }
  return fps;
}

int points_of(std::int64_t frames) { return static_cast<int>(std::min<std::int64_t>(frames, INT_MAX)); }

}  // namespace

void HostWindow::host_tick() {
  if (quit_) return;
  const CloseWatch::Busy busy(close_watch_.get());
  const std::uint64_t now_us = timer_.getMicroseconds();
  const double now = seconds_of(now_us);
  const double dt = now - std::exchange(elapsed_seconds_, now);
  ++frames_rendered_;
  ++frames_this_second_;

  // What has been presented can no longer be read.
  const bool last = reaches_limit();
  const bool screenshot = last && host_.settings.screenshot_at_demo_end;
  note_frame(render_frame(dt, !screenshot));
  // A period of the frame rate holds the frames that ended in it.
  const std::uint64_t end_us = timer_.getMicroseconds();
  note_ended_frame();
  // The limit has stopped a frame that its scripts held past it, as a close of the window would have.
  const bool stopped_at_limit = !last && !quit_ && passes_time_limit(seconds_of(end_us)) &&
                                engine_.core3d_window3d_scripts_interrupted(window3d_id_);
  if (last || stopped_at_limit) finish_at_limit(end_us);
  if (screenshot) {
    host_take_screenshot();
    engine_.core3d_display_window3d_framebuffer(window3d_id_);
  }
  if (tve_app_get_stop_demo_state()) finish_for_script();
  if (quit_) return;

  if (end_us - last_fps_update_us_ > kPeriodMicroseconds) update_frame_rate(end_us, dt);
  std::this_thread::yield();
}

bool HostWindow::reaches_limit() const {
  const HostSettings& settings = host_.settings;
  return (settings.benchmark_max_frames > 0 && frames_rendered_ >= settings.benchmark_max_frames) ||
         passes_time_limit(elapsed_seconds_);
}

bool HostWindow::passes_time_limit(double seconds) const {
  const int limit_ms = host_.settings.benchmark_duration_ms;
  return limit_ms > 0 && seconds * 1000 >= limit_ms;
}

void HostWindow::note_frame(bool succeeded) {
  if (!succeeded && !has_errors_) {
    engine_.trace("runtime error detected.");
    report_scene_errors("A frame failed");
    show_title({});
  }

  if (frames_rendered_ != 1 || --host_.windows_before_first_frame != 0) return;
  // Once the demo is seen to run, the engine's errors that waited for it reach the standard error, and those after them
  // as they come; and a slip in a script no longer stops it.
  if (!error_scene_) tvc::LogMgr::get()->get_default_log()->release_errors();
  if (!host_.settings.scripting_error_level_high) engine_.core3d_abort_compile_at_first_error(false);
}

/// `microseconds` include the last frame, and so do the figures: what the run had after its last whole period is one
/// more, whatever its length.
void HostWindow::finish_at_limit(std::uint64_t microseconds) {
  elapsed_seconds_ = seconds_of(microseconds);
  fps_ = closing_figures(fps_, rates_, frames_rendered_, frames_this_second_, last_fps_update_us_, microseconds);
  finish(points_of(frames_rendered_));
}

void HostWindow::note_ended_frame() {
  const std::scoped_lock lock(ended_mutex_);
  ended_ = {frames_rendered_, frames_this_second_, last_fps_update_us_, rates_, client_size_, has_errors_};
}

/// As finish_at_limit() would have, with the time that the stuck frame has taken up to now as the end of the last
/// period: the run has lasted that long, and so many frames have ended in it.
std::optional<Score> HostWindow::score_of_ended_frames() const {
  const std::scoped_lock lock(ended_mutex_);
  const std::uint64_t now_us = timer_.getMicroseconds();
  if (ended_.frames == 0 || ended_.has_errors || error_scene_ || quit_ || !passes_time_limit(seconds_of(now_us))) {
    return std::nullopt;
  }
  tvc::FrameRateRange rates = ended_.rates;
  const FrameRates fps =
      closing_figures({}, rates, ended_.frames, ended_.frames_this_second, ended_.last_fps_update_us, now_us);
  return score_of(points_of(ended_.frames), fps, seconds_of(now_us), ended_.size);
}

Score HostWindow::score_of(int points, const FrameRates& fps, double seconds, Size size) const {
  return Score{.points = points,
               .fps = fps,
               .duration_ms = seconds * 1000,
               .demo_name = attributes_.caption,
               .renderer = gpu_description_,
               .api_version = api_version_,
               .width = size.width,
               .height = size.height,
               .fullscreen = attributes_.fullscreen};
}

void HostWindow::finish_for_script() {
  int points = 0, average = 0, min = 0, max = 0;
  tve_app_get_benchmark_score(&points, &average, &min, &max);
  if (points > 0) fps_ = {static_cast<float>(average), static_cast<float>(min), static_cast<float>(max)};
  finish(points);
}

/// Ends the run, with a score when there are points and the frames were the demo's, in every window.
void HostWindow::finish(int points) {
  if (points > 0 && !has_errors_ && !host_.showed_errors && !error_scene_) {
    score_ = score_of(points, fps_, elapsed_seconds_, client_size_);
    tve_app_set_benchmark_completed_state(true);
    engine_.trace(score_line(*score_).c_str());
    // Before the TERMINATE scripts and the commands that they leave, which the end waits for.
    if (window_index_ == 0) keep_score(true);
  }
  benchmark_done_ = true;
  request_quit();
}

void HostWindow::update_frame_rate(std::uint64_t end_us, double dt) {
  const int rate = std::exchange(frames_this_second_, 0);
  rates_.add_period(rate, end_us - std::exchange(last_fps_update_us_, end_us));
  fps_.min = static_cast<float>(rates_.min());
  fps_.max = static_cast<float>(rates_.max());
  fps_.average = static_cast<float>(tvc::FrameRateRange::rate(static_cast<std::uint64_t>(frames_rendered_), end_us));
  if (host_.settings.log_framerate) {
    engine_.tracef("3D window: %s - cur FPS: %d - avg FPS: %d - frames: %ld - time:%.6fsec",
                   attributes_.caption.c_str(), rate, static_cast<int>(fps_.average), frames_rendered_,
                   seconds_of(end_us));
  }
  if (attributes_.style == kStyleWithTitleBar && attributes_.update_title_bar && !attributes_.fullscreen) {
    show_title(format("%dFPS (%.3fms) | ", rate, dt * 1000));
  }
}

std::string HostWindow::base_title() const {
  const std::string& caption = attributes_.caption;
  if (has_errors_) return "*** ERRORS detected *** | " + caption + " | " + about::name_and_version();
  return (caption.empty() ? "" : caption + " | ") + about::name_and_version();
}

/// A title that a script has set replaces the whole.
void HostWindow::show_title(const std::string& rate) {
  const char* from_script = tve_app_get_title_bar();
  std::string title = from_script ? from_script : base_title() + " | " + rate + gpu_description_;
  title.resize(std::min(title.size(), kMaxTitleLength));
  if (title == title_text_) return;
  title_text_ = std::move(title);
  native_->set_title(display_.get(), title_text_);
}

}  // namespace host
