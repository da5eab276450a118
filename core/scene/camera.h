#pragma once

#include "core/math/viewport.h"
#include "core/render/renderer_types.h"
#include "core/scene/frustum.h"
#include "core/scene/object.h"

namespace tvc {

/// A projection, a view and a viewport. The view is that of the object's own position and orientation, looking down
/// its -Z axis. A new camera is at the origin with a 60 degree perspective from 1 to 1000.
class Camera : public Object {
 public:
  static constexpr NodeType kType = NodeType::kCamera;

  Camera();

  // --- Projection. Angles are in degrees. A left-handed projection sees along +Z of view space.

  /// `fov` is vertical; a `z_far` of `kInfiniteFar` means no far plane.
  void build_projection_persp(float fov, float aspect, float z_near, float z_far, bool right_handed = true);
  void build_projection_persp_v2(float fov, bool vertical, float aspect, float z_near, float z_far,
                                 bool right_handed = true);
  /// The aspect is only recorded.
  void build_projection_persp_v3(float horizontal_fov, float vertical_fov, float aspect, float z_near, float z_far,
                                 bool right_handed = true);
  /// To Vulkan's clip space: depth from 0 to 1, and y pointing down.
  void build_projection_persp_vk(float fov, float aspect, float z_near, float z_far);
  void build_projection_ortho(float left, float right, float bottom, float top, float z_near, float z_far,
                              bool right_handed = true);
  /// Holds until a projection is built again.
  void set_projection_matrix(const mat4& projection) { projection_ = projection; }
  /// Builds the last perspective projection again with this angle. An orthographic camera only records it.
  void set_fov(float fov);

  float get_fov() const { return lens_.fov; }
  float get_aspect() const { return lens_.aspect; }
  float get_znear() const { return lens_.z_near; }
  float get_zfar() const { return lens_.z_far; }
  ClipDepth get_clip_depth() const;
  const mat4& get_projection_matrix() const { return projection_; }
  const float* get_projection_matrix_float_ptr() const { return projection_.ptr(); }
  mat4 get_inv_projection_matrix() const { return projection_.inversed(); }

  // --- View.

  /// A camera that looks at a point keeps looking at it.
  void set_position(const vec4& position) override;
  using Object::set_position;
  /// A point (w 1) or a direction (w 0).
  void set_lookat(const vec4& lookat);
  /// Also the axis of `set_yaw`.
  void set_up(const vec4& up);
  /// The three above at once. The flag makes no difference.
  void set_view_params(const vec4& position, const vec4& lookat, const vec4& up, bool flag = false);
  /// Turn the camera further, counter-clockwise about its right axis, the up vector and its backward axis. It then
  /// keeps its direction when it moves.
  void set_pitch(float degrees);
  void set_yaw(float degrees);
  void set_roll(float degrees);
  /// Looks from the position through one face of a cube map, the way up that the face is stored.
  void set_orientation_cubemap(CUBEMAP_FACE face);
  /// Holds until the camera moves or turns; position and orientation follow from it.
  void set_view_matrix(const mat4& view);

  /// Unit vectors with w 0.
  vec4 get_view_vector() const { return {get_orientation() * -kAxisZ, 0}; }
  vec4 get_up_vector() const { return {get_orientation() * kAxisY, 0}; }
  /// Includes the reflection. These refer to the camera's own copy, which the next of these calls may overwrite.
  const mat4& get_view_matrix() const;
  const mat4* get_view_matrix_ptr() const { return &get_view_matrix(); }
  const float* get_view_matrix_float_ptr() const { return get_view_matrix().ptr(); }
  mat4 get_inv_view_matrix() const { return get_view_matrix().inversed(); }

  /// What the world is transformed by before it is viewed, for a mirror: a matrix, the plane through a point with a
  /// normal, or the plane ax + by + cz + d = 0. The identity at first.
  void set_reflection_matrix(const mat4& reflection);
  void set_reflection_matrix(const vec4& point, const vec4& normal);
  void set_reflection_matrix(const vec4& plane);

  void set_viewport(int x, int y, int width, int height) { viewport_.set(x, y, width, height); }
  const Viewport& get_viewport() const { return viewport_; }

  /// Gives the renderer the chosen parts, in this order. With `fixed_pipeline` the matrices go there too.
  void bind(Renderer* renderer, bool viewport, bool scissor, bool projection, bool view, bool fixed_pipeline) const;

  // --- Visibility, judged by the planes of the last `frustum_update`. Before the first, everything is visible.

  /// A null matrix stands for the camera's own.
  void frustum_update(const mat4* projection = nullptr, const mat4* view = nullptr);
  bool frustum_check_point(float x, float y, float z) const { return frustum_.touches_sphere({x, y, z}, 0); }
  bool frustum_check_sphere(const vec4& center, float radius) const;
  bool frustum_check_sphere(const BoundingVolume& volume) const;
  bool frustum_check_aa_box(const BoundingVolume& volume) const;

 private:
  enum class Projection { kVerticalFov, kHorizontalFov, kBothFovs, kVulkan, kOrthographic };

  struct Lens {
    Projection kind;
    float fov;
    float aspect;
    float z_near;
    float z_far;
    bool right_handed;
    float horizontal_fov = 0;  ///< for `kBothFovs`
  };

  /// The view without the reflection, and the placement that it stands for.
  struct View {
    mat4 matrix;
    vec4 position;
    quat orientation;
  };

  void build_perspective(const Lens& lens);
  void aim();
  void turn(const vec3& axis, float degrees);
  void keep_direction();

  Lens lens_{};
  mat4 projection_;
  vec4 lookat_{0, 0, -1, 0};
  vec3 up_ = kAxisY;
  mat4 reflection_;
  mutable View view_;
  mutable mat4 reflected_view_;
  Viewport viewport_{0, 0, 800, 600};
  Frustum frustum_;
};

}  // namespace tvc
