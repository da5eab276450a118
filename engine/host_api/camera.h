#pragma once

// Cameras. Angles are in degrees, projections are right-handed, and matrices are 16 floats, column by column. In a
// perspective projection a far distance of -1 means no far plane.

namespace tvc {
class Camera;
class Object;
class Renderer;
}  // namespace tvc

// --- Creation

/// Creates a perspective camera with a vertical field of view.
int TVE_C_Camera_Create_Perspective(int* camera, float fov, float aspect, float z_near, float z_far);

/// Creates a perspective camera whose field of view is vertical or horizontal.
int TVE_C_Camera_Create_Perspective_v2(int* camera, float fov, bool vertical, float aspect, float z_near, float z_far);

/// Creates a perspective camera from both fields of view; the aspect has no effect.
int TVE_C_Camera_Create_Perspective_v3(int* camera, float horizontal_fov, float vertical_fov, float aspect,
                                       float z_near, float z_far);

/// Creates a perspective camera for Vulkan, where depth runs from 0 to 1 and y points down.
int tve_camera_create_perspective_projection_vk(int* camera, float fov, float aspect, float z_near, float z_far);

/// Creates a camera at a position that looks at a point, fills the window, and sees 60 degrees from 1 to 1000.
int TVE_C_Camera_Create_Perspective_Default_Settings(int* camera, float x, float y, float z, float target_x,
                                                     float target_y, float target_z);

/// Creates an orthographic camera.
int TVE_C_Camera_Create_Ortho(int* camera, float left, float right, float bottom, float top, float z_near, float z_far);

/// Creates an orthographic camera at (0, 0, 1) that fills the window, with one unit to a pixel and the origin in the
/// middle. Its near distance is 1 and its far distance -1.
int TVE_C_Camera_Create_Ortho_Default_Settings(int* camera);

// --- Projection and viewport

/// Gives a camera a perspective projection with a vertical field of view.
int TVE_C_Camera_Update_Perspective(int camera, float fov, float aspect, float z_near, float z_far);
int TVE_C_Camera_Update_Perspective_ptr(tvc::Camera* camera, float fov, float aspect, float z_near, float z_far);

/// Gives a camera a perspective projection whose field of view is vertical or horizontal.
int TVE_C_Camera_Update_Perspective_v2(int camera, float fov, bool vertical, float aspect, float z_near, float z_far);

/// Gives a camera a perspective projection for Vulkan.
int tve_camera_update_perspective_projection_vk(int camera, float fov, float aspect, float z_near, float z_far);

/// Gives a camera an orthographic projection.
int TVE_C_Camera_Update_Ortho(int camera, float left, float right, float bottom, float top, float z_near, float z_far);
int TVE_C_Camera_Update_Ortho_ptr(tvc::Camera* camera, float left, float right, float bottom, float top, float z_near,
                                  float z_far);

/// Changes the field of view of a perspective camera.
int TVE_C_Camera_Set_FOV(int camera, float fov);

/// Gets the field of view.
int TVE_C_Camera_Get_FOV(int camera, float* fov);

/// Replaces the projection by a matrix.
int tve_camera_set_projection_matrix(int camera, const float* matrix);

/// Gets the projection matrix.
int tve_camera_get_projection_matrix(int camera, float* matrix);

/// Sets the rectangle, in pixels, that the camera draws into.
int TVE_C_Camera_Set_Viewport(int camera, int x, int y, int width, int height);
int tve_camera_set_viewport_ptr(tvc::Camera* camera, int x, int y, int width, int height);

// --- View

/// Places a camera. One that looks at a point keeps looking at it.
int tve_camera_set_position(int camera, float x, float y, float z);
int TVE_C_Camera_Set_Position_ptr(tvc::Camera* camera, float x, float y, float z);

/// Gets a camera's position.
int tve_camera_get_position(int camera, float* x, float* y, float* z);

/// Makes a camera look at a point (w 1) or along a direction (w 0).
int tve_camera_set_lookat(int camera, float x, float y, float z, float w);

/// Makes a camera look at a point.
int TVE_C_Camera_Set_Lookat_ptr(tvc::Camera* camera, float x, float y, float z);

/// Sets the direction that is to be up in the picture.
int tve_camera_set_up(int camera, float x, float y, float z, float w);

/// Gets the unit vector along which a camera looks.
int tve_camera_get_view(int camera, float* x, float* y, float* z);

/// Gets the unit vector that is up in the picture.
int tve_camera_get_up(int camera, float* x, float* y, float* z);

/// Turns a camera further: upwards (pitch), to the left (yaw), or counter-clockwise about its line of sight (roll).
int tve_camera_set_pitch(int camera, float angle);
int tve_camera_set_yaw(int camera, float angle);
int tve_camera_set_roll(int camera, float angle);

/// Gets the angles of the line of sight about X, Y and Z. They do not tell which way is up.
int tve_camera_get_euler_angles(int camera, float* pitch, float* yaw, float* roll);

/// Makes a camera look through one face of a cube map: 0 to 5 for +X, -X, +Y, -Y, +Z and -Z.
int tve_camera_set_orientation_cubemap(int camera, int face);

/// Replaces the view by a matrix; position and orientation follow.
int tve_camera_set_view_matrix(int camera, const float* matrix);

/// Gets the view matrix, with the reflection in it.
int tve_camera_get_view_matrix(int camera, float* matrix);

/// Gets the rotation of the view matrix, as the four floats of a quaternion.
int tve_camera_get_view_quaternion(int camera, float* quaternion);

/// Places a camera on a built-in curve around the origin, from its start at `t` 0 to its end at 1.
int tve_camera_spline(int camera, float t);

// --- Mirrors

/// Makes a camera see the world mirrored in the plane through a point with a normal, three floats each. Without one of
/// them it sees it plainly again.
int tve_camera_set_reflection_matrix_v1(int camera, const float* point, const float* normal);

/// Makes a camera see the world mirrored in the plane ax + by + cz + d = 0. Without one it sees it plainly again.
int tve_camera_set_reflection_matrix_v2(int camera, const float* plane);

/// Makes a camera see the world transformed by a matrix.
int tve_camera_set_reflection_matrix_v3(int camera, const float* matrix);

// --- Drawing through a camera

/// Makes what is drawn next use the camera's viewport, which is also the scissor rectangle, its projection and its
/// view.
int tve_camera_bind(int window, int camera);
int tve_camera_bind_ptr(tvc::Renderer* renderer, tvc::Camera* camera);

/// Binds only the chosen parts of a camera. With `fixed_pipeline` the matrices also go to OpenGL's matrix stacks.
int tve_camera_bind_v2(int window, int camera, bool viewport, bool scissor, bool projection, bool view,
                       bool fixed_pipeline);

/// Loads the chosen matrices into OpenGL's matrix stacks. With an object, the view times the object's matrix is loaded
/// whatever `view` says.
int TVE_C_Camera_Load_GL2_Matrix(int window, int camera, bool projection, bool view, int object);
int TVE_C_Camera_Load_GL2_Matrix_ptr(tvc::Renderer* renderer, tvc::Camera* camera, bool projection, bool view,
                                     tvc::Object* object);

// --- Visibility

/// Records what the camera sees now, for the tests below. Until it has run for a camera, they find everything in
/// view, however far behind the camera it lies.
int tve_camera_frustum_update(int camera);

/// Gets 1 when a point is in view, else 0; 1 for any point until `tve_camera_frustum_update` has run.
int tve_camera_frustum_check_point(int camera, float x, float y, float z, int* inside);

/// Gets 1 when some of a sphere is in view, else 0; 1 for any until `tve_camera_frustum_update` has run.
int tve_camera_frustum_check_sphere(int camera, float radius, float x, float y, float z, int* inside);

/// Gets 1 when some of an object's bounding sphere, or box, is in view where it was at its last update. Else 0;
/// 1 for any object until `tve_camera_frustum_update` has run.
int tve_camera_frustum_check_object_sphere(int camera, int object, int* inside);
int tve_camera_frustum_check_object_aa_box(int camera, int object, int* inside);
