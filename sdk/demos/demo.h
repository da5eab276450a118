#pragma once

#include "core/math/viewport.h"
#include "sdk/demos/glsl.h"
#include "sdk/demos/hud/hud.h"
#include "sdk/demos/logo.h"
#include "sdk/demos/offscreen.h"
#include "sdk/demos/resources.h"
#include "sdk/demos/scanner/scanner.h"
#include "sdk/demos/variable_load.h"
#include "sdk/runtime/demo_run.h"

namespace tvc {
class GpuRenderTarget;
}  // namespace tvc

/// What every demo derives from. It brings the render context up and down, and wraps the demo's own drawing in a
/// frame with the heads-up display and the logo.
///
/// The render thread calls `init`; for each frame `resize`, `render_frame` and `display_framebuffer`; `terminate`.
class QZ_Demo : public QZ_DemoRun {
 public:
  QZ_Demo();
  ~QZ_Demo() override;

  // What a demo supplies. Its `demo_init_create_params` asks for OpenGL 2.1 unless it is overridden.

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

  bool init() override;
  bool terminate() override;
  bool kill() { return true; }
  bool resize() override;
  void render(double dt) override;
  bool render_frame(double dt);
  int display_framebuffer();

  /// A scripted benchmark says so in the application datum "qz_scene_status".
  bool is_initialization_done() override;

  /// The clock to animate by, in seconds. It stands at 0 while frames are scanned for artifacts.
  double get_elapsed_time() const { return scanner.artifact_scanner_is_enabled() ? 0 : elapsed_time; }
  double get_time_step() const { return scanner.artifact_scanner_is_enabled() ? 0 : time_step; }

  void imgui_add_input_char(unsigned codepoint) override;
  void imgui_update_keyboard(unsigned key, int down) override;
  void set_osi_enabled(bool state) override { hud.osi_enabled = state; }

  bool score_box_can_submit() const override { return hud.score_box.form.is_submit_requested(); }
  const char* score_box_get_screen_name() const override { return hud.score_box.form.entries().screen_name.c_str(); }
  const char* score_box_get_password() const override { return hud.score_box.form.entries().password.c_str(); }
  const char* score_box_get_user_comment() const override { return hud.score_box.form.entries().comment.c_str(); }
  void score_box_set_submit_message(const char* text) override { hud.score_box.form.set_message(text); }

  // The window's objects, which are null without one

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

  // From `init`, beside the renderer's description

  bool vendor_nvidia = false;
  bool vendor_amd = false;
  GlslLevel glsl_level = GlslLevel::k120;
  tvc::Viewport viewport;

  /// What a scripted scene lacks. The heads-up display warns of both until the user has seen it.
  bool scene_status_missing = false;
  bool osi_imgui_missing = false;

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
  /// Draws the UI frame that a scene's scripts made, which the engine leaves to the host.
  void draw_scene_ui();
};
