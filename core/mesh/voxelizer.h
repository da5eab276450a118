#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/math/vec.h"

namespace tvc {

/// A triangle to be voxelised, with the texture coordinate that its voxels get.
struct VoxelTriangle {
  std::array<vec3, 3> corners;
  vec2 uv;
};

struct Voxel {
  vec3 center;
  vec2 uv;  ///< Of the first triangle that touches the cell.
};

inline constexpr size_t kMaxVoxelGridCells = size_t{1} << 30;
inline constexpr size_t kMaxVoxels = size_t{1} << 21;

/// Finds the cells that the triangles touch, each once. The cells measure `size` and are centred on its
/// multiples; for the overlap test each is widened by `precision` on every side. Gives nothing for a size that
/// is not positive, for values that are not finite and for a grid or a result beyond the limits above.
std::optional<std::vector<Voxel>> find_voxels(std::span<const VoxelTriangle> triangles, const vec3& size,
                                              float precision);

}  // namespace tvc
