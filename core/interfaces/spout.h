#pragma once

#include <cstddef>

#include "core/runtime/plugin.h"

namespace tvc {

class Texture;

/// The outside plug-in "Spout" (PLUGIN_TYPE_OTHER), which offers textures to other programs through named senders. The
/// order of the operations is part of the plug-in ABI.
class SpoutPlugin : public Plugin {
 public:
  /// Returns the sender's id, which is above 0 on success.
  virtual int create_sender(const char* name, size_t width, size_t height) = 0;
  virtual int kill_sender(int sender) = 0;
  virtual int send_texture(int sender, Texture* texture) = 0;
  /// Sends a texture by its OpenGL name. The two values are the plug-in's.
  virtual int send_gl_texture(int sender, unsigned texture, int a, int b) = 0;
  virtual int register_directshow_filter(bool registered) = 0;
};

}  // namespace tvc
