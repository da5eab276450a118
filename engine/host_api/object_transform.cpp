#include "engine/host_api/object_transform.h"

#include "core/scene/object.h"
#include "engine/host_api/creation.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Object;
using tvc::quat;

int tve_object_create(int* object) {
  return object && create_default(0, scene_graph_create_default_node_object, object);
}

// --- Position and scale

int TVE_C_Object_Set_Position(int object, float x, float y, float z) {
  // Made before the look-up, so that the values are stored once, where the call takes them.
  const tvc::vec4 position(x, y, z, 1);
  return with<Object>(object, [&](Object& o) { o.set_position(position); });
}

int TVE_C_Object_Set_Position_ptr(tvc::Object* object, float x, float y, float z) {
  return with_pointer(object, [&](Object& o) { o.set_position(x, y, z); });
}

int tve_object_get_position(int object, float* x, float* y, float* z) {
  return with<Object>(object, [&](Object& o) { put(x, y, z, o.get_position().get_vec3()); });
}

int tve_object_get_position_ptr(tvc::Object* object, float* x, float* y, float* z) {
  return with_pointer(object, [&](Object& o) { put(x, y, z, o.get_position().get_vec3()); });
}

int tve_object_get_absolute_position(int object, float* x, float* y, float* z) {
  return with<Object>(object, [&](Object& o) { put(x, y, z, o.get_absolute_position().get_vec3()); });
}

int tve_object_get_absolute_position_ptr(tvc::Object* object, float* x, float* y, float* z) {
  return with_pointer(object, [&](Object& o) { put(x, y, z, o.get_absolute_position().get_vec3()); });
}

int tve_c_object_get_distance(int object, int other, float* distance) {
  return distance && with_both<Object, Object>(0, object, other, [&](Object& a, Object& b) {
           *distance = (a.get_absolute_position() - b.get_absolute_position()).length();
         });
}

int TVE_C_Object_Set_Scale(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.set_scale(x, y, z); });
}

int TVE_C_Object_Set_Scale_ptr(tvc::Object* object, float x, float y, float z) {
  return with_pointer(object, [&](Object& o) { o.set_scale(x, y, z); });
}

// --- Orientation

int tve_object_set_orientation(int object, float x, float y, float z, float w) {
  return with<Object>(object, [&](Object& o) { o.set_orientation({x, y, z, w}); });
}

int tve_object_set_orientation_v2(int object, float from_x, float from_y, float from_z, float to_x, float to_y,
                                  float to_z) {
  return with<Object>(object, [&](Object& o) {
    o.set_orientation(quat().from_vector_rotation({from_x, from_y, from_z, 0}, {to_x, to_y, to_z, 0}));
  });
}

int TVE_C_Object_Set_Orientation_Euler(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) { o.set_orientation_euler_xyz(x, y, z); });
}

int TVE_C_Object_Set_Orientation_Euler_ptr(tvc::Object* object, float x, float y, float z) {
  return with_pointer(object, [&](Object& o) { o.set_orientation_euler_xyz(x, y, z); });
}

int tve_object_rotate(int object, float x, float y, float z, float w, int mode) {
  return with<Object>(object, [&](Object& o) { o.rotate({x, y, z, w}, mode); });
}

int tve_object_get_orientation(int object, float* x, float* y, float* z, float* w) {
  return with<Object>(object, [&](Object& o) { put(x, y, z, w, tvc::vec4(o.get_orientation().ptr())); });
}

int tve_object_get_absolute_orientation(int object, float* quaternion) {
  return with<Object>(object, [&](Object& o) { put(quaternion, tvc::vec4(o.get_absolute_orientation().ptr())); });
}

int tve_object_get_orientation_euler_angles(int object, float* x, float* y, float* z) {
  return with<Object>(object, [&](Object& o) { o.get_orientation_euler_angles(x, y, z); });
}

int tve_object_get_absolute_orientation_euler_angles(int object, float* x, float* y, float* z) {
  return with<Object>(object, [&](Object& o) { o.get_absolute_orientation_euler_angles(x, y, z); });
}

int tve_object_get_orientation_vectors(int object, float* x_axis, float* y_axis, float* z_axis) {
  return with<Object>(object, [&](Object& o) { o.get_orientation_vectors_v2(x_axis, y_axis, z_axis); });
}

int tve_object_get_absolute_orientation_vectors(int object, float* x_axis, float* y_axis, float* z_axis) {
  return with<Object>(object, [&](Object& o) { o.get_absolute_orientation_vectors_v2(x_axis, y_axis, z_axis); });
}

int tve_object_get_plane_equation(int object, float* a, float* b, float* c, float* d) {
  return with<Object>(object, [&](Object& o) { o.get_plane_equation(a, b, c, d); });
}

// --- The whole transform

int tve_object_set_transform(int object, const float* matrix) {
  return matrix && with<Object>(object, [&](Object& o) { o.set_transform(matrix); });
}

int tve_object_get_transform(int object, float* matrix) {
  return with<Object>(object, [&](Object& o) { o.get_transform().to_float_array(matrix); });
}

int tve_object_copy_transform(int destination, int source) {
  return with_both<Object, Object>(0, destination, source,
                                   [](Object& to, Object& from) { to.set_transform(tvc::mat4(from.get_transform())); });
}

int tve_object_transform_update_scale(int object, float x, float y, float z) {
  return with<Object>(object, [&](Object& o) {
    constexpr int kColumn = 4, kTranslation = 3 * kColumn;
    tvc::mat4& matrix = *o.get_transform_mat4_ptr();
    const float factors[] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
      matrix[axis * kColumn + axis] *= factors[axis];
      matrix[kTranslation + axis] *= factors[axis];
    }
  });
}

int tve_object_set_transform_order(int object, int order) {
  return with<Object>(object, [&](Object& o) { o.get_tripod()->set_transform_order(order); });
}

int tve_object_set_absolute_transform_update_mode(int object, int mode) {
  return with<Object>(object, [&](Object& o) { o.absolute_transform_set_update_mode(mode); });
}
