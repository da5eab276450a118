#pragma once

#include <optional>
#include <string>
#include <string_view>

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

/// A number of the OpenGL version from the settings and one of the scene's `scene` make the version of `window`,
/// which may not exist. Then the settings' minor number is not used, and the window asks for the scene's; in place of
/// the scene's minor number that goes with the settings' major one, 0 is asked for. The line that names it, or
/// nothing.
std::optional<std::string> settle_opengl_version(tve::WindowAttributes& window, const tve::WindowAttributes& scene,
                                                 const HostSettings& settings, std::string_view name);

/// Enlarges the window by the user's scale, else by the scene's, else by what the desktop's DPI calls for. Returns
/// the scale, or -1 for none.
float apply_dpi_scale(tve::WindowAttributes& window, const HostSettings& settings, int desktop_dpi);

}  // namespace host
