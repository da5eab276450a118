#include "engine/host_api/object_geometry.h"

#include "core/scene/object.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Object;
using tvc::vec4;

namespace {

/// A mesh does not pass a colour on to its children, so the tree is walked here.
void paint_tree(Object& object, const vec4& color) {
  object.set_vertices_color(color);
  tvc::for_each_child<Object>(&object, [&](Object& child) { paint_tree(child, color); });
}

}  // namespace

int tve_object_get_num_vertices(int object, size_t* count) {
  return count && with<Object>(object, [&](Object& o) { *count = o.get_num_vertices(); });
}

int tve_object_get_num_vertices_ptr(tvc::Object* object, size_t* count) {
  return with_pointer(object, [&](Object& o) { put(count, o.get_num_vertices()); });
}

int tve_object_get_num_vertices_v2(int object, size_t* count) {
  return count && with<Object>(object, [&](Object& o) { *count = o.get_num_vertices_v2(); });
}

int tve_object_get_num_faces(int object, size_t* count) {
  return count && with<Object>(object, [&](Object& o) { *count = o.get_num_faces(); });
}

int tve_object_get_num_faces_ptr(tvc::Object* object, size_t* count) {
  return with_pointer(object, [&](Object& o) { put(count, o.get_num_faces()); });
}

int tve_object_get_num_faces_v2(int object, size_t* count) {
  return count && with<Object>(object, [&](Object& o) { *count = o.get_num_faces_v2(); });
}

int tve_object_dump_all_vertices_and_faces(int object, bool vertices, bool faces) {
  return with<Object>(object, [&](Object& o) {
    if (vertices) o.dump_all_vertices();
    if (faces) o.dump_all_faces();
  });
}

// --- Edits of an object and of all objects below it

int tve_object_compute_faces_normal(int object) {
  return with<Object>(object, [](Object& o) { o.compute_faces_normal(&o); });
}

int tve_object_compute_vertices_normal(int object) {
  return with<Object>(object, [](Object& o) { o.compute_vertices_normal(&o); });
}

int tve_object_average_vertices_normal(int object, float threshold) {
  return with<Object>(object, [&](Object& o) { o.average_vertices_normal(threshold, &o); });
}

int tve_object_set_vertices_color(int object, float r, float g, float b, float a) {
  return with<Object>(object, [&](Object& o) { paint_tree(o, {r, g, b, a}); });
}

int tve_object_translate_vertices_position(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.translate_vertices_position(tvc::vec3(x, y, z), &o); });
}

int tve_object_scale_vertices_position(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.scale_vertices_position({x, y, z, 1}, &o); });
}

int tve_object_rotate_vertices_quaternion(int object, float x, float y, float z, float w) {
  return with<Object>(object, [&](Object& o) { o.rotate_vertices_position(tvc::quat(x, y, z, w), &o); });
}

int tve_object_rotate_vertices_euler_xyz(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.rotate_vertices_position(x, y, z, &o); });
}

int tve_object_flip_faces(int object) {
  return with<Object>(object, [](Object& o) { o.flip_faces(&o); });
}

int tve_object_flip_vertex_normals(int object) {
  return with<Object>(object, [](Object& o) { o.flip_vertex_normals(&o); });
}

// --- The bounding volume: a box and a sphere. Their values in the world are those of the last update.

int tve_object_bounding_volume_update(int object, int recompute) {
  return with<Object>(object, [&](Object& o) { o.bounding_volume_update(recompute != 0); });
}

int tve_c_object_update_bounding_volume(int object) { return tve_object_bounding_volume_update(object, 0); }

int tve_object_bounding_volume_set_radius(int object, float radius) {
  return with<Object>(object, [&](Object& o) { o.bounding_volume_set_sphere_radius(radius); });
}

int tve_object_bounding_volume_set_aabb_min(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.bounding_volume_set_aabb_min({x, y, z, 1}); });
}

int tve_object_bounding_volume_set_aabb_max(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.bounding_volume_set_aabb_max({x, y, z, 1}); });
}

int tve_object_bounding_volume_get_center_radius(int object, float* sphere) {
  return tve_c_object_get_global_bounding_volume(object, nullptr, sphere, sphere ? sphere + 3 : nullptr);
}

int tve_object_bounding_volume_get_size(int object, float* size) {
  return tve_c_object_get_global_bounding_volume(object, size, nullptr, nullptr);
}

int tve_c_object_get_bounding_volume(int object, float* size, float* center, float* radius) {
  return with<Object>(object, [&](Object& o) {
    put(size, o.get_bounding_box_size());
    put(center, o.get_bounding_volume_center());
    put(radius, o.get_bounding_sphere_radius());
  });
}

int tve_c_object_get_global_bounding_volume(int object, float* size, float* center, float* radius) {
  return with<Object>(object, [&](Object& o) {
    put(size, o.get_absolute_bounding_box_size());
    put(center, o.get_absolute_bounding_volume_center());
    put(radius, o.get_absolute_bounding_sphere_radius());
  });
}
