#include "core/mesh/generators/platonic_solid.h"

#include "core/mesh/generators/shape.h"

namespace tvc {

MeshPlatonicSolid::MeshPlatonicSolid(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshPlatonicSolid::set_build_params(int type, float size) {
  type_ = platonic_solid(type).faces.empty() ? kTetrahedron : type;
  size_ = size;
  return mark_for_rebuild();
}

bool MeshPlatonicSolid::_build_solid(int type, float size) {
  const Shape shape = platonic_solid(type);
  if (!alloc_with_faces(shape.points.size(), shape.faces)) return false;
  for (size_t i = 0; i < shape.points.size(); ++i) write_vertex(i, shape.points[i] * size, {}, 0, 0);
  return compute_faces_normal();
}

}  // namespace tvc
