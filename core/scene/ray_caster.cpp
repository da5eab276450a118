#include "core/scene/ray_caster.h"

#include <optional>
#include <utility>

#include "core/render/geometry_core.h"
#include "core/scene/camera.h"

namespace tvc {
namespace {

constexpr float kFarthest = 1e13f;

/// The view-space point of the near plane under a window position.
std::optional<vec3> near_point(const Camera* camera, int x, int y) {
  if (!camera) return {};
  const Viewport& viewport = camera->get_viewport();
  if (viewport.width <= 0 || viewport.height <= 0) return {};

  const float right = 2 * (static_cast<float>(x) - viewport.x) / viewport.width - 1;
  const float down = 2 * (static_cast<float>(y) - viewport.y) / viewport.height - 1;
  const bool vulkan = camera->get_clip_depth() == ClipDepth::kZeroToOne;
  const vec4 point =
      camera->get_inv_projection_matrix() * (vulkan ? vec4(right, down, 0, 1) : vec4(right, -down, -1, 1));
  if (point.w == 0) return {};
  return point.get_vec3() / point.w;
}

int make_world_ray(const Camera& camera, const vec3& origin, const vec3& direction, Ray& ray) {
  const mat4 to_world = camera.get_inv_view_matrix();
  ray = {to_world.transform_point(origin), {to_world.transform_direction(direction).normalized(), 0}};
  return 1;
}

bool misses_sphere(const Ray& ray, const vec3& center, float radius) {
  const vec3 to_center = center - ray.origin.get_vec3();
  const vec3 direction = ray.direction.get_vec3().normalized();
  const float along = std::fmax(to_center.dot(direction), 0.0f);
  return (to_center - direction * along).length() > radius;
}

/// The distance at which the ray's line meets a triangle, by Cramer's rule on its barycentric coordinates.
std::optional<float> intersect(const Ray& ray, const vec3& a, const vec3& b, const vec3& c) {
  const vec3 direction = ray.direction.get_vec3();
  const vec3 normal = (b - a).cross(c - a);
  const float facing = -direction.dot(normal);
  if (facing == 0) return {};

  // The margin keeps a ray from slipping between two triangles that share an edge.
  constexpr float kMargin = 1e-6f;
  const vec3 offset = ray.origin.get_vec3() - a;
  const vec3 sweep = offset.cross(direction);
  const float u = (c - a).dot(sweep) / facing;
  const float v = -(b - a).dot(sweep) / facing;
  if (u < -kMargin || v < -kMargin || u + v > 1 + kMargin) return {};
  return offset.dot(normal) / facing;
}

/// Calls `visit(number, face)` for the triangles of the faces, of the index list, or else of the vertices themselves.
template <class Visit>
void for_each_triangle(GeometryCore& geometry, Visit visit) {
  if (geometry.get_num_faces() > 0 && !geometry.has_index_list()) {
    for (std::size_t i = 0; i < geometry.get_num_faces(); ++i) visit(i, *geometry.get_face_indices(i));
    return;
  }
  const PRIMITIVE_TYPE primitive = geometry.get_primitive_type();
  if (primitive != PRIMITIVE_TRIANGLES && primitive != PRIMITIVE_TRIANGLE_STRIP) return;

  const std::span<const std::uint32_t> list = geometry.get_index_list();
  const auto index = [&](std::size_t i) { return list.empty() ? static_cast<std::uint32_t>(i) : list[i]; };
  const std::size_t count = list.empty() ? geometry.get_num_vertices() : list.size();
  const std::size_t step = primitive == PRIMITIVE_TRIANGLES ? 3 : 1;
  for (std::size_t i = 0; i + 2 < count; i += step) visit(i / step, FaceU32{index(i), index(i + 1), index(i + 2)});
}

}  // namespace

int RayCaster::get_ray(const Camera* camera, int x, int y, Ray& ray) {
  const std::optional<vec3> point = near_point(camera, x, y);
  return point ? make_world_ray(*camera, {}, *point, ray) : 0;
}

int RayCaster::get_ray_ortho_cam(const Camera* camera, int x, int y, Ray& ray) {
  const std::optional<vec3> point = near_point(camera, x, y);
  return point ? make_world_ray(*camera, *point, camera->get_inv_projection_matrix().transform_direction(kAxisZ), ray)
               : 0;
}

int RayCaster::cast_ray_object_v2(const Ray& ray, Object* object, RayIntersection& result, bool test_sphere) {
  GeometryCore* geometry = object && object->is_type_of(NodeType::kMesh) ? object->get_geometry_core() : nullptr;
  if (!geometry) return 0;

  const mat4 transform = object->get_absolute_transform();
  BoundingVolume bounds = object->bounding_volume_get();
  bounds.update(transform);
  // A radius of 0 is that of a volume that was never computed.
  const float radius = bounds.get_absolute_sphere_radius();
  if (test_sphere && radius > 0 && misses_sphere(ray, bounds.get_absolute_center(), radius)) return 0;

  RayIntersection nearest{.object = object, .distance = kFarthest};
  const auto corner = [&](std::uint32_t vertex) { return transform.transform_point(geometry->get_position(vertex)); };
  for_each_triangle(*geometry, [&](std::size_t number, const FaceU32& face) {
    const std::optional<float> distance = intersect(ray, corner(face.a), corner(face.b), corner(face.c));
    if (distance && *distance > 0 && *distance < nearest.distance) {
      nearest.distance = *distance;
      nearest.triangle_index = number;
      nearest.hit = true;
    }
  });
  if (!nearest.hit) return 0;
  nearest.point = ray.origin.get_vec3() + ray.direction.get_vec3() * nearest.distance;
  result = nearest;
  return 1;
}

}  // namespace tvc
