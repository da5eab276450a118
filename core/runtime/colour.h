#pragma once

#include "core/math/vec.h"

// Channels, saturation and value run from 0 to 1; hue is in degrees.
namespace tvc::utils {

/// Hue wraps at 360. A negative one gives a grey.
vec3 hsv2rgb(const vec3& hsv);
/// The hue is below 360, and 0 for a grey.
vec3 rgb2hsv(const vec3& rgb);
/// Scales the colour's distance from the grey of its perceived brightness.
vec3 rgb_change_saturation(const vec3& rgb, float factor);

}  // namespace tvc::utils
