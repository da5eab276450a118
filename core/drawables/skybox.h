#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {

class GpuProgram;
class Texture;

/// A cube map behind everything else, as the bound camera sees it and turned by the object's orientation. It is drawn
/// with a program of its own, by OpenGL only.
class Skybox : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kSkybox;

  Skybox() { set_type(kType); }

  int _cleanup(Renderer* renderer) override;
  void _render(Renderer* renderer) override;

  /// Replaces the cube map by six files in `CUBEMAP_FACE` order. On failure, 0, the skybox has none and draws nothing.
  int load_all_faces_from_files(Renderer* renderer, const char* const paths[6], PIXEL_FORMAT format);
  /// The same with the six image files' bytes.
  int load_all_faces_from_memory(Renderer* renderer, const unsigned char* const buffers[6], const std::size_t sizes[6],
                                 PIXEL_FORMAT format);
  Texture* get_cubemap() const;
  /// The size of the quad's vertices. Its own program covers the viewport whatever that is.
  void resize(float width, float height) { change(size_, {width, height}); }

 private:
  void generate() override;
  void release_cubemap(Renderer* renderer);
  /// Makes `cubemap` the skybox's, uploaded; 0 for null or a failed upload, after which the skybox has none.
  int take_cubemap(Renderer* renderer, Texture* cubemap, PIXEL_FORMAT format);

  vec2 size_{800, 600};
  Ref<Texture> cubemap_;
  Ref<GpuProgram> program_;
};

}  // namespace tvc
