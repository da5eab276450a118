#include "engine/host_api/calculations.h"

#include "core/math/math.h"
#include "core/runtime/colour.h"
#include "core/runtime/encoding.h"
#include "core/scene/camera.h"
#include "core/scene/ray_caster.h"
#include "core/scene/trackball.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_state.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using namespace tvc;

namespace {

/// Null stands for the zero vector.
vec3 vector_of(const float* xyz) { return xyz ? vec3(xyz) : vec3(); }

void put_quat(float* out, const quat& q) { put(out, vec4(q.ptr())); }

template <typename Action>
int with_trackball(Action action) {
  return with_core([&](Core3D& core) { core.demo_state().with_locked<Trackball>(action); });
}

int project(const Camera& camera, const mat4& model, const float* point, float* position) {
  vec4 result;
  if (!point || !position ||
      !Math::project_3d_to_2d_v2(camera.get_projection_matrix(), camera.get_view_matrix(), model, camera.get_viewport(),
                                 vec4(point), &result)) {
    return 0;
  }
  position[0] = result.x;
  position[1] = result.y;
  return 1;
}

}  // namespace

int tve_utils_math_normalize_vec3(const float* vector, float* unit) {
  if (!unit || vector_of(vector).length() == 0) return 0;
  put(unit, vec3(vector).normalized());
  return 1;
}

int tve_utils_math_length_vec3(const float* a, const float* b, float* length) {
  if (!length || (!a && !b)) return 0;
  *length = (vector_of(b) - vector_of(a)).length();
  return 1;
}

void tve_utils_quat_from_euler_angles(float* quaternion, float about_x, float about_y, float about_z) {
  put_quat(quaternion, quat().from_euler(about_x, about_y, about_z));
}

void tve_utils_quat_from_vectors_rotation(float* quaternion, const float* from, const float* to) {
  put_quat(quaternion, quat().from_vector_rotation(vector_of(from).normalized(), vector_of(to).normalized()));
}

void tve_utils_quat_from_lookat(float* quaternion, const float* eye, const float* target, const float* up) {
  put_quat(quaternion, quat().lookat_v1(vector_of(eye), vector_of(target) - vector_of(eye), vector_of(up)));
}

void tve_utils_math_from_to_rotation(const float* from, const float* to, float (*matrix)[3]) {
  if (matrix) Math::from_to_rotation(vector_of(from), vector_of(to), matrix);
}

void tve_utils_math_quat_from_rotation_matrix3x3(const float* matrix, float* quaternion) {
  if (!matrix) return;
  mat4 rotation;
  for (int axis = 0; axis < 3; ++axis) rotation.set_column(axis, {vec3(matrix + 3 * axis), 0});
  put_quat(quaternion, rotation.to_quat());
}

int tve_utils_trackball_init(float radius, int width, int height) {
  return with_trackball([&](Trackball& ball) { ball.set(radius, width, height); });
}

void tve_utils_trackball_get_orientation(int x0, int y0, int x1, int y1, float* quaternion) {
  with_trackball([&](Trackball& ball) { put_quat(quaternion, ball.getRotationQuaternion(x0, y0, x1, y1)); });
}

int tve_utils_project_3d_to_2d_v1(int camera, int object, const float* point, float* position) {
  return with_both<Camera, Object>(
      0, camera, object, [&](Camera& c, Object& o) { return project(c, o.get_absolute_transform(), point, position); });
}

int tve_utils_project_3d_to_2d_v2(int camera, const float* point, float* position) {
  return with<Camera>(camera, [&](Camera& c) { return project(c, mat4(), point, position); });
}

int tve_utils_raycast_get_ray(int window, int x, int y, int camera, float* origin, float* direction, int orthographic) {
  const auto get_ray = orthographic == 1 ? RayCaster::get_ray_ortho_cam : RayCaster::get_ray;
  Ray ray;
  if (!with<Camera>(window, camera, [&](Camera& c) { return get_ray(&c, x, y, ray); })) return 0;
  put(origin, ray.origin.get_vec3());
  put(direction, ray.direction.get_vec3());
  return 1;
}

int tve_utils_raycast_object(int window, const float* origin, const float* direction, int object, size_t* triangle,
                             float* distance, float* point, bool test_sphere) {
  if (!origin || !direction) return 0;
  const Ray ray{vec3(origin), {vec3(direction), 0}};
  RayIntersection hit;
  if (!with<Object>(window, object,
                    [&](Object& o) { return RayCaster::cast_ray_object_v2(ray, &o, hit, test_sphere); }))
    return 0;
  put(triangle, hit.triangle_index);
  put(distance, hit.distance);
  put(point, hit.point.get_vec3());
  return 1;
}

int tve_utils_hex_color_to_rgb(const char* text, float* rgb) {
  std::string digits(utils::view(text));
  if (digits.starts_with('#')) digits.erase(0, 1);
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  const auto bytes = utils::from_hex(digits);
  if (!rgb || !bytes || bytes->size() != 3) return 0;
  put(rgb, vec3((*bytes)[0], (*bytes)[1], (*bytes)[2]) / 255);
  return 1;
}

unsigned tve_utils_pack_rgba(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  return Math::pack_rgba_u8(r, g, b, a);
}

void tve_utils_unpack_rgba(unsigned packed, unsigned char* r, unsigned char* g, unsigned char* b, unsigned char* a) {
  Math::unpack_rgba_u32(packed, r, g, b, a);
}

void tve_utils_hsv2rgb(const float* hsv, float* rgb) { put(rgb, utils::hsv2rgb(vector_of(hsv))); }
void tve_utils_rgb2hsv(const float* rgb, float* hsv) { put(hsv, utils::rgb2hsv(vector_of(rgb))); }

void tve_utils_rgb_change_saturation(float* rgb, float factor) {
  put(rgb, utils::rgb_change_saturation(vector_of(rgb), factor));
}

std::uint64_t tve_utils_align_up_u64(std::uint64_t value, std::uint64_t alignment) {
  return utils::align_up_u64(value, alignment);
}

std::uint32_t tve_utils_align_up_u32(std::uint32_t value, std::uint32_t alignment) {
  return utils::align_up_u32(value, alignment);
}

std::uint64_t tve_utils_align_down_u64(std::uint64_t value, std::uint64_t alignment) {
  return utils::align_down_u64(value, alignment);
}

std::uint32_t tve_utils_align_down_u32(std::uint32_t value, std::uint32_t alignment) {
  return utils::align_down_u32(value, alignment);
}
