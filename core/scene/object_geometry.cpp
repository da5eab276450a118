// The operations on vertices and faces, as far as they only travel down the tree.

#include "core/render/vertex.h"
#include "core/scene/object.h"

namespace tvc {

std::size_t Object::get_num_vertices_v2(Node* start) {
  std::size_t count = get_num_vertices();
  for_each_child<Object>(start ? start : this, [&](Object& child) { count += child.get_num_vertices_v2(); });
  return count;
}

std::size_t Object::get_num_faces_v2(Node* start) {
  std::size_t count = get_num_faces();
  for_each_child<Object>(start ? start : this, [&](Object& child) { count += child.get_num_faces_v2(); });
  return count;
}

Vertex Object::get_vertex_v2(std::size_t) { return {}; }

int Object::compute_faces_normal(Node* start) {
  for_each_child<Object>(start ? start : this, [](Object& child) { child.compute_faces_normal(&child); });
  return 1;
}

int Object::compute_vertices_normal(Node* start) {
  for_each_child<Object>(start ? start : this, [](Object& child) { child.compute_vertices_normal(&child); });
  return 1;
}

int Object::average_vertices_normal(float threshold, Node* start) {
  for_each_child<Object>(start ? start : this,
                         [&](Object& child) { child.average_vertices_normal(threshold, &child); });
  return 1;
}

void Object::translate_vertices_position(const vec4& offset, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.translate_vertices_position(offset, &child); });
}

void Object::translate_vertices_position(const vec3& offset, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.translate_vertices_position(offset, &child); });
}

void Object::scale_vertices_position(const vec4& scale, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.scale_vertices_position(scale, &child); });
}

void Object::rotate_vertices_position(float x, float y, float z, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.rotate_vertices_position(x, y, z, &child); });
}

void Object::rotate_vertices_position(const quat& rotation, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.rotate_vertices_position(rotation, &child); });
}

void Object::set_vertices_color(const vec4& color, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.set_vertices_color(color, &child); });
}

void Object::set_vertices_color(float r, float g, float b, float a, Node* start) {
  set_vertices_color(vec4(r, g, b, a), start);
}

void Object::flip_faces(Node* start) {
  for_each_child<Object>(start, [](Object& child) { child.flip_faces(&child); });
}

void Object::flip_vertex_normals(Node* start) {
  for_each_child<Object>(start, [](Object& child) { child.flip_vertex_normals(&child); });
}

void Object::set_tessellation_state(bool state, Node* start) {
  for_each_child<Object>(start, [&](Object& child) { child.set_tessellation_state(state, &child); });
}

}  // namespace tvc
