// An object's life, transform and bounding volume.

#include "core/scene/object.h"

#include <algorithm>
#include <optional>

#include "core/scene/object_helpers.h"

namespace tvc {
namespace {

void write_euler_angles(const quat& orientation, float* x, float* y, float* z) {
  const vec3 angles = orientation.to_euler_angles();
  if (x) *x = angles.x;
  if (y) *y = angles.y;
  if (z) *z = angles.z;
}

void write_axes(quat orientation, float* x_axis, float* y_axis, float* z_axis) {
  const mat4 rotation = mat4().from_quat(orientation.normalize());
  const float* column = rotation.ptr();
  for (float* axis : {x_axis, y_axis, z_axis}) {
    if (axis) std::copy_n(column, 3, axis);
    column += 4;
  }
}

}  // namespace

Object::Object() { set_type(kType); }

Object::~Object() = default;

// Out of line, so that callers make the virtual call outright instead of testing for this override to run a copy.
void Object::set_position(const vec4& position) { tripod_.set_position(position); }

int Object::_build() {
  bounding_volume_update(true);
  return Node::_build();
}

int Object::_cleanup(Renderer* renderer) {
  remove_all_materials(renderer);
  if (helpers_) helpers_->cleanup(renderer);
  return Node::_cleanup(renderer);
}

void Object::rotate(const quat& rotation, int mode) {
  set_orientation((mode == 0 ? get_orientation() * rotation : rotation * get_orientation()).normalize());
}

void Object::get_orientation_euler_angles(float* x, float* y, float* z) const {
  write_euler_angles(get_orientation(), x, y, z);
}

void Object::get_orientation_vectors_v2(float* x_axis, float* y_axis, float* z_axis) const {
  write_axes(get_orientation(), x_axis, y_axis, z_axis);
}

void Object::set_transform(const float* transform) {
  if (transform) set_transform(mat4(transform));
}

void Object::set_transform_v2(const mat4& transform, const vec4& position, const quat& orientation) {
  tripod_.set_transform(transform, position, orientation);
}

mat4 Object::transform_through_ancestors() const {
  // The ancestors not yet visited belong between these two products. A side stays empty until it has a factor, so
  // that an object whose parents are no objects costs no product at all.
  std::optional<mat4> left;
  std::optional<mat4> right;
  for (const Node* node = this; node; node = node->get_parent()) {
    const Object* object = node_cast<Object>(node);
    if (!object) continue;
    const mat4& local = object->get_transform();
    if (object->absolute_mode_ == kLocalTimesParents) {
      left = left ? *left * local : local;
    } else {
      right = right ? local * *right : local;
    }
  }
  if (left && right) return *left * *right;
  return left ? *left : right.value_or(mat4());
}

float* Object::get_absolute_transform_float_ptr() {
  absolute_transform_ = get_absolute_transform();
  return absolute_transform_.ptr();
}

void Object::get_absolute_orientation_euler_angles(float* x, float* y, float* z) const {
  write_euler_angles(get_absolute_orientation(), x, y, z);
}

void Object::get_absolute_orientation_vectors_v2(float* x_axis, float* y_axis, float* z_axis) const {
  write_axes(get_absolute_orientation(), x_axis, y_axis, z_axis);
}

void Object::get_plane_equation(float* a, float* b, float* c, float* d) const {
  const vec3 normal = get_absolute_orientation() * kAxisY;
  if (a) *a = normal.x;
  if (b) *b = normal.y;
  if (c) *c = normal.z;
  if (d) *d = -get_absolute_position().dot(normal);
}

void Object::bounding_volume_update(bool recompute) {
  if (recompute) {
    bounds_.reset();
    _bounding_volume_compute();
  }
  bounds_.update(get_absolute_transform());
}

void Object::_bounding_volume_compute() {
  bool first = true;
  for_each_child<Object>(this, [&](Object& child) {
    child.bounding_volume_update(true);
    BoundingVolume volume = child.bounds_;
    if (volume.get_size() == vec3()) return;  // a light or a camera takes no room
    volume.update(child.get_transform());
    const vec3 low = volume.get_absolute_center() - volume.get_absolute_size() / 2;
    const vec3 high = low + volume.get_absolute_size();
    bounds_.set_aabb_min(first ? low : min_of(low, bounds_.get_aabb_min().get_vec3()));
    bounds_.set_aabb_max(first ? high : max_of(high, bounds_.get_aabb_max().get_vec3()));
    first = false;
  });
  Object::_update_bounding_sphere();
}

void Object::_update_bounding_sphere() { bounds_.set_sphere_radius(bounds_.get_size().length() / 2); }

}  // namespace tvc
