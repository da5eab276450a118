#pragma once

#include "core/math/vec.h"

namespace tvc {

/// The unit normal on the side from which the corners run counter-clockwise; zero for a triangle without area.
inline vec3 triangle_normal(const vec3& a, const vec3& b, const vec3& c) { return (c - b).cross(a - b).normalized(); }

}  // namespace tvc
