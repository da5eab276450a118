#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/math/vec.h"

namespace tvc {

/// Takes the points in order and groups each that is in no group yet with the later free points that lie within
/// `threshold` of it on every axis. Calls `visit` with the rising indices of each group of two or more.
/// The time grows in proportion to the points.
void for_each_coincident_group(std::span<const vec3> points, float threshold,
                               const std::function<void(std::span<const uint32_t>)>& visit);

}  // namespace tvc
