#include "core/mesh/generators/shape.h"
#include "core/mesh/mesh.h"
#include "core/mesh/triangle_normal.h"
#include "core/mesh/voxelizer.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

std::vector<VoxelTriangle> triangles_of(const MeshData& record) {
  std::vector<VoxelTriangle> triangles(record.get_num_triangles());
  for (size_t i = 0; i < triangles.size(); ++i) {
    const auto [a, b, c] = *record.get_face_indices(i);
    const vec4 uv = (record.get_uv0(a) + record.get_uv0(b) + record.get_uv0(c)) * (1.0f / 3);
    triangles[i] = {{record.get_position(a), record.get_position(b), record.get_position(c)}, uv.get_vec2()};
  }
  return triangles;
}

void write_cube(MeshData& record, size_t number, const Shape& cube, const Voxel& voxel, const vec3& size) {
  const uint32_t base = number * cube.points.size();
  for (size_t i = 0; i < cube.points.size(); ++i) {
    record.set_position(base + i, voxel.center + cube.points[i] * size / 2);
    record.set_uv0(base + i, vec4(voxel.uv));
  }
  const std::span<vec4> normals = record.get_face_normals();
  size_t face = number * cube.faces.size();
  for (const auto& [a, b, c] : cube.faces) {
    const vec3 normal = triangle_normal(cube.points[a], cube.points[b], cube.points[c]);
    for (const uint32_t corner : {a, b, c}) record.set_normal(base + corner, normal);
    normals[face] = {normal, 0};
    record.set_face_indices(face++, base + a, base + b, base + c);
  }
}

}  // namespace

int Mesh::voxelize(float size_x, float size_y, float size_z, float precision) {
  if (!data().has_valid_triangles()) return 0;
  const vec3 size(size_x, size_y, size_z);
  const std::optional<std::vector<Voxel>> voxels = find_voxels(triangles_of(data()), size, precision);
  if (!voxels) {
    tracef_error("Mesh %s - cannot be made of voxels of size <%g ; %g ; %g>.", get_name(), size_x, size_y, size_z);
    return 0;
  }
  const Shape cube = platonic_solid(6);
  if (!alloc_geometry(voxels->size() * cube.points.size(), voxels->size() * cube.faces.size())) return 0;
  for (size_t i = 0; i < voxels->size(); ++i) write_cube(data(), i, cube, (*voxels)[i], size);
  data().set_primitive_type(PRIMITIVE_TRIANGLES);
  return 1;
}

}  // namespace tvc
