#pragma once

#include <cstddef>

// Offering textures to other programs, through the outside plug-in "Spout". Each function loads it if need be, and
// returns 0 when it is absent.

namespace tvc {
class Plugin;
}

/// The plug-in; null when it is absent.
tvc::Plugin* tve_spout_get_plugin();

/// Creates a named sender for pictures of a texture's size.
int tve_utils_spout_create_sender(int window, const char* name, int texture, int* sender);

/// Removes a sender.
int tve_utils_spout_kill_sender(int window, int sender);

/// Sends a texture.
int tve_utils_spout_send_texture(int window, int sender, int texture);

/// Sends the first colour attachment of an OpenGL render target. The two values are the plug-in's.
int tve_utils_spout_send_texture_rt(int window, int sender, int render_target, size_t unused, int a, int b);

/// Has the plug-in register its video capture filter, or withdraw it.
int tve_utils_spout_register_directshow_filter(bool registered);
