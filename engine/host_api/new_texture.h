#pragma once

#include "core/render/texture.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/new_node.h"

namespace tve {

/// What becomes of a new texture once it has its pixels.
struct TextureOptions {
  bool upload = true;
  bool mipmaps = true;
  const char* compression = nullptr;  ///< A format name, which turns compression on.
  bool gpu_compression = false;
  bool s3tc = true;
  bool free_image = false;  ///< After an upload that succeeded.
};

/// A texture under construction.
class NewTexture : public NewNode<tvc::Texture, SceneNodeTexture> {
 public:
  explicit NewTexture(Window3D& window)
      : NewNode(window, scene_graph_create_default_node_texture), renderer_(window.get_renderer()) {}

  /// Applies the options and uploads the texture when asked, without keeping it yet; 0 when the renderer refuses the
  /// upload (it logs why). Textures made together are all made ready before any is kept.
  int ready(const TextureOptions& options);
  /// Makes the texture ready and keeps it; 0, and the texture goes, when the renderer refuses the upload.
  int finish(const TextureOptions& options, int* id) { return ready(options) && keep(id); }

 private:
  tvc::Renderer* renderer_;
};

}  // namespace tve
