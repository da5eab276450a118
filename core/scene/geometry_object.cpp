#include "core/scene/geometry_object.h"

#include <algorithm>

#include "core/render/gpu_program_data.h"
#include "core/render/renderer.h"

namespace tvc {

int GeometryObject::_build() {
  generate_if_needed();
  return Object::_build();
}

void GeometryObject::generate_if_needed() {
  if (!get_build_state()) return;
  update_build_state(false);
  generate();
}

int GeometryObject::_cleanup(Renderer* renderer) {
  if (renderer) renderer->vertex_buffer_gcore_kill(&geometry_);
  return Object::_cleanup(renderer);
}

void GeometryObject::_render(Renderer* renderer) { render_with_material(renderer, get_material_by_index(0)); }

void GeometryObject::render_geometry_prepare(Renderer* renderer) {
  generate_if_needed();
  if (!renderer || geometry_.get_num_vertices() == 0) return;
  if (renderer->get_api_type() == API3D_OPENGL) {
    const GpuProgramData* program = renderer->gpu_program_get_active_program();
    geometry_.set_use_generic_vertex_attribs_state(program && program->get_use_generic_vertex_attribs_state());
  }
  renderer->vertex_buffer_gcore_upload(nullptr, &geometry_);
  renderer->vertex_buffer_gcore_update(&geometry_);
  renderer->vertex_buffer_gcore_bind(&geometry_);
}

void GeometryObject::render_geometry_draw(Renderer* renderer) {
  if (renderer && geometry_.get_num_vertices() > 0 && geometry_.get_vertex_draw_count() > 0) {
    renderer->vertex_buffer_gcore_draw(&geometry_);
  }
}

void GeometryObject::render_geometry_finish(Renderer* renderer) {
  if (renderer && geometry_.get_num_vertices() > 0) renderer->vertex_buffer_gcore_unbind(&geometry_);
}

int GeometryObject::allocate_vertices(std::size_t count, PRIMITIVE_TYPE primitive) {
  geometry_.set_primitive_type(primitive);
  geometry_.set_alloc_params_num_vertices(count);
  return geometry_.alloc_vertex_data();
}

int GeometryObject::set_vertices(std::span<const Vertex> vertices, PRIMITIVE_TYPE primitive) {
  if (vertices.empty()) {
    geometry_.free_vertex_data();
    return 1;
  }
  if (vertices.size() != geometry_.get_num_vertices() || !geometry_.get_vertex_ptr()) {
    geometry_.get_alloc_params_ptr()->separate_arrays = false;
    if (!allocate_vertices(vertices.size(), primitive)) return 0;
  }
  std::ranges::copy(vertices, geometry_.get_vertex_ptr());
  geometry_.update_interleaved_vertex_array_set_state(true);
  geometry_.set_primitive_type(primitive);
  set_vertex_draw_range(0, std::ssize(vertices));
  return 1;
}

void GeometryObject::set_vertex_draw_range(long long first, long long count) {
  const auto total = static_cast<long long>(geometry_.get_num_vertices());
  first = std::clamp(first, 0LL, total);
  count = std::clamp(count, 0LL, total - first);
  geometry_.set_vertex_draw_range(static_cast<unsigned>(first), static_cast<unsigned>(count));
}

void GeometryObject::set_tessellation_state(bool state, Node* start) {
  geometry_.tessellation = state;
  Object::set_tessellation_state(state, start);
}

void GeometryObject::transform_vertices(const mat4& transform) {
  generate_if_needed();
  for (std::size_t i = 0; i < geometry_.get_num_vertices(); ++i) {
    const vec4 position = geometry_.get_position_4f(i);
    geometry_.set_position(i, vec4(transform.transform_point(position.get_vec3()), position.w));
  }
}

void GeometryObject::translate_vertices_position(const vec4& offset, Node* start) {
  translate_vertices_position(offset.get_vec3(), start);
}

void GeometryObject::translate_vertices_position(const vec3& offset, Node* start) {
  transform_vertices(mat4().init_translate(offset));
  Object::translate_vertices_position(offset, start);
}

void GeometryObject::scale_vertices_position(const vec4& scale, Node* start) {
  transform_vertices(mat4().init_scale(scale));
  Object::scale_vertices_position(scale, start);
}

void GeometryObject::rotate_vertices_position(float x, float y, float z, Node* start) {
  rotate_vertices_position(quat().from_euler(x, y, z), start);
}

void GeometryObject::rotate_vertices_position(const quat& rotation, Node* start) {
  transform_vertices(mat4().from_quat(rotation));
  Object::rotate_vertices_position(rotation, start);
}

void GeometryObject::set_vertices_color(const vec4& color, Node* start) {
  generate_if_needed();
  for (std::size_t i = 0; i < geometry_.get_num_vertices(); ++i) geometry_.set_color(i, color);
  Object::set_vertices_color(color, start);
}

void GeometryObject::_bounding_volume_compute() {
  generate_if_needed();
  if (geometry_.get_num_vertices() == 0) return;
  vec3 low = geometry_.get_position(0);
  vec3 high = low;
  for (std::size_t i = 1; i < geometry_.get_num_vertices(); ++i) {
    low = min_of(low, geometry_.get_position(i));
    high = max_of(high, geometry_.get_position(i));
  }
  bounding_volume_set_aabb_min(low);
  bounding_volume_set_aabb_max(high);
  _update_bounding_sphere();
}

void GeometryObject::_update_bounding_sphere() {
  const vec3 center = get_bounding_volume_center();
  float radius = 0;
  for (std::size_t i = 0; i < geometry_.get_num_vertices(); ++i) {
    radius = std::max(radius, (geometry_.get_position(i) - center).length());
  }
  bounding_volume_set_sphere_radius(radius);
}

}  // namespace tvc
