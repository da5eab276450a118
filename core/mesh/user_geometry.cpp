#include <algorithm>

#include "core/mesh/mesh.h"
#include "core/runtime/log.h"

namespace tvc {

size_t Mesh::user_geometry_add_vertex(const vec4& position) {
  builder_.vertices.push_back({.position = position, .uv0 = {}, .normal = {}, .color = {1, 1, 1, 1}});
  update_build_state(true);
  return builder_.vertices.size() - 1;
}

int Mesh::set_user_vertex(size_t i, vec4 Vertex::*part, const vec4& value) {
  if (i >= builder_.vertices.size()) return 0;
  builder_.vertices[i].*part = value;
  update_build_state(true);
  return 1;
}

int Mesh::user_geometry_add_face32(unsigned a, unsigned b, unsigned c) {
  builder_.faces.push_back({a, b, c});
  update_build_state(true);
  return 1;
}

int Mesh::user_geometry_cleanup() {
  const bool had_any = has_user_geometry();
  builder_ = {};
  return had_any;
}

bool Mesh::_user_geometry_build() {
  const auto& [vertices, faces] = builder_;
  if (faces.empty()) return false;
  for (const auto& [a, b, c] : faces) {
    if (std::max({a, b, c}) < vertices.size()) continue;
    tracef_error("Mesh %s - face <%u ; %u ; %u> needs more than the %zu vertices added.", get_name(), a, b, c,
                 vertices.size());
    return false;
  }
  if (!alloc_geometry(vertices.size(), faces.size())) return false;

  for (size_t i = 0; i < vertices.size(); ++i) {
    record_->set_position(i, vertices[i].position.get_vec3());
    record_->set_normal(i, vertices[i].normal.get_vec3());
    record_->set_color(i, vertices[i].color);
    record_->set_uv0(i, vertices[i].uv0);
  }
  record_->set_triangles(faces);
  user_geometry_cleanup();
  return true;
}

}  // namespace tvc
