#pragma once

#include <atomic>

#include "sdk/demos/hud/colors.h"
#include "sdk/demos/hud/fonts.h"
#include "sdk/demos/hud/gpu_graphs.h"
#include "sdk/demos/hud/score_box.h"

class QZ_Demo;

/// The heads-up display, or on-screen information (OSI), of a demo: the monitor panel on the left, the band below
/// it, the options window, the score box and warnings. It runs the UI from `osi_init_resources` to
/// `osi_free_resources`.
class Hud {
 public:
  // In pixels, before scaling.
  static constexpr int kPanelWidth = 360;
  static constexpr int kBottomBandHeight = 100;
  static constexpr int kOptionsWidth = 360;
  /// How far above the window's bottom the product's logo reaches, the tip of its flame included.
  static constexpr int kLogoTop = 150;
  /// A window shorter than this fills the monitor panel down to its bottom, where the band keeps clear of the logo.
  static constexpr int kShortWindowHeight = 540;

  explicit Hud(QZ_Demo& demo) : score_box(demo), demo_(demo) {}

  void osi_init_resources();
  void osi_free_resources();
  /// Whether the UI takes input. Any thread may ask.
  bool is_running() const { return running_; }

  /// Draws one whole UI frame. The first one chooses the theme and loads the fonts.
  void osi_render_imgui();
  void osi_imgui_init_custom_colors() { colors.apply_custom_colors(); }

  bool osi_enabled = true;  ///< Without it there is neither a display nor a logo.
  bool show_demo_options = true;
  bool show_gpu_monitoring = true;
  bool show_gpu_graphs = true;
  bool show_gpuz = true;
  HudColors colors;
  HudFonts fonts;
  GpuGraphs gpu_graphs;
  ScoreBox score_box;

 private:
  void osi_render_imgui_init();

  /// Answers whether the panel is unfolded.
  bool draw_monitor_panel();
  /// The monospaced font of the panel's lines: the small one in a panel narrower than its own width.
  int mono_font() const;
  void draw_title() const;
  void draw_progress() const;
  void draw_statistics() const;
  void draw_switches();
  void draw_gpu_panels() const;
  void draw_sensor_windows() const;
  bool shows_graphs() const;
  static bool has_gpuz();
  void draw_artifact_scanner() const;
  void draw_bottom_band(bool panel_unfolded) const;
  bool shows_options() const;
  /// Whether the window is too narrow for the monitor panel and the options window side by side.
  bool shares_width() const;
  /// A window too narrow for the monitor panel and the options window side by side gives each half of its width,
  /// so that neither covers the other's text.
  int panel_width() const;
  int options_width() const;
  /// The height of the band at the bottom, which holds the logo: taller in a short window, where the monitor panel's
  /// text reaches down to the band and would go under the logo's flame.
  int band_height() const;
  void draw_options_window();
  void draw_display_options();
  void draw_variable_load();
  void draw_warnings();

  QZ_Demo& demo_;
  std::atomic<bool> running_ = false;
  bool imgui_ready_ = false;
};
