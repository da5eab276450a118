#include "core/mesh/generators/triangle.h"

namespace tvc {

MeshTriangle::MeshTriangle(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshTriangle::set_build_params(const vec4& first, const vec4& second, const vec4& third) {
  corners_ = {first.get_vec3(), second.get_vec3(), third.get_vec3()};
  return mark_for_rebuild();
}

bool MeshTriangle::generate() {
  constexpr vec4 kColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  constexpr vec4 kUvs[] = {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
  if (!alloc_unshared_triangles(1)) return false;
  for (size_t i = 0; i < corners_.size(); ++i) {
    data().set_position(i, corners_[i]);
    data().set_normal(i, kAxisZ);
    data().set_color(i, kColors[i]);
    data().set_uv0(i, kUvs[i]);
  }
  return true;
}

}  // namespace tvc
