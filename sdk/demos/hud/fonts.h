#pragma once

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

/// The bytes of a font among the data files. Some fonts that are asked for may not be redistributed: unless the user
/// has added them, a shipped one stands in.
std::optional<tvc::Bytes> read_font(const std::string& relative_path);

/// Registers such a font with the UI and returns its id, or 0 when there is no such file.
int osi_load_imgui_font(const char* relative_path, float size_px);

/// The UI's ids of the fonts of the heads-up display.
struct HudFonts {
  /// Registers them all at the display's scale. They are usable after the UI's next font rebuild.
  void load();

  int font_default = 0;
  int font_small = 0;
  int font_heading = 0;
  int font_mono = 0;
  int font_mono_small = 0;
  int font_score_title = 0;
  int font_app_name = 0;
};
