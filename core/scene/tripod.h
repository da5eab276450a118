#pragma once

#include "core/math/mat4.h"

namespace tvc {

/// A position, an orientation and a scale, with the matrix that they make.
class Tripod {
 public:
  /// Inline, since scripts move objects every frame. A matrix that holds the translation as it is takes the new one
  /// at once, so that drawing it need not look at it again.
  void set_position(const vec4& position) {
    position_ = position.get_vec3();
    if (built_ && translation_is_position()) {
      transform_.set_translate(position_.x, position_.y, position_.z);
    } else {
      stale_ = true;
    }
  }
  void set_orientation(const quat& orientation);
  void set_scale(const vec3& scale);
  /// A `TransformOrder` number; any other value changes nothing.
  void set_transform_order(int order);

  /// Always with w 1.
  const vec4& get_position() const { return position_; }
  const quat& get_orientation() const { return orientation_; }
  const vec3& get_scale() const { return scale_; }
  TransformOrder get_transform_order() const { return order_; }

  /// Keeps the whole matrix, shear included, until the next change of a part. The parts are taken from it.
  void set_transform(const mat4& transform);
  /// The same, for a caller that knows the position and orientation. The scale stays as it is.
  void set_transform(const mat4& transform, const vec4& position, const quat& orientation);

  /// What is written into the matrix lasts until the next change of a part.
  mat4& get_transform();
  const mat4& get_transform() const {
    if (stale_) catch_up();
    return transform_;
  }

 private:
  vec4 position_;
  quat orientation_;
  vec3 scale_{1, 1, 1};
  TransformOrder order_ = TransformOrder::kTRS;
  /// Whether the matrix holds the translation as it is, so that a move need not build the rest again.
  bool translation_is_position() const { return order_ == TransformOrder::kTRS || order_ == TransformOrder::kTSR; }
  /// Builds the matrix from the parts.
  void catch_up() const;

  mutable mat4 transform_;
  mutable bool stale_ = false;
  /// The matrix is the parts' own, not one that was given or written into.
  mutable bool built_ = false;
};

}  // namespace tvc
