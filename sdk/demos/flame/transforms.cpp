#include "sdk/demos/flame/transforms.h"

#include <utility>

#include "core/math/math.h"

using namespace tvc;

vec4 FF_Random::genPoint(float a, float b) {
  const float z = genRange(a, b), y = genRange(a, b), x = genRange(a, b);
  return {x, y, z, 1};
}

FF_Transform FF_Transform::random(FF_Random& numbers) {
  return {.position = numbers.genPoint(-1.4f, 1.4f),
          .scale = numbers.genPoint(0.3f, 1),
          .rotation = numbers.genPoint(0, 359)};
}

mat4 FF_Transform::getMatrix() const {
  return mat4().init_translate(position) * mat4().init_euler_angles(rotation.x, rotation.y, rotation.z) *
         mat4().init_scale(scale);
}

void FF_AnimTransform::random(FF_Random& numbers) {
  from_ = FF_Transform::random(numbers);
  to_ = FF_Transform::random(numbers);
}

void FF_AnimTransform::advance(float fraction, FF_Random& numbers) {
  if (total_ >= 1) {
    total_ = 0;
    from_ = std::exchange(to_, FF_Transform::random(numbers));
  }
  total_ += fraction;
}

FF_Transform FF_AnimTransform::getTransform() const {
  const float eased = Math::smoothstepf(0, 1, total_);
  return {Math::mix_4f(from_.position, to_.position, eased), Math::mix_4f(from_.scale, to_.scale, eased),
          Math::mix_4f(from_.rotation, to_.rotation, eased)};
}
