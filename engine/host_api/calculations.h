#pragma once

#include <cstddef>
#include <cstdint>

// Small calculations. A vector is three floats and a quaternion four: x, y, z and w. Angles are in degrees, colour
// channels run from 0 to 1, and window positions are pixels with y growing downwards, as the mouse's does.

// --- Vectors and rotations

/// Gets the vector of length 1 in a direction. 0 for a zero vector.
int tve_utils_math_normalize_vec3(const float* vector, float* unit);

/// Gets the distance between two points; a null one is the origin.
int tve_utils_math_length_vec3(const float* a, const float* b, float* length);

/// Gets the product of the rotations about Y, X and Z.
void tve_utils_quat_from_euler_angles(float* quaternion, float about_x, float about_y, float about_z);

/// Gets the shortest rotation that turns one direction into another.
void tve_utils_quat_from_vectors_rotation(float* quaternion, const float* from, const float* to);

/// Gets the orientation whose -Z axis points from an eye to a target.
void tve_utils_quat_from_lookat(float* quaternion, const float* eye, const float* target, const float* up);

/// Gets the shortest rotation from one direction to another as a matrix: the images of the three axes, in turn.
void tve_utils_math_from_to_rotation(const float* from, const float* to, float (*matrix)[3]);

/// Gets the quaternion of the nine floats of such a matrix.
void tve_utils_math_quat_from_rotation_matrix3x3(const float* matrix, float* quaternion);

/// Sets up the demo's one trackball for a window size. A radius of 1 is half the shorter side.
int tve_utils_trackball_init(float radius, int width, int height);

/// Gets the rotation of the trackball for a drag between two window positions.
void tve_utils_trackball_get_orientation(int x0, int y0, int x1, int y1, float* quaternion);

// --- Between the world and the window

/// Gets the window position at which a camera sees a point (x, y, z, w) of an object's space, or of the world.
int tve_utils_project_3d_to_2d_v1(int camera, int object, const float* point, float* position);
int tve_utils_project_3d_to_2d_v2(int camera, const float* point, float* position);

/// Gets the ray through a window position for a camera. With `orthographic` 1 the camera is orthographic, else a
/// perspective one.
int tve_utils_raycast_get_ray(int window, int x, int y, int camera, float* origin, float* direction, int orthographic);

/// Gets where a ray first hits a mesh; 0 when it misses. `test_sphere` tries the bounding sphere first.
int tve_utils_raycast_object(int window, const float* origin, const float* direction, int object, size_t* triangle,
                             float* distance, float* point, bool test_sphere);

// --- Colours

/// Reads a colour of six or three hexadecimal digits, with or without a leading '#'. 0 for any other text.
int tve_utils_hex_color_to_rgb(const char* text, float* rgb);

/// Packs four bytes into one number, red into the highest byte.
unsigned tve_utils_pack_rgba(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

/// Takes such a number apart.
void tve_utils_unpack_rgba(unsigned packed, unsigned char* r, unsigned char* g, unsigned char* b, unsigned char* a);

/// Converts between hue, saturation and value, and red, green and blue.
void tve_utils_hsv2rgb(const float* hsv, float* rgb);
void tve_utils_rgb2hsv(const float* rgb, float* hsv);

/// Scales a colour's distance from the grey of its brightness: 0 gives that grey, and 1 changes nothing.
void tve_utils_rgb_change_saturation(float* rgb, float factor);

// --- Sizes

/// Rounds up or down to a multiple of `alignment`, which is a power of two.
std::uint64_t tve_utils_align_up_u64(std::uint64_t value, std::uint64_t alignment);
std::uint32_t tve_utils_align_up_u32(std::uint32_t value, std::uint32_t alignment);
std::uint64_t tve_utils_align_down_u64(std::uint64_t value, std::uint64_t alignment);
std::uint32_t tve_utils_align_down_u32(std::uint32_t value, std::uint32_t alignment);
