#include "core/mesh/generators/ribbon.h"

namespace tvc {

MeshRibbon::MeshRibbon(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

size_t MeshRibbon::add_point(const vec4& position, const vec4& color) {
  ribbon_.points.push_back({position, color});
  mark_for_rebuild();
  return ribbon_.points.size();
}

int MeshRibbon::clear_points_list() {
  ribbon_.points.clear();
  return 1;
}

int MeshRibbon::clear_all() {
  free_mesh_data();
  return clear_points_list();
}

int MeshRibbon::_cleanup(Renderer* renderer) {
  clear_points_list();
  return MeshGenerator::_cleanup(renderer);
}

// Segment i leads from point i to point i + 1.
vec3 MeshRibbon::direction(size_t segment) const {
  return (ribbon_.points[segment + 1].position - ribbon_.points[segment].position).get_vec3().normalized();
}

vec3 MeshRibbon::sideways(size_t segment) const {
  return direction(segment).cross(ribbon_.cross_vector.get_vec3()).normalized();
}

void MeshRibbon::write_pair(size_t point, const vec3& offset) {
  const vec3 center = ribbon_.points[point].position.get_vec3();
  data().set_position(2 * point, center - offset);
  data().set_position(2 * point + 1, center + offset);
}

bool MeshRibbon::build_ribbon_v1() {
  const size_t count = ribbon_.points.size();
  if (count < 2 || !alloc_geometry(2 * count, 2 * count - 2)) return false;
  data().set_primitive_type(PRIMITIVE_TRIANGLE_STRIP);
  for (size_t point = 0; point < count; ++point) {
    write_pair(point, sideways(point == 0 ? 0 : point - 1) * (ribbon_.thickness / 2));
    data().set_uv0(2 * point + 1, {0, 1, 0, 1});
  }
  for (size_t i = 0; i < get_num_faces(); i += 2) {
    data().set_face_indices(i, i, i + 1, i + 2);
    data().set_face_indices(i + 1, i + 3, i + 1, i + 2);
  }
  set_vertices_color(kWhite);
  return true;
}

bool MeshRibbon::build_ribbon_v2() {
  if (!build_ribbon_v1()) return false;
  for (size_t i = 0; i < get_num_vertices(); ++i) data().set_color(i, ribbon_.points[i / 2].color);
  for (size_t joint = 1; joint + 1 < ribbon_.points.size(); ++joint) {
    const vec3 tangent = (direction(joint - 1) + direction(joint)).normalized();
    const vec3 mitre(-tangent.y, tangent.x, tangent.z);
    const float cosine = mitre.dot(sideways(joint - 1));
    write_pair(joint, mitre * (ribbon_.thickness / 2 / (cosine == 0 ? 1 : cosine)));
  }
  return true;
}

}  // namespace tvc
