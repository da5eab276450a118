#pragma once

#include <vector>

#include "core/scene/object.h"

namespace tvc {

/// A Catmull-Rom path through key frames, which are expected in the order of their times. It draws nothing.
class MiniSpline : public Object {
 public:
  static constexpr NodeType kType = NodeType::kMiniSpline;

  MiniSpline() { set_type(kType); }

  /// Returns the new key frame's index.
  std::size_t add_keyframe(float time, float x, float y, float z);
  /// 0 past the end.
  int set_keyframe(std::size_t index, float time, float x, float y, float z);
  /// Writes (x, y, z, 1); the origin without key frames. Outside their times the nearer end holds.
  void get_value(float time, float result[4]) const;

 private:
  /// Four floats for each key frame.
  std::vector<float> keyframes_;
};

}  // namespace tvc
