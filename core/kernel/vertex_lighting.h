#pragma once

#include <cstddef>

#include "core/math/mat4.h"

namespace tvc {

class Light;
class Material;
class Object;

/// Lights one vertex on the CPU: its colour times the ambient terms, plus the diffuse terms times N · L, fading
/// to nothing at the light's radius. A missing material or light has the colours (0, 0, 0, 1). Returns 0 for a
/// null object and for a vertex that is not there or not interleaved.
int compute_object_vertex_color(Object* object, std::size_t vertex, vec4& colour, const Material* material,
                                const Light* light, bool clamp);
/// The same with the object's world transform and the light's position given.
int compute_object_vertex_color_v2(Object* object, const mat4& transform, std::size_t vertex, vec4& colour,
                                   const Material* material, const Light* light, const vec4& light_position,
                                   bool clamp);

}  // namespace tvc
