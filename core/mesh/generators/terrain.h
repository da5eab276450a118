#pragma once

#include <vector>

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

class Texture;

/// A square height field in the xz plane, raised by the luminance of a texture. It has no normals.
class MeshTerrain : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshTerrain;

  explicit MeshTerrain(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `height_map` is borrowed until the next build has read it. It must be square, RGB or BGR bytes, and still
  /// have its pixels; otherwise the terrain is flat and a warning is logged. The grid spans ±`half_size` with
  /// `subdivisions` cells on a side (below 1 the build fails), and no vertex lies below `min_height`.
  int set_build_params(Texture* height_map, int subdivisions, float height_scale, float half_size, float min_height);

  /// The luminance times `scale` at point (x, z) of a grid with `divisor` cells on a side. Points outside the
  /// grid read its border. 0 without a usable height map.
  float elevation(int x, int z, float divisor, float scale);
  /// Takes the heights from a texture; false, with the heights unchanged, when it is not usable.
  bool init_terrain_buffer(Texture* texture);

  bool _build_terrain(int subdivisions, float height_scale, float half_size, float min_height);
  int _cleanup(Renderer* renderer) override;

 private:
  bool generate() override { return _build_terrain(subdivisions_, height_scale_, half_size_, min_height_); }

  void read_height_map();

  Texture* unread_height_map_ = nullptr;
  int height_map_id_ = 0;  ///< The node that the heights came from.
  int subdivisions_ = 0;
  float height_scale_ = 0;
  float half_size_ = 0;
  float min_height_ = 0;
  std::vector<float> heights_;  ///< `side_` rows of `side_` luminances.
  size_t side_ = 0;
};

}  // namespace tvc
