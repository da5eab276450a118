#include "core/scene/tripod.h"

#include <utility>

namespace tvc {

void Tripod::set_orientation(const quat& orientation) {
  orientation_ = orientation;
  stale_ = true;
}

void Tripod::set_scale(const vec3& scale) {
  scale_ = scale;
  stale_ = true;
}

void Tripod::set_transform_order(int order) {
  if (order < 0 || order > static_cast<int>(TransformOrder::kRST)) return;
  order_ = static_cast<TransformOrder>(order);
  stale_ = true;
}

void Tripod::set_transform(const mat4& transform) {
  scale_ = transform.get_scale();
  set_transform(transform, transform.get_translation(), transform.to_quat());
}

void Tripod::set_transform(const mat4& transform, const vec4& position, const quat& orientation) {
  transform_ = transform;
  position_ = position.get_vec3();
  orientation_ = orientation;
  stale_ = built_ = false;
}

void Tripod::catch_up() const {
  transform_.init_transform(position_.get_vec3(), quat(orientation_).normalize(), scale_, order_);
  built_ = true;
  stale_ = false;
}

mat4& Tripod::get_transform() {
  std::as_const(*this).get_transform();
  built_ = false;  // the caller may write into it
  return transform_;
}

}  // namespace tvc
