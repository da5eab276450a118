#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>

#include "core/runtime/frame_rate_range.h"
#include "core/runtime/timer.h"
#include "engine/core/scene_node_window.h"
#include "host/close_watch.h"
#include "host/drop_target.h"
#include "host/host.h"

namespace host {

/// One window of the demo, and its run: a start (renderer, compilation, INIT scripts), frames, and an end.
///
/// The run is either on a thread of its own or on the main thread, which calls every public operation. A render
/// thread that has stopped rendering ends the run only when the destructor lets it. So the engine's window is there
/// for as long as events can reach this object, and windows that share objects end one after the other.
class HostWindow {
 public:
  /// Shows the X window for the scene's window node at `index`. Null, and reported, when that fails. The frames of an
  /// `error_scene` count as an error screen.
  static std::unique_ptr<HostWindow> create(Host& host, const tve::WindowAttributes& attributes, size_t index,
                                            bool error_scene);
  /// Ends the run, with the TERMINATE scripts, and destroys the window.
  ~HostWindow();

  /// Starts the run on this thread, which then calls `tick` for each frame. False, and reported, when the renderer
  /// does not start. A scene with errors does start, and shows the error screen.
  bool start();
  /// The same on a render thread, and false also when the thread cannot start. Waits until the scene is compiled or,
  /// with `wait_for_init`, initialised too.
  bool start_render_thread(bool wait_for_init);

  /// Lets a render thread go on from its start to its frames, so that all windows can begin together.
  void allow_rendering();

  /// Renders a frame, unless the run has been asked to end.
  void host_tick();

  /// Asks that no further frame be rendered.
  void request_quit();
  /// Ends the run as a benchmark's limit does, before its first frame and so without a score.
  void end_before_frames();
  /// Waits until a render thread has done so.
  void wait_for_last_frame() const;
  /// Whether a benchmark's limit or a script has ended the run.
  bool benchmark_done() const { return benchmark_done_; }

  /// The renderer gets the size before the next frame.
  void request_resize(int width, int height);

  const tve::WindowAttributes& attributes() const { return attributes_; }
  unsigned long xwindow() const { return native_->id(); }
  int window3d_id() const { return window3d_id_; }
  DropTarget& drop_target() { return drop_target_; }

 private:
  /// How far the run has come.
  enum class Stage { kCreated, kCompiled, kRunning, kLastFrameRendered };

  struct Size {
    bool operator==(const Size&) const = default;
    int width;
    int height;
  };

  HostWindow(Host& host, const tve::WindowAttributes& attributes, size_t index, bool error_scene,
             DisplayPool::Lease display, std::unique_ptr<tvc::x11::NativeWindow> native);

  // The run (host_window.cpp)
  void host_render_thread();
  bool host_render_thread_init();
  void host_render_thread_cleanup();
  void watch_for_close();
  void compile_scene_window();
  void run_init_scripts();
  void hand_over_run_parameters() const;
  void report_scene_errors(const char* what);
  /// Starts the clock of the frames, which the time limit counts by.
  void start_clock();
  void ask_to_stop_at_time_limit();
  void enter(Stage stage);
  void wait_for(Stage stage) const;

  // The renderer (host_window_renderer.cpp)
  bool init_window3d();
  /// Names on standard error each instance layer and extension that the window asks for and the device does not
  /// offer, and so goes without.
  void report_missing_vulkan_names() const;
  bool is_renderer_supported() const;
  tve::Window3DDesc describe(const std::string& renderer_file) const;
  void set_up_opengl();
  void kill_window3d();
  bool render_frame(double dt, bool present);
  bool draw_error_screen();
  void draw_error_text();
  void host_take_screenshot() const;

  // Frames (host_window_frames.cpp)
  bool reaches_limit() const;
  bool passes_time_limit(double seconds) const;
  void note_frame(bool succeeded);
  void finish_at_limit(std::uint64_t microseconds);
  /// Notes, for `score_of_ended_frames`, the frame that has just ended.
  void note_ended_frame();
  /// The score of the frames that have ended over the run's time up to now, once the time limit has passed; none
  /// before it, after a close, or without a frame. From any thread.
  std::optional<Score> score_of_ended_frames() const;
  Score score_of(int points, const FrameRates& fps, double seconds, Size size) const;
  void finish_for_script();
  void finish(int points);
  /// Hands the first window's score to the host; with `record`, for a run that has just finished, also appends its row.
  void keep_score(bool record = false) const;
  void update_frame_rate(std::uint64_t end_us, double dt);
  std::string base_title() const;
  void show_title(const std::string& rate);

  Host& host_;
  tve::AppEngine& engine_;
  const tve::WindowAttributes attributes_;
  const size_t window_index_;
  const bool error_scene_;
  const std::string name_;
  const DisplayPool::Lease display_;  ///< the window's own, for rendering
  const std::unique_ptr<tvc::x11::NativeWindow> native_;
  DropTarget drop_target_;

  // Shared between the threads
  std::atomic<Stage> stage_ = Stage::kCreated;
  std::atomic<bool> may_render_ = false;
  std::atomic<bool> quit_ = false;
  std::atomic<bool> benchmark_done_ = false;
  std::atomic<Size> pending_size_;
  std::binary_semaphore may_end_{0};
  std::thread render_thread_;
  /// Of a run on the main thread, from the engine's window on.
  std::unique_ptr<CloseWatch> close_watch_;
  bool on_main_thread_ = false;

  // Fixed once the run has left its first stage
  int window3d_id_ = 0;
  std::string init_error_;
  tvc::Renderer* renderer_ = nullptr;
  tvc::RenderWindow* render_window_ = nullptr;
  tvc::RendererGpu* renderer_gpu_ = nullptr;
  std::string gpu_description_;
  /// Read where the context is current: OpenGL answers nothing on another thread.
  std::string api_version_;

  // Of the thread that renders
  Size client_size_;
  bool has_errors_ = false;
  std::string error_text_;  ///< what the error screen says: the line that told the failure
  tvc::Timer timer_;
  double elapsed_seconds_ = 0;            ///< when the current frame began
  std::uint64_t last_fps_update_us_ = 0;  ///< when the last period of the frame rate ended
  std::int64_t frames_rendered_ = 0;
  int frames_this_second_ = 0;
  FrameRates fps_;
  tvc::FrameRateRange rates_;
  std::optional<Score> score_;
  std::string title_text_;

  /// What the frames that have ended give, for a thread that cannot wait for the frame that runs.
  struct EndedFrames {
    std::int64_t frames = 0;
    int frames_this_second = 0;
    std::uint64_t last_fps_update_us = 0;
    tvc::FrameRateRange rates;
    Size size{};
    bool has_errors = false;
  };
  mutable std::mutex ended_mutex_;
  EndedFrames ended_;
};

}  // namespace host
