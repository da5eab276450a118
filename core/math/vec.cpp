#include "core/math/vec.h"

namespace tvc {

void vec4::rotate_y(float degrees) {
  const float c = std::cos(degrees * kRadiansPerDegree);
  const float s = std::sin(degrees * kRadiansPerDegree);
  set(x * c + z * s, y, -x * s + z * c, w);
}

void vec4::rotate_z(float degrees) {
  const float c = std::cos(degrees * kRadiansPerDegree);
  const float s = std::sin(degrees * kRadiansPerDegree);
  set(x * c - y * s, x * s + y * c, z, w);
}

}  // namespace tvc
