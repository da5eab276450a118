#pragma once

#include <cstddef>

// Ready-made visual aids. Wire shapes and grids are objects like any other: move, draw and kill them with the object
// functions. A function that changes one returns 0 for the id of anything else.

// --- Wire shapes

/// Creates the edges of a box around the origin.
int tve_utils_box_create(int window, int* box, float width, float height, float depth, float r, float g, float b,
                         float a);

/// Gives a box a new size.
int tve_utils_box_update_size(int window, int box, float width, float height, float depth);

/// Gives a box the size and the centre of an object's bounding box in the world.
int tve_utils_box_update_size_from_bv(int window, int box, int object);

/// Creates a sphere of three circles.
int tve_utils_sphere_create(int window, int* sphere, float radius, size_t segments, float r, float g, float b, float a);

/// Gives a sphere a new radius.
int tve_utils_sphere_update_radius(int window, int sphere, float radius);

/// Gives a sphere the radius of an object's bounding sphere in the world.
int tve_utils_sphere_update_radius_from_bv(int window, int sphere, int object);

/// Creates a circle of at least three segments in a plane: 0 YZ, 1 XY, 2 XZ.
int tve_utils_circle_create(int window, int* circle, int plane, float radius, size_t segments, float r, float g,
                            float b, float a);

/// Gives a circle a new radius.
int tve_utils_circle_update_radius(int window, int circle, float radius);

/// Creates a white line from (-5, 0, 0) to (5, 0, 0).
int tve_utils_line_create(int window, int* line);

/// Moves an end of a line.
int tve_utils_line_set_start_position(int window, int line, float x, float y, float z);
int tve_utils_line_set_end_position(int window, int line, float x, float y, float z);

/// Colours an end of a line.
int tve_utils_line_set_start_color(int window, int line, float r, float g, float b, float a);
int tve_utils_line_set_end_color(int window, int line, float r, float g, float b, float a);

// --- Grids

/// Creates a grid in the XZ plane, 20 by 20 with a line for each unit. Its main lines are the border and the axes.
int tve_utils_grid_create(int window, int* grid);

/// Sets a grid's size and its number of cells along X and Z.
int tve_utils_grid_set_geometry_params(int window, int grid, float width, float depth, int cells_x, int cells_z);

/// Colours a grid's inner lines, its border, or one of its axes.
int tve_utils_grid_set_lines_color(int window, int grid, float r, float g, float b, float a);
int tve_utils_grid_set_main_lines_color(int window, int grid, float r, float g, float b, float a);
int tve_utils_grid_set_main_x_axis_color(int window, int grid, float r, float g, float b, float a);
int tve_utils_grid_set_main_z_axis_color(int window, int grid, float r, float g, float b, float a);

/// Says which of a grid's lines are drawn.
int tve_utils_grid_set_display_lines_options(int window, int grid, bool main_lines, bool other_lines);

// --- Splines

/// Creates a Catmull-Rom spline without key frames.
int tve_utils_create_spline(int window, int* spline);

/// Appends a key frame, later than the ones before it, and gets its index.
int tve_utils_spline_add_keyframe(int window, int spline, float time, float x, float y, float z, size_t* index);

/// Replaces a key frame.
int tve_utils_spline_set_keyframe(int window, int spline, size_t index, float time, float x, float y, float z);

/// Gets the point (x, y, z, 1) at a time. Outside the key frames' times the nearer end holds.
int tve_utils_spline_get_value(int window, int spline, float time, float* point);

// --- Tripods: the X, Y and Z axes in red, green and blue. They need OpenGL.

/// Draws the world's axes as a camera sees them, in a rectangle of the window.
int tve_utils_tripod_visualizer_camera_render(int window, int camera, int x, int y, int width, int height);

/// Draws an object's axes where it is, through the camera that is bound.
int tve_utils_tripod_visualizer_object_render(int window, int object);

/// Sets the length of the axes, which is 1 at first.
int tve_utils_tripod_visualizer_camera_scale(int window, float scale);
int tve_utils_tripod_visualizer_object_scale(int window, float scale);
