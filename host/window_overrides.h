#pragma once

#include <string>

#include "engine/core/scene_node_window.h"
#include "host/settings.h"

namespace host {

/// What a script that asks for another demo says about that demo's first window. It counts when a size is above 0.
struct NewSceneWindow {
  int width = -1;
  int height = -1;
  bool fullscreen = false;
  std::string msaa;
};

/// Changes what a scene says about a window as the user has asked. The offsets count for the first window only.
void apply_settings(tve::WindowAttributes& window, const HostSettings& settings, bool first);

void apply_new_scene(tve::WindowAttributes& window, const NewSceneWindow& request);

/// Enlarges the window by the user's scale, else by the scene's, else by what the desktop's DPI calls for. Returns
/// the scale, or -1 for none.
float apply_dpi_scale(tve::WindowAttributes& window, const HostSettings& settings, int desktop_dpi);

}  // namespace host
