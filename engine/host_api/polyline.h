#pragma once

// Polylines: coloured vertices drawn as lines, like any object. Indices count from 0; positions and colours in arrays
// are four floats each.

#include <cstddef>

/// Creates a polyline without vertices.
int tve_polyline_create(int window, int* polyline);

/// Creates a polyline of white vertices at the origin. The mode is 0 for separate lines, 1 a strip, 2 a loop, 3 lines
/// with adjacency and 4 a strip with adjacency.
int tve_polyline_create_v2(int window, int* polyline, size_t num_vertices, int mode);

/// Moves a vertex.
int tve_polyline_set_vertex_position(int polyline, size_t vertex, float x, float y, float z, float w);

/// Sets the colour of a vertex.
int tve_polyline_set_vertex_color(int polyline, size_t vertex, float r, float g, float b, float a);

/// Sets the position and the colour of a vertex.
int tve_polyline_set_vertex_position_color(int polyline, size_t vertex, const float* position, const float* color);

/// Gets the position, or the colour, of a vertex. Past the end it fails.
int tve_polyline_get_vertex_position(int polyline, size_t vertex, float* position);
int tve_polyline_get_vertex_color(int polyline, size_t vertex, float* color);

/// Copies `count` positions, or colours, into the vertices from `first` on, as far as those go.
int tve_polyline_set_vertices_position(int polyline, const float* positions, size_t first, size_t count);
int tve_polyline_set_vertices_color(int polyline, const float* colors, size_t first, size_t count);

/// Gives every vertex one colour.
int tve_polyline_set_vertices_color_v2(int polyline, float r, float g, float b, float a);

/// Sets how many vertices at the start, and at the end, are not drawn.
int tve_polyline_set_vertex_offsets(int polyline, int start, int end);

/// Draws only `count` vertices from `first` on, as far as they exist.
int tve_polyline_set_vertex_draw_range(int polyline, int first, int count);

// --- Wide lines: strips with adjacency that grow point by point, for a geometry shader to turn into quads

/// Creates a wide line with room for that many points.
int tve_polyline_wideline_create(int window, int* polyline, size_t max_points, float width);

/// Takes all points from a wide line.
int tve_polyline_wideline_reset_points(int polyline);

/// Appends a point, white without a colour, and gets the index of the last vertex written. That is -1 for the first
/// point, for one that does not fit, and for a polyline that is no wide line.
int tve_polyline_wideline_add_point(int polyline, const float* position, const float* color, int* index);

/// Sets the width of a wide line, which a shader reads as the first texture coordinate.
int tve_polyline_wideline_set_line_width(int polyline, float width);
