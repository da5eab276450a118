#include "core/scene/camera.h"

#include "core/render/renderer.h"

namespace tvc {
namespace {

struct FaceView {
  vec3 direction;
  vec3 up;
};

/// By `CUBEMAP_FACE`.
constexpr FaceView kFaceViews[] = {{kAxisX, -kAxisY},  {-kAxisX, -kAxisY}, {kAxisY, kAxisZ},
                                   {-kAxisY, -kAxisZ}, {kAxisZ, -kAxisY},  {-kAxisZ, -kAxisY}};

/// Turns OpenGL's clip space into Vulkan's.
constexpr mat4 kToVulkanClipSpace{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1};

float focal_length(float fov) { return 1 / std::tan(fov * kRadiansPerDegree / 2); }

mat4 with_handedness(const mat4& projection, bool right_handed) {
  return right_handed ? projection : projection * mat4().init_scale(1, 1, -1);
}

}  // namespace

Camera::Camera() {
  set_type(kType);
  build_projection_persp(60, static_cast<float>(viewport_.width) / static_cast<float>(viewport_.height), 1, 1000);
}

void Camera::build_projection_persp(float fov, float aspect, float z_near, float z_far, bool right_handed) {
  build_projection_persp_v2(fov, true, aspect, z_near, z_far, right_handed);
}

void Camera::build_projection_persp_v2(float fov, bool vertical, float aspect, float z_near, float z_far,
                                       bool right_handed) {
  const Projection kind = vertical ? Projection::kVerticalFov : Projection::kHorizontalFov;
  build_perspective({kind, fov, aspect, z_near, z_far, right_handed});
}

void Camera::build_projection_persp_v3(float horizontal_fov, float vertical_fov, float aspect, float z_near,
                                       float z_far, bool right_handed) {
  build_perspective({Projection::kBothFovs, vertical_fov, aspect, z_near, z_far, right_handed, horizontal_fov});
}

void Camera::build_projection_persp_vk(float fov, float aspect, float z_near, float z_far) {
  build_perspective({Projection::kVulkan, fov, aspect, z_near, z_far, true});
}

void Camera::build_perspective(const Lens& lens) {
  constexpr int kScaleX = 0;
  constexpr int kScaleY = 5;
  lens_ = lens;
  mat4 projection = mat4().buildRHPerspectiveProjectionMatrix(lens.fov, lens.aspect, lens.z_near, lens.z_far);
  if (lens.kind == Projection::kHorizontalFov) {
    projection[kScaleX] = focal_length(lens.fov);
    projection[kScaleY] = focal_length(lens.fov) * lens.aspect;
  } else if (lens.kind == Projection::kBothFovs) {
    projection[kScaleX] = focal_length(lens.horizontal_fov);
  } else if (lens.kind == Projection::kVulkan) {
    projection = kToVulkanClipSpace * projection;
  }
  projection_ = with_handedness(projection, lens.right_handed);
}

void Camera::build_projection_ortho(float left, float right, float bottom, float top, float z_near, float z_far,
                                    bool right_handed) {
  lens_ = {Projection::kOrthographic, lens_.fov, lens_.aspect, z_near, z_far, right_handed};
  projection_ = with_handedness(mat4().init_ortho(left, right, bottom, top, z_near, z_far), right_handed);
}

void Camera::set_fov(float fov) {
  lens_.fov = fov;
  if (lens_.kind != Projection::kOrthographic) build_perspective(lens_);
}

ClipDepth Camera::get_clip_depth() const {
  return lens_.kind == Projection::kVulkan ? ClipDepth::kZeroToOne : ClipDepth::kMinusOneToOne;
}

void Camera::set_position(const vec4& position) {
  Object::set_position(position);
  if (lookat_.w != 0) aim();
}

void Camera::set_lookat(const vec4& lookat) {
  lookat_ = lookat;
  aim();
}

void Camera::set_up(const vec4& up) {
  if (up.length() > 0) up_ = up.get_vec3();
  aim();
}

void Camera::set_view_params(const vec4& position, const vec4& lookat, const vec4& up, bool /*flag*/) {
  Object::set_position(position);
  lookat_ = lookat;
  set_up(up);
}

void Camera::aim() {
  const vec4 direction = lookat_.w != 0 ? lookat_ - get_position() : lookat_;
  if (direction.length() > 0) set_orientation(quat().lookat_v1(get_position(), direction, up_));
}

void Camera::set_pitch(float degrees) { turn(get_orientation() * kAxisX, degrees); }

void Camera::set_yaw(float degrees) { turn(up_, degrees); }

void Camera::set_roll(float degrees) { turn(get_orientation() * kAxisZ, degrees); }

void Camera::turn(const vec3& axis, float degrees) {
  set_orientation((quat().from_axis_angle(axis, degrees) * get_orientation()).normalize());
  keep_direction();
}

void Camera::keep_direction() { lookat_ = get_view_vector(); }

void Camera::set_orientation_cubemap(CUBEMAP_FACE face) {
  if (face < CUBEMAP_POSITIVE_X || face > CUBEMAP_NEGATIVE_Z) return;
  set_orientation(quat().lookat_v1(get_position(), kFaceViews[face].direction, kFaceViews[face].up));
  keep_direction();
}

void Camera::set_view_matrix(const mat4& view) {
  const mat4 placement = view.inversed();
  Object::set_position(placement.get_translation());
  set_orientation(placement.to_quat());
  keep_direction();
  view_ = {view, get_position(), get_orientation()};
}

const mat4& Camera::get_view_matrix() const {
  if (view_.position != get_position() || view_.orientation != get_orientation()) {
    const mat4 rotation = mat4().from_quat(get_orientation().conjugate().normalize());
    view_ = {rotation * mat4().init_translate(-get_position().get_vec3()), get_position(), get_orientation()};
  }
  return reflected_view_ = view_.matrix * reflection_;
}

void Camera::set_reflection_matrix(const mat4& reflection) { reflection_ = reflection; }

void Camera::set_reflection_matrix(const vec4& point, const vec4& normal) {
  set_reflection_matrix(vec4(normal.get_vec3(), -normal.dot(point)));
}

void Camera::set_reflection_matrix(const vec4& plane) { reflection_.init_reflection(plane); }

void Camera::bind(Renderer* renderer, bool viewport, bool scissor, bool projection, bool view,
                  bool fixed_pipeline) const {
  if (!renderer) return;
  const auto [x, y, width, height] = viewport_;
  if (viewport) renderer->set_viewport(nullptr, x, y, width, height);
  if (scissor) renderer->set_scissor(nullptr, x, y, width, height);
  if (projection) renderer->set_projection_matrix(projection_, fixed_pipeline);
  if (view) renderer->set_view_matrix(get_view_matrix(), fixed_pipeline);
}

void Camera::frustum_update(const mat4* projection, const mat4* view) {
  frustum_ = Frustum((projection ? *projection : projection_) * (view ? *view : get_view_matrix()), get_clip_depth());
}

bool Camera::frustum_check_sphere(const vec4& center, float radius) const {
  return frustum_.touches_sphere(center.get_vec3(), radius);
}

bool Camera::frustum_check_sphere(const BoundingVolume& volume) const {
  return frustum_.touches_sphere(volume.get_absolute_center(), volume.get_absolute_sphere_radius());
}

bool Camera::frustum_check_aa_box(const BoundingVolume& volume) const {
  return frustum_.touches_box(volume.get_absolute_center(), volume.get_absolute_size());
}

}  // namespace tvc
