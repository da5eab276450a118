#include "core/kernel/vertex_lighting.h"

#include <algorithm>

#include "core/render/vertex.h"
#include "core/scene/light.h"
#include "core/scene/material.h"

namespace tvc {
namespace {

float saturate(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

int compute_object_vertex_color(Object* object, std::size_t vertex, vec4& colour, const Material* material,
                                const Light* light, bool clamp) {
  return object && compute_object_vertex_color_v2(object, object->get_absolute_transform(), vertex, colour, material,
                                                  light, light ? light->get_absolute_position() : vec4(), clamp);
}

int compute_object_vertex_color_v2(Object* object, const mat4& transform, std::size_t index, vec4& colour,
                                   const Material* material, const Light* light, const vec4& light_position,
                                   bool clamp) {
  const Vertex* vertex = object ? object->get_vertex(index) : nullptr;
  if (!vertex) return 0;

  const vec4 ambient = vertex->color * (material ? material->get_ambient() : vec4());
  const vec4 diffuse = material ? material->get_diffuse() : vec4();
  if (light) {
    const vec3 to_light = light_position.get_vec3() - transform.transform_point(vertex->position.get_vec3());
    const vec3 normal = transform.transform_direction(vertex->normal.get_vec3()).normalized();
    const float attenuation = light->get_radius() > 0 ? saturate(1 - to_light.length() / light->get_radius()) : 0;
    colour = (ambient * light->get_ambient() + diffuse * light->get_diffuse() * normal.dot(to_light.normalized())) *
             attenuation;
  } else {
    colour = (ambient + diffuse) * vec4();
  }
  if (clamp) colour = {saturate(colour.x), saturate(colour.y), saturate(colour.z), saturate(colour.w)};
  return 1;
}

}  // namespace tvc
