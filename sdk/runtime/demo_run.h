#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/keyboard.h"
#include "core/runtime/timer.h"
#include "sdk/runtime/demo_create_params.h"
#include "sdk/runtime/min_max_value.h"
#include "sdk/runtime/registry.h"

namespace tvc {
class Renderer;
class RendererGpu;
class RenderWindow;
}  // namespace tvc

class QZ_Window3D;

/// A demo as its run sees it: what it is, what it drew on, how far it has come and the input it is given. The demo
/// classes derive from it and supply its life.
///
/// The main thread creates and deletes a demo, and writes the atomic members. Everything else belongs to the render
/// thread once that runs: `init`; for each frame `resize` and `render`; `terminate`.
class QZ_DemoRun {
 public:
  QZ_DemoRun();
  virtual ~QZ_DemoRun();
  QZ_DemoRun(const QZ_DemoRun&) = delete;
  QZ_DemoRun& operator=(const QZ_DemoRun&) = delete;

  // Life

  /// Sets the context that it needs in `create_params`, before the window exists.
  virtual void demo_init_create_params() {}
  /// After a failure, `terminate` releases what was made.
  virtual bool init() = 0;
  virtual bool terminate() = 0;
  /// Follows the window to a new size; false when it has none.
  virtual bool resize() = 0;
  /// Draws a frame and shows it.
  virtual void render(double dt) = 0;
  /// Whether the timed run may begin.
  virtual bool is_initialization_done() = 0;

  void render_loop_quit(bool state) { quit = state; }
  void initialization_done(bool state) { init_done = state; }

  /// Pass typing on to the heads-up display, from any thread. `key` is an X key symbol.
  virtual void imgui_add_input_char(unsigned codepoint) = 0;
  virtual void imgui_update_keyboard(unsigned key, int down) = 0;
  /// Whether the heads-up display is drawn at all.
  virtual void set_osi_enabled(bool state) = 0;

  // The score box: whether SUBMIT was pressed, and with which entries. Any thread may set the message.

  virtual bool score_box_can_submit() const = 0;
  virtual const char* score_box_get_screen_name() const = 0;
  virtual const char* score_box_get_password() const = 0;
  virtual const char* score_box_get_user_comment() const = 0;
  virtual void score_box_set_submit_message(const char* text) = 0;

  // Identity. A null text changes nothing.

  int getid() const { return id; }
  void set_name(const char* text) { name = text ? text : name; }
  const char* get_name() const { return name.c_str(); }
  void set_screen_name(const char* text) { screen_name = text ? text : screen_name; }
  const char* get_screen_name() const { return screen_name.c_str(); }
  int get_benchmark_id() const { return benchmark_id; }
  bool has_imgui_content() const { return imgui_content; }
  /// Built in, or a scripted scene.
  bool istvc() const { return demo_type == qz::kBuiltInDemo; }
  bool istve() const { return demo_type == qz::kScriptedDemo; }

  void setwin3d(QZ_Window3D* new_window) { window = new_window; }
  QZ_Window3D* getwin3d() const { return window; }

  // From the factory

  const int id;
  std::string name;         ///< The demo's code.
  std::string screen_name;  ///< Its title.
  std::string description;
  std::string info_url;
  std::string scores_server_name;
  std::string scores_url;
  std::string scores_submit_url;
  int demo_type = qz::kBuiltInDemo;
  int benchmark_id = 0;  ///< 0 when it is no benchmark.
  bool builtin = false;  ///< Made from an entry of the registry.
  bool benchmark_allowed = true;
  bool submit_score_allowed = false;
  bool spare_flag = false;
  bool imgui_content = false;  ///< It has widgets of its own.
  QZ_DemoInfo demo_info;
  QZ_DemoCreateParams create_params;
  QZ_Window3D* window = nullptr;

  // From `init`

  tvc::Renderer* renderer = nullptr;
  tvc::RenderWindow* render_window = nullptr;
  tvc::RendererGpu* renderer_gpu = nullptr;
  int renderer_type = 0;  ///< A tvc::TVC_API3D, or 0.
  std::string renderer_name = "NULL";
  std::string renderer_vendor;
  std::string renderer_model;
  std::string api_name;
  std::string api_version;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool vsync = false;
  std::string msaa;

  // From the render loop. Each progress runs from 0 to 1 towards one end of a run: the benchmark's duration, the
  // maximum time and the maximum of frames.

  tvc::Timer timer;
  std::int64_t frames = 0;
  std::int64_t duration_ms = 0;
  double elapsed_time = 0;
  double time_step = 0;
  double fps = 0;  ///< The average.
  QZ_MinMaxValue fps_minmax;
  float bench_progress = 0, bench_progress_percent = 0;
  double time_progress = 0, time_progress_percent = 0;
  float frames_progress = 0, frames_progress_percent = 0;
  bool bench_done = false;
  bool quick_stats_pending = true;
  bool init_done = false;

  // From the window's events

  std::atomic<bool> quit = false;
  /// Set by the render thread once it has left the demo's start and frames for its end, whose scripts and commands
  /// have times of their own.
  std::atomic<bool> ending = false;
  std::atomic<int> mouse_x = 0, mouse_y = 0;
  std::atomic<bool> mouse_button1 = false, mouse_button2 = false;
  std::atomic<int> mouse_wheel = 0;  ///< Back at 0 after each frame.
  tvc::Keyboard keyboard;
};

// The demo classes, which the demos' library supplies.

/// A new demo of the built-in class that has this code, or null.
std::unique_ptr<QZ_DemoRun> qz_demo_new(std::string_view code);
/// A new demo that is a scene of the engine, loaded before it is initialised.
std::unique_ptr<QZ_DemoRun> qz_scripted_demo_new();
/// Every code for which there is a class.
std::vector<std::string_view> qz_demo_codes();
