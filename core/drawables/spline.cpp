#include "core/drawables/spline.h"

#include "core/math/math.h"

namespace tvc {
namespace {

constexpr std::size_t kDimension = 3;
constexpr std::size_t kKeyframeSize = kDimension + 1;

}  // namespace

std::size_t MiniSpline::add_keyframe(float time, float x, float y, float z) {
  keyframes_.insert(keyframes_.end(), {time, x, y, z});
  return keyframes_.size() / kKeyframeSize - 1;
}

int MiniSpline::set_keyframe(std::size_t index, float time, float x, float y, float z) {
  if (index >= keyframes_.size() / kKeyframeSize) return 0;
  vec4(time, x, y, z).to_float_array(&keyframes_[index * kKeyframeSize]);
  return 1;
}

void MiniSpline::get_value(float time, float result[4]) const {
  float value[kDimension] = {};
  if (!keyframes_.empty())
    Math::catmull_rom(keyframes_.data(), keyframes_.size() / kKeyframeSize, kDimension, time, value);
  vec4(vec3(value)).to_float_array(result);
}

}  // namespace tvc
