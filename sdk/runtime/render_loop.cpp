#include "sdk/runtime/render_loop.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/runtime/frame_rate_range.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"
#include "engine/core/app_engine.h"
#include "engine/host_api/app.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/quick_stats.h"
#include "sdk/runtime/shared_block.h"
#include "sdk/runtime/submission/submission.h"
#include "sdk/runtime/window3d.h"

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1'000'000;

}  // namespace

std::int64_t qz_benchmark_timed_period_ms() {
  if (!QZ.benchmark.enabled) return 0;
  if (QZ.benchmark.preset_mode) return QZ.benchmark_duration_ms;
  if (QZ.max_time != 0 || QZ.max_frames != 0) return 0;
  return QZ.duration_ms != 0 ? QZ.duration_ms : QZ.benchmark_duration_ms;
}

namespace {

/// Notes how far `value` has come towards `limit`, and tells whether it is there.
template <typename Real>
bool track_progress(double value, double limit, Real& progress, Real& percent) {
  const bool reached = value >= limit;
  progress = static_cast<Real>(reached ? 1 : value / limit);
  percent = 100 * progress;
  return reached;
}

void print_stop_request() {
  char reason[256] = {};
  tve_app_get_data_str("app_stop_demo_reason", reason, sizeof reason - 1);
  const std::string rule(69, '=');
  qz_println(rule.c_str());
  qz_printfln("*** WARNING *** demo stopped%s%s", *reason ? ": " : ".", reason);
  qz_println(rule.c_str());
}

const std::string& first_given(const std::string& text, const std::string& fallback) {
  return text.empty() ? fallback : text;
}

class RenderLoop {
 public:
  explicit RenderLoop(QZ_DemoRun& demo) : demo_(demo) {}

  void run() {
    start();
    while (!demo_.quit) run_frame();
    gpumon_allow_printing(false);
    if (demo_.quick_stats_pending) {
      close_last_period();
      report();
    }
    submission_.finish();
  }

 private:
  void start() {
    gpumon_allow_printing(true);
    demo_.timer.reset();
    QZ.benchmark.done = false;
    QZ.benchmark.recorded = false;
    QZ.demo_ready = false;
    QZ.timed_period_started = false;
    QZ.run_time_s = 0;
    QZ.benchmark.warming_up = QZ.benchmark.enabled;
    if (QZ.benchmark.enabled) QZ.benchmark.preset_duration_ms = QZ.duration_ms = qz_benchmark_timed_period_ms();
    ask_to_stop_at_time_limit();
  }

  /// A frame that is stuck in a script would keep the run from seeing its limit, which counts from now, or from the
  /// end of the warm-up.
  void ask_to_stop_at_time_limit() const {
    if (!demo_.istve()) return;
    qz_ask_scripts_to_stop_at_time_limit(QZ.benchmark.warming_up ? static_cast<std::int64_t>(warmup_left_s_ * 1000)
                                                                 : 0);
  }

  /// Whether the time limit has stopped the scripts of the frame just drawn, which held it past the limit. Any other
  /// stop has ended the run before its interruption.
  bool stopped_at_time_limit() const {
    return qz_run_time_limit_ms() > 0 && !demo_.quit && demo_.istve() &&
           TVE->core3d_window3d_scripts_interrupted(demo_.window->get_tveid());
  }

  void run_frame() {
    if (!QZ.demo_ready && demo_.is_initialization_done()) restart_for_ready_demo();
    measure_time();
    if (QZ.benchmark.warming_up) warm_up();
    if (tve_app_get_stop_demo_state()) {
      print_stop_request();
      demo_.quit = true;
    }
    draw();
    count_frame();
    // The second that has just ended is told before the statistics that a reached limit prints.
    if (title_due_) show_speed();
    if (!QZ.benchmark.warming_up) test_end_conditions();
    submission_.update();
    if (total_frames_ == 1 && demo_.istve()) TVE->core3d_abort_compile_at_first_error(false);
    // A scene's errors wait for its own first frame; a built-in demo's, from the start-up, for this one.
    if (total_frames_ == 1 && !demo_.istve()) tvc::LogMgr::get()->get_default_log()->release_errors();
    tvc::utils::thread_sleep(QZ.frame_sleep_ms);
  }

  /// The demo's timer restarts, so that it tells the time since then.
  void restart_for_ready_demo() {
    QZ.demo_ready = true;
    demo_.timer.reset();
    now_us_ = frame_end_us_ = second_start_us_ = total_frames_ = 0;
    frames_this_second_ = 0;
    demo_.duration_ms = 0;
    demo_.time_step = demo_.fps = 0;
    restart_period(QZ_MinMaxValue::kUnset);
    gpumon_reset_sensors();
    ask_to_stop_at_time_limit();
  }

  void restart_period(float fps_so_far) {
    elapsed_s_ = 0;
    demo_.frames = 0;
    demo_.elapsed_time = 0;
    demo_.fps_minmax.min = demo_.fps_minmax.max = fps_so_far;
    rates_ = {};
    if (fps_so_far != QZ_MinMaxValue::kUnset) rates_.include(fps_so_far);
    gpumon_reset_statistics();
  }

  void measure_time() {
    const std::uint64_t before_us = std::exchange(now_us_, demo_.timer.getMicroseconds());
    dt_s_ = static_cast<double>(now_us_ - before_us) / kMicrosecondsPerSecond;
    elapsed_s_ += dt_s_;
    QZ.run_time_s = QZ.run_time_s + dt_s_;
    QZ.frame_time_s = dt_s_;
  }

  void warm_up() {
    warmup_left_s_ -= dt_s_;
    if (warmup_left_s_ > 0) return;
    QZ.benchmark.warming_up = false;
    QZ.timed_period_started = true;
    // The warm-up counts as a whole, with its average up to now, if it had a frame; the periods of the timed period
    // start with it.
    update_average(now_us_);
    restart_period(total_frames_ > 0 ? static_cast<float>(demo_.fps) : QZ_MinMaxValue::kUnset);
    second_start_us_ = now_us_;
    frames_this_second_ = 0;
    ask_to_stop_at_time_limit();
  }

  void draw() {
    const bool animated = QZ.animation_enabled;
    if (animated) {
      demo_.time_step = dt_s_;
      demo_.elapsed_time += dt_s_;
    }
    demo_.resize();
    demo_.render(animated ? dt_s_ : 0);
  }

  /// A period of the frame rate holds the frames that ended in it.
  void count_frame() {
    frame_end_us_ = demo_.timer.getMicroseconds();
    QZ.run_frame_count = ++total_frames_;
    ++frames_this_second_;
    ++demo_.frames;
    demo_.duration_ms = static_cast<std::int64_t>(elapsed_s_ * 1000);
    if (frame_end_us_ - second_start_us_ < kMicrosecondsPerSecond) return;

    last_fps_ = frames_this_second_;
    update_average(frame_end_us_);
    end_period();
    demo_.fps_minmax.value = static_cast<float>(last_fps_);
    title_due_ = !demo_.window->fullscreen_active;
  }

  void test_end_conditions() {
    const bool stopped = stopped_at_time_limit();
    if (!QZ.benchmark.done && (reached_a_limit() || (stopped && QZ.max_time != 0))) end_limited_run();
    if (QZ.timed_period_started && QZ.duration_ms > 0 && !demo_.bench_done &&
        (track_progress(demo_.duration_ms, QZ.duration_ms, demo_.bench_progress, demo_.bench_progress_percent) ||
         stopped)) {
      end_timed_period();
    }
    // A finished benchmark goes on while its score box can be seen.
    if (QZ.benchmark.done && !(QZ.benchmark.enabled && QZ.benchmark.display_score && QZ.render_osi)) demo_.quit = true;
  }

  bool reached_a_limit() {
    const auto max_frames = static_cast<std::int32_t>(QZ.max_frames);
    return (QZ.max_time != 0 &&
            track_progress(elapsed_s_, QZ.max_time, demo_.time_progress, demo_.time_progress_percent)) ||
           (QZ.max_frames != 0 &&
            track_progress(demo_.frames, max_frames, demo_.frames_progress, demo_.frames_progress_percent));
  }

  void end_limited_run() {
    close_last_period();
    report();
    store_results();
  }

  void end_timed_period() {
    close_last_period();
    demo_.duration_ms = QZ.duration_ms;
    demo_.bench_done = true;
    store_results();
    const QZ_BenchmarkData& run = QZ.benchmark;
    qz_shmem_demo_set_score_data(demo_.get_name(), run.score, run.preset_duration_ms, run.avg_fps_int, run.preset_width,
                                 run.preset_height, run.renderer.c_str());
    report();
  }

  void report() {
    // The monitor's lines end where the run's own begin.
    gpumon_allow_printing(false);
    QZ.gpu_stats.update_entries(QZ.gpumon_plugin);
    qz_write_quick_stats(demo_);
    demo_.quick_stats_pending = false;
  }

  /// Of the frames since the demo was ready, the warm-up included, until `until_us` by the demo's timer. The time
  /// before the demo was ready is not the run's, and nor are its frames.
  void update_average(std::uint64_t until_us) {
    if (until_us > 0) QZ.run_average_fps = demo_.fps = tvc::FrameRateRange::rate(total_frames_, until_us);
  }

  void end_period() {
    rates_.add_period(std::exchange(frames_this_second_, 0),
                      frame_end_us_ - std::exchange(second_start_us_, frame_end_us_));
    demo_.fps_minmax.min = static_cast<float>(rates_.min());
    demo_.fps_minmax.max = static_cast<float>(rates_.max());
  }

  /// The run ends with the frame just drawn, whose time its figures include; the frames since the last whole period
  /// are one more, however short.
  void close_last_period() {
    const double last_frame_s = static_cast<double>(frame_end_us_ - now_us_) / kMicrosecondsPerSecond;
    now_us_ = frame_end_us_;
    elapsed_s_ += last_frame_s;
    QZ.run_time_s = QZ.run_time_s + last_frame_s;
    demo_.duration_ms = static_cast<std::int64_t>(elapsed_s_ * 1000);
    update_average(now_us_);
    if (frames_this_second_ > 0) end_period();
  }

  void store_results() const {
    QZ_BenchmarkData& run = QZ.benchmark;
    run.avg_fps = static_cast<float>(demo_.fps);
    run.avg_fps_int = static_cast<int>(demo_.fps);
    run.min_fps = static_cast<int>(demo_.fps_minmax.min);
    run.max_fps = static_cast<int>(demo_.fps_minmax.max);
    // The summary of a run that a limit ended comes before these results, and that of a timed period after them.
    run.fps_figures = {qz_fps_figure(demo_.fps_minmax.min, demo_.bench_done),
                       qz_fps_figure(demo_.fps, demo_.bench_done),
                       qz_fps_figure(demo_.fps_minmax.max, demo_.bench_done)};
    run.score = run.frames = demo_.frames;
    run.total_frames = total_frames_;
    run.preset_duration_ms = demo_.duration_ms;
    run.elapsed_s = elapsed_s_;
    run.max_time = QZ.max_time;
    run.max_frames = QZ.max_frames;
    // A scripted demo from a file has no code, and goes by the name that the statistics show.
    run.demo_name = demo_.name.empty() ? demo_.screen_name : demo_.name;
    run.demoid = demo_.benchmark_id;
    run.preset_width = demo_.width;
    run.preset_height = demo_.height;
    run.preset_msaa_text = demo_.msaa;
    run.fullscreen = demo_.fullscreen;
    run.max_gpu_temp = QZ.gpu_temperature.max;
    run.max_gpu_usage = QZ.gpu_usage.max;
    run.vendor = demo_.renderer_vendor;
    run.renderer = demo_.renderer_model;
    run.api_name = demo_.api_name;
    run.api_version = demo_.api_version;
    run.api_full_version = run.api_name + " " + run.api_version;
    run.done = true;
  }

  void show_speed() {
    title_due_ = false;
    // The run's statistics end its console lines, also while a benchmark's score box keeps it going.
    if (QZ.demo_print_render_speed && demo_.quick_stats_pending) {
      qz_printfln("frame %" PRIu64 " ; FPS: %d ; dt: %.3f ms ; time: %.1f sec", total_frames_, last_fps_, dt_s_ * 1000,
                  elapsed_s_);
    }
    if (QZ.offscreen || demo_.quit) return;

    char time[32] = {};
    if (!QZ.render_osi) std::snprintf(time, sizeof time, ", time: %.0f sec", elapsed_s_);
    char title[256];
    std::snprintf(title, sizeof title, "%s %s %d.%d.%d.%d - [ %s ] - %d FPS, %.3fms%s - %s",
                  first_given(QZ.app_subvendor, QZ.app_vendor).c_str(),
                  first_given(QZ.app_subname, QZ.app_name).c_str(), QZ.app_version_major, QZ.app_version_minor,
                  QZ.app_version_patch, QZ.app_version_build, demo_.get_screen_name(), last_fps_, dt_s_ * 1000, time,
                  demo_.renderer_model.c_str());
    demo_.window->set_title_linux_x11(title);
  }

  QZ_DemoRun& demo_;
  ScoreSubmission submission_{demo_};
  std::uint64_t now_us_ = 0;        ///< When this frame began, by the demo's timer.
  std::uint64_t frame_end_us_ = 0;  ///< When the frame last drawn ended.
  double dt_s_ = 0;
  double elapsed_s_ = 0;  ///< Since the demo became ready; after the warm-up, since its end.
  double warmup_left_s_ = QZ.benchmark.warmup_s;
  std::uint64_t total_frames_ = 0;  ///< Since the demo became ready.
  std::uint64_t second_start_us_ = 0;
  int frames_this_second_ = 0;
  tvc::FrameRateRange rates_;  ///< of the periods since the demo was ready, or since the warm-up ended
  int last_fps_ = 0;
  bool title_due_ = !demo_.window->fullscreen_active;
};

}  // namespace

std::int64_t qz_run_time_limit_ms() {
  // Longer than the engine can wait for, and so never reached.
  constexpr double kLongestSeconds = 1e9;
  // Never before the limit, which a frame reaches when its time is at least the limit's.
  if (QZ.max_time > 0) return static_cast<std::int64_t>(std::ceil(std::min(QZ.max_time, kLongestSeconds) * 1000));
  // Only a benchmark has a timed period, which its score box may outlast.
  const bool period_ends_run = QZ.benchmark.enabled && !(QZ.benchmark.display_score && QZ.render_osi);
  return period_ends_run ? QZ.duration_ms : 0;
}

void qz_ask_scripts_to_stop_at_time_limit(std::int64_t later_ms) {
  const std::int64_t limit_ms = qz_run_time_limit_ms();
  if (TVE) TVE->core3d_window3d_ask_scripts_to_stop_in(0, limit_ms > 0 ? limit_ms + later_ms : -1);
}

int qz_demo_run_render_loop(QZ_DemoRun& demo) {
  if (demo.quit) return 0;
  RenderLoop(demo).run();
  return 1;
}
