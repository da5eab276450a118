#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/math/viewport.h"
#include "core/runtime/keyboard.h"
#include "core/runtime/timer.h"
#include "sdk/demos/glsl.h"
#include "sdk/demos/hud/hud.h"
#include "sdk/demos/logo.h"
#include "sdk/demos/offscreen.h"
#include "sdk/demos/resources.h"
#include "sdk/demos/scanner/scanner.h"
#include "sdk/demos/variable_load.h"
#include "sdk/runtime/demo_create_params.h"
#include "sdk/runtime/min_max_value.h"
#include "sdk/runtime/registry.h"

namespace tvc {
class RendererGpu;
class RenderWindow;
}  // namespace tvc

class QZ_Window3D;

/// What every demo derives from. It brings the render context up and down, and wraps the demo's own drawing in a
/// frame with the heads-up display and the logo.
///
/// The main thread creates and deletes a demo, and writes the atomic members. Everything else belongs to the render
/// thread once that runs: `init`; for each frame `resize`, `render_frame` and `display_framebuffer`; `terminate`.
class QZ_Demo {
 public:
  QZ_Demo();
  virtual ~QZ_Demo();

  // What a demo supplies

  /// Sets the context that it needs in `create_params`, before the window exists. OpenGL 2.1 unless overridden.
  virtual void demo_init_create_params() {}
  /// Ends with `initialization_done(true)`, unless the demo becomes ready later.
  virtual bool demo_init() = 0;
  /// Also called after a failed or skipped `demo_init`. What came from `resources` needs no release.
  virtual bool demo_terminate() { return true; }
  virtual bool demo_resize() { return true; }
  /// Runs before the render pass of a scripted scene on Vulkan begins.
  virtual bool demo_render_preframe(double /*dt*/) { return false; }
  /// On OpenGL this includes clearing the buffers. It must not allocate.
  virtual bool demo_render_frame(double dt) = 0;
  /// Add the demo's lines to the text overlay, and its widgets to the options window.
  virtual void demo_osi_update() {}
  virtual void demo_osi_imgui() {}
  virtual bool demo_variable_graphics_load() { return true; }

  // Life

  /// After a failure, `terminate` releases what was made.
  bool init();
  bool terminate();
  bool kill() { return true; }
  /// Follows the window to a new size; false when it has none.
  bool resize();
  void render(double dt);
  bool render_frame(double dt);
  int display_framebuffer();

  void render_loop_quit(bool state) { quit = state; }
  void initialization_done(bool state) { init_done = state; }
  /// Whether the timed run may begin. A scripted benchmark says so in the application datum "qz_scene_status".
  bool is_initialization_done();

  /// The clock to animate by, in seconds. It stands at 0 while frames are scanned for artifacts.
  double get_elapsed_time() const { return scanner.artifact_scanner_is_enabled() ? 0 : elapsed_time; }
  double get_time_step() const { return scanner.artifact_scanner_is_enabled() ? 0 : time_step; }

  /// Pass typing on to the heads-up display, from any thread. `key` is an X key symbol.
  void imgui_add_input_char(unsigned codepoint);
  void imgui_update_keyboard(unsigned key, int down);

  // The score box: whether SUBMIT was pressed, and with which entries. Any thread may set the message.

  bool score_box_can_submit() const { return hud.score_box.form.is_submit_requested(); }
  const char* score_box_get_screen_name() const { return hud.score_box.form.entries().screen_name.c_str(); }
  const char* score_box_get_password() const { return hud.score_box.form.entries().password.c_str(); }
  const char* score_box_get_user_comment() const { return hud.score_box.form.entries().comment.c_str(); }
  void score_box_set_submit_message(const char* text) { hud.score_box.form.set_message(text); }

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

  // The window and its objects, which are null without one

  void setwin3d(QZ_Window3D* new_window) { window = new_window; }
  QZ_Window3D* getwin3d() const { return window; }
  tvc::Renderer* getR() const;
  tvc::RenderWindow* getrw() const;
  tvc::RendererGpu* getrgpu() const;

  int get_renderer_type() const { return renderer_type; }
  bool isgl() const { return renderer_type == tvc::API3D_OPENGL; }
  bool isvk() const { return renderer_type == tvc::API3D_VULKAN; }

  /// The render target that `demo_render_frame` draws into; null for the window.
  const tvc::GpuRenderTarget* scene_target() const;

  // The OpenGL version of the window's context; 0.0 without a window

  int glmajor() const;
  int glminor() const;
  bool is_gl_version_supported(int major, int minor) const;
  bool isgl2() const { return glmajor() == 2; }
  /// 3.0 or 3.1.
  bool isgl30() const { return glmajor() == 3 && !isgl32(); }
  /// That version or a later one.
  bool isgl32() const { return is_gl_version_supported(3, 2); }
  bool isgl33() const { return is_gl_version_supported(3, 3); }
  bool isgl40() const { return is_gl_version_supported(4, 0); }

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
  bool vendor_nvidia = false;
  bool vendor_amd = false;
  GlslLevel glsl_level = GlslLevel::k120;
  int width = 0;
  int height = 0;
  tvc::Viewport viewport;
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

  /// What a scripted scene lacks. The heads-up display warns of both until the user has seen it.
  bool scene_status_missing = false;
  bool osi_imgui_missing = false;

  // From the window's events

  std::atomic<bool> quit = false;
  std::atomic<int> mouse_x = 0, mouse_y = 0;
  std::atomic<bool> mouse_button1 = false, mouse_button2 = false;
  std::atomic<int> mouse_wheel = 0;  ///< Back at 0 after each frame.
  tvc::Keyboard keyboard;

  DemoResources resources{*this};
  Hud hud{*this};
  Logo logo{*this};
  Offscreen offscreen{*this};
  Scanner scanner{*this};
  VariableLoad variable_load{*this};

 private:
  bool init_render_context();
  bool accept_opengl_version();
  void describe_renderer();
  void take_window_size();
  void render_frame_to_window(double dt);
  void render_frame_offscreen(double dt);
  void render_frame_artifact_scanning(double dt);
  void osi_render();
};
