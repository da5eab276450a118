#include "engine/host_api/camera.h"

#include <iterator>

#include "core/math/math.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "engine/host_api/creation.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Camera;
using tvc::mat4;
using tvc::Object;
using tvc::vec3;
using tvc::vec4;

namespace {

constexpr float kDefaultFov = 60;
constexpr float kDefaultNear = 1;
constexpr float kDefaultFar = 1000;

/// The key frames of the built-in flight: a time and a position each.
constexpr int kFlightColumns = 4;
constexpr float kFlight[] = {
    0.00f, 0,   20, 10,   //
    0.25f, -30, 20, 0,    //
    0.50f, 0,   10, -30,  //
    0.75f, 30,  10, 0,    //
    1.00f, 0,   20, 30,
};

template <typename SetUp>
int create_camera(int* camera, SetUp set_up) {
  const SceneNode* node = create_node(find_window(0), scene_graph_create_default_node_camera);
  if (node) set_up(static_cast<Camera&>(*node->get_TVC_node()));
  return put_id(camera, node);
}

/// `object` may be null.
void load_gl2_matrices(tvc::Renderer& renderer, const Camera& camera, bool projection, bool view,
                       const Object* object) {
  const mat4 model_view =
      object ? camera.get_view_matrix() * object->get_absolute_transform() : camera.get_view_matrix();
  renderer.gl2_matrix_load(projection ? camera.get_projection_matrix_float_ptr() : nullptr,
                           view || object ? model_view.ptr() : nullptr, nullptr, nullptr);
}

}  // namespace

// --- Creation

int TVE_C_Camera_Create_Perspective(int* camera, float fov, float aspect, float z_near, float z_far) {
  return TVE_C_Camera_Create_Perspective_v2(camera, fov, true, aspect, z_near, z_far);
}

int TVE_C_Camera_Create_Perspective_v2(int* camera, float fov, bool vertical, float aspect, float z_near, float z_far) {
  return create_camera(camera, [&](Camera& c) { c.build_projection_persp_v2(fov, vertical, aspect, z_near, z_far); });
}

int TVE_C_Camera_Create_Perspective_v3(int* camera, float horizontal_fov, float vertical_fov, float aspect,
                                       float z_near, float z_far) {
  return create_camera(
      camera, [&](Camera& c) { c.build_projection_persp_v3(horizontal_fov, vertical_fov, aspect, z_near, z_far); });
}

int tve_camera_create_perspective_projection_vk(int* camera, float fov, float aspect, float z_near, float z_far) {
  return create_camera(camera, [&](Camera& c) { c.build_projection_persp_vk(fov, aspect, z_near, z_far); });
}

int TVE_C_Camera_Create_Perspective_Default_Settings(int* camera, float x, float y, float z, float target_x,
                                                     float target_y, float target_z) {
  const Window3D* window = find_window(0);
  return window && create_camera(camera, [&](Camera& c) {
           const int width = window->get_width(), height = window->get_height();
           const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
           c.build_projection_persp(kDefaultFov, aspect, kDefaultNear, kDefaultFar);
           c.set_viewport(0, 0, width, height);
           c.set_view_params({x, y, z, 1}, {target_x, target_y, target_z, 1}, {tvc::kAxisY, 0});
         });
}

int TVE_C_Camera_Create_Ortho(int* camera, float left, float right, float bottom, float top, float z_near,
                              float z_far) {
  return create_camera(camera, [&](Camera& c) { c.build_projection_ortho(left, right, bottom, top, z_near, z_far); });
}

int TVE_C_Camera_Create_Ortho_Default_Settings(int* camera) {
  const Window3D* window = find_window(0);
  return window && create_camera(camera, [&](Camera& c) {
           const int width = window->get_width(), height = window->get_height();
           const float right = static_cast<float>(width) / 2, top = static_cast<float>(height) / 2;
           c.build_projection_ortho(-right, right, -top, top, 1, -1);
           c.set_viewport(0, 0, width, height);
           c.set_position(0, 0, 1);
         });
}

// --- Projection and viewport

int TVE_C_Camera_Update_Perspective(int camera, float fov, float aspect, float z_near, float z_far) {
  return TVE_C_Camera_Update_Perspective_v2(camera, fov, true, aspect, z_near, z_far);
}

int TVE_C_Camera_Update_Perspective_ptr(tvc::Camera* camera, float fov, float aspect, float z_near, float z_far) {
  return with_pointer(camera, [&](Camera& c) { c.build_projection_persp(fov, aspect, z_near, z_far); });
}

int TVE_C_Camera_Update_Perspective_v2(int camera, float fov, bool vertical, float aspect, float z_near, float z_far) {
  return with<Camera>(camera, [&](Camera& c) { c.build_projection_persp_v2(fov, vertical, aspect, z_near, z_far); });
}

int tve_camera_update_perspective_projection_vk(int camera, float fov, float aspect, float z_near, float z_far) {
  return with<Camera>(camera, [&](Camera& c) { c.build_projection_persp_vk(fov, aspect, z_near, z_far); });
}

int TVE_C_Camera_Update_Ortho(int camera, float left, float right, float bottom, float top, float z_near, float z_far) {
  return with<Camera>(camera, [&](Camera& c) { c.build_projection_ortho(left, right, bottom, top, z_near, z_far); });
}

int TVE_C_Camera_Update_Ortho_ptr(tvc::Camera* camera, float left, float right, float bottom, float top, float z_near,
                                  float z_far) {
  return with_pointer(camera, [&](Camera& c) { c.build_projection_ortho(left, right, bottom, top, z_near, z_far); });
}

int TVE_C_Camera_Set_FOV(int camera, float fov) {
  return with<Camera>(camera, [&](Camera& c) { c.set_fov(fov); });
}

int TVE_C_Camera_Get_FOV(int camera, float* fov) {
  return fov && with<Camera>(camera, [&](Camera& c) { *fov = c.get_fov(); });
}

int tve_camera_set_projection_matrix(int camera, const float* matrix) {
  return matrix && with<Camera>(camera, [&](Camera& c) { c.set_projection_matrix(mat4(matrix)); });
}

int tve_camera_get_projection_matrix(int camera, float* matrix) {
  return matrix && with<Camera>(camera, [&](Camera& c) { c.get_projection_matrix().to_float_array(matrix); });
}

int TVE_C_Camera_Set_Viewport(int camera, int x, int y, int width, int height) {
  return with<Camera>(camera, [&](Camera& c) { c.set_viewport(x, y, width, height); });
}

int tve_camera_set_viewport_ptr(tvc::Camera* camera, int x, int y, int width, int height) {
  return with_pointer(camera, [&](Camera& c) { c.set_viewport(x, y, width, height); });
}

// --- View

int tve_camera_set_position(int camera, float x, float y, float z) {
  return with<Camera>(camera, [&](Camera& c) { c.set_position(x, y, z); });
}

int TVE_C_Camera_Set_Position_ptr(tvc::Camera* camera, float x, float y, float z) {
  return with_pointer(camera, [&](Camera& c) { c.set_position(x, y, z); });
}

int tve_camera_get_position(int camera, float* x, float* y, float* z) {
  return with<Camera>(camera, [&](Camera& c) { put(x, y, z, c.get_position().get_vec3()); });
}

int tve_camera_set_lookat(int camera, float x, float y, float z, float w) {
  return with<Camera>(camera, [&](Camera& c) { c.set_lookat({x, y, z, w}); });
}

int TVE_C_Camera_Set_Lookat_ptr(tvc::Camera* camera, float x, float y, float z) {
  return with_pointer(camera, [&](Camera& c) { c.set_lookat({x, y, z, 1}); });
}

int tve_camera_set_up(int camera, float x, float y, float z, float w) {
  return with<Camera>(camera, [&](Camera& c) { c.set_up({x, y, z, w}); });
}

int tve_camera_get_view(int camera, float* x, float* y, float* z) {
  return with<Camera>(camera, [&](Camera& c) { put(x, y, z, c.get_view_vector().get_vec3()); });
}

int tve_camera_get_up(int camera, float* x, float* y, float* z) {
  return with<Camera>(camera, [&](Camera& c) { put(x, y, z, c.get_up_vector().get_vec3()); });
}

int tve_camera_set_pitch(int camera, float angle) {
  return with<Camera>(camera, [&](Camera& c) { c.set_pitch(angle); });
}

int tve_camera_set_yaw(int camera, float angle) {
  return with<Camera>(camera, [&](Camera& c) { c.set_yaw(angle); });
}

int tve_camera_set_roll(int camera, float angle) {
  return with<Camera>(camera, [&](Camera& c) { c.set_roll(angle); });
}

int tve_camera_get_euler_angles(int camera, float* pitch, float* yaw, float* roll) {
  return with<Camera>(camera, [&](Camera& c) {
    const vec4 view = c.get_view_vector();
    put(pitch, view.project_on_plane(tvc::kAxisX).pitch());
    put(yaw, view.project_on_plane(tvc::kAxisY).yaw());
    put(roll, view.project_on_plane(tvc::kAxisZ).roll());
  });
}

int tve_camera_set_orientation_cubemap(int camera, int face) {
  return with<Camera>(camera, [&](Camera& c) { c.set_orientation_cubemap(static_cast<tvc::CUBEMAP_FACE>(face)); });
}

int tve_camera_set_view_matrix(int camera, const float* matrix) {
  return matrix && with<Camera>(camera, [&](Camera& c) { c.set_view_matrix(mat4(matrix)); });
}

int tve_camera_get_view_matrix(int camera, float* matrix) {
  return matrix && with<Camera>(camera, [&](Camera& c) { c.get_view_matrix().to_float_array(matrix); });
}

int tve_camera_get_view_quaternion(int camera, float* quaternion) {
  return quaternion &&
         with<Camera>(camera, [&](Camera& c) { put(quaternion, vec4(c.get_view_matrix().to_quat().ptr())); });
}

int tve_camera_spline(int camera, float t) {
  return with<Camera>(camera, [&](Camera& c) {
    vec4 position;
    tvc::Math::catmull_rom(kFlight, std::size(kFlight) / kFlightColumns, kFlightColumns - 1, t, position.ptr());
    c.set_position(position);
  });
}

// --- Mirrors

int tve_camera_set_reflection_matrix_v1(int camera, const float* point, const float* normal) {
  if (!point || !normal) return tve_camera_set_reflection_matrix_v2(camera, nullptr);
  return with<Camera>(camera, [&](Camera& c) { c.set_reflection_matrix(vec4(vec3(point), 1), vec4(vec3(normal), 0)); });
}

int tve_camera_set_reflection_matrix_v2(int camera, const float* plane) {
  return with<Camera>(
      camera, [&](Camera& c) { c.set_reflection_matrix(plane ? mat4().init_reflection(vec4(plane)) : mat4()); });
}

int tve_camera_set_reflection_matrix_v3(int camera, const float* matrix) {
  return matrix && with<Camera>(camera, [&](Camera& c) { c.set_reflection_matrix(mat4(matrix)); });
}

// --- Drawing through a camera

int tve_camera_bind(int window, int camera) {
  return with<Camera>(window, camera, [](Camera& c, Window3D& w) {
    c.bind(w.get_renderer(), true, true, true, true, !w.get_core_profile_state());
  });
}

int tve_camera_bind_ptr(tvc::Renderer* renderer, tvc::Camera* camera) {
  return with_pointer(renderer, camera, [&](Camera& c) {
    c.bind(renderer, true, true, true, true, c.get_use_fixed_mvp_matrices_state());
  });
}

int tve_camera_bind_v2(int window, int camera, bool viewport, bool scissor, bool projection, bool view,
                       bool fixed_pipeline) {
  return with<Camera>(window, camera, [&](Camera& c, Window3D& w) {
    c.bind(w.get_renderer(), viewport, scissor, projection, view, fixed_pipeline);
  });
}

int TVE_C_Camera_Load_GL2_Matrix(int window, int camera, bool projection, bool view, int object) {
  return with_renderer(window, [&](tvc::Renderer& renderer, Window3D& w) {
    return with<Camera>(window, camera,
                        [&](Camera& c) { load_gl2_matrices(renderer, c, projection, view, find<Object>(w, object)); });
  });
}

int TVE_C_Camera_Load_GL2_Matrix_ptr(tvc::Renderer* renderer, tvc::Camera* camera, bool projection, bool view,
                                     tvc::Object* object) {
  return with_pointer(renderer, camera,
                      [&](Camera& c) { load_gl2_matrices(*renderer, c, projection, view, checked(object)); });
}

// --- Visibility

int tve_camera_frustum_update(int camera) {
  return with<Camera>(camera, [](Camera& c) { c.frustum_update(); });
}

int tve_camera_frustum_check_point(int camera, float x, float y, float z, int* inside) {
  return inside && with<Camera>(camera, [&](Camera& c) { *inside = c.frustum_check_point(x, y, z); });
}

int tve_camera_frustum_check_sphere(int camera, float radius, float x, float y, float z, int* inside) {
  return inside && with<Camera>(camera, [&](Camera& c) { *inside = c.frustum_check_sphere({x, y, z, 1}, radius); });
}

int tve_camera_frustum_check_object_sphere(int camera, int object, int* inside) {
  return inside && with_both<Camera, Object>(0, camera, object, [&](Camera& c, Object& o) {
           *inside = c.frustum_check_sphere(o.bounding_volume_get());
         });
}

int tve_camera_frustum_check_object_aa_box(int camera, int object, int* inside) {
  return inside && with_both<Camera, Object>(0, camera, object, [&](Camera& c, Object& o) {
           *inside = c.frustum_check_aa_box(o.bounding_volume_get());
         });
}
