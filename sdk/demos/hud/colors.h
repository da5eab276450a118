#pragma once

#include <string_view>

#include "core/math/vec.h"

/// The colours of the heads-up display. They start as the theme "default".
struct HudColors {
  HudColors() { apply_theme("default"); }

  /// Sets every colour to that of "default", "velkor" or "dravik_krv". Other names change nothing.
  void apply_theme(std::string_view name);
  /// Takes over the colours that a script has published as application data, such as "osi_imgui_bgcolor".
  void apply_custom_colors();
  /// Gives the UI those that are part of its style.
  void apply_to_ui() const;

  tvc::vec4 gpu_temp, gpu_hotspot, gpu_usage, gpu_vram, gpu_fan;
  tvc::vec4 window_bg, title_bg, title_bg_active, title_bg_collapsed;
  tvc::vec4 button, button_active, button_hovered, slider_grab, slider_grab_active;
  tvc::vec4 scrollbar_bg, scrollbar_grab, scrollbar_grab_hovered, scrollbar_grab_active;
  tvc::vec4 header, header_hovered, header_active, frame_bg, frame_bg_hovered, checkmark;
  tvc::vec4 text1;  ///< The bottom band.
  tvc::vec4 text2;  ///< Main text.
  tvc::vec4 text3;  ///< Details.
  tvc::vec4 text4;  ///< Section titles.
  tvc::vec4 progress, score_box_bg, info_box_bg;
};
