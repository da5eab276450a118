#pragma once

// Creating meshes: empty, generated around the origin, or read from a user library. A generator that cannot build its
// shape logs a line and gives no id.

#include <cstddef>

namespace tvc {
class Mesh;
}

// --- How the meshes that are created or loaded from now on store their vertices. The window has no effect.

/// Sets whether they have the standard attributes, how many user attributes they have, whether each attribute is an
/// array of its own, whether faces are always 32-bit, the alignment in bytes, and whether they have vertex particles.
int tve_mesh_set_vertex_alloc_params(int window, int standard_attribs, size_t num_user_attribs, int separate_arrays,
                                     int faces_u32, int alignment, int vertex_particles);

/// Sets whether each attribute is an array of its own, which instancing needs.
int tve_mesh_set_vertex_alloc_params_separate_vertex_arrays(int window, int state);

/// Sets whether faces are 32-bit however few the vertices are, which mega geometries need.
int tve_mesh_set_vertex_alloc_params_force_face_u32(int window, int state);

/// Sets how many floats, 1 to 4, an element of attribute array 0 to 15 has. Other values change nothing.
int tve_mesh_alloc_params_set_vertex_attrib_dim(int window, size_t attrib, int dimension);

// --- Empty meshes

/// Creates a mesh without vertices or faces.
int tve_mesh_create_v2(int window, int* mesh);

/// Creates a mesh without vertices or faces that has the default layout but for these values. The format has no effect.
int TVE_C_Mesh_Create(int window, int* mesh, int separate_arrays, int alignment, int vertex_format);

/// Replaces a mesh's geometry by that many blank vertices and triangles, in the layout that is set now.
int tve_mesh_alloc_mesh_data(int mesh, size_t num_vertices, size_t num_faces);

// --- Generated meshes

/// Creates a grid in the XZ plane that faces +Y, turned by the three angles (degrees, as Y × X × Z).
int TVE_C_Mesh_Create_Plane(int window, int* mesh, float width, float height, int width_segments, int height_segments,
                            float angle_x, float angle_y, float angle_z);

/// Creates a rectangle in the XY plane. Its vertices run clockwise from the bottom left.
int TVE_C_Mesh_Create_Quad(int window, int* mesh, float width, float height);

/// Creates the triangle (-1, -1, 0), (0, 1, 0), (1, -1, 0), with a red, a green and a blue corner.
int TVE_C_Mesh_Create_Triangle(int window, int* mesh);

/// Creates a torus around the Y axis. `radius` reaches its outermost point.
int TVE_C_Mesh_Create_Torus(int window, int* mesh, float radius, float tube_radius, int slices);

/// Creates a tube along a knot that turns `p` times around the Y axis and rises `q` times. Its thickness swells
/// `swell_frequency` times by the fraction `swell_amount`.
int TVE_C_Mesh_Create_PQTorus(int window, int* mesh, int segments, int sides, float knot_scale, float tube_radius,
                              float swell_frequency, float swell_phase, float swell_amount, float u_repeat,
                              float v_repeat, float p, float q);

/// Creates a "tetrahedron", "cube", "octohedron", "dodecahedron" or "icosahedron"; without a name, a trefoil knot.
int tve_mesh_create_platonic_solid(int window, int* mesh, const char* name);

/// Creates the platonic solid of 4, 6, 8, 12 or 20 sides; any other number gives 4.
int tve_mesh_create_platonic_solid_v2(int window, int* mesh, int sides, float size);

/// Creates a trefoil knot that fits into the unit sphere.
int tve_mesh_create_trefoil_knot(int window, int* mesh, int slices, int stacks);

/// Creates a Klein bottle about two units high.
int tve_mesh_create_klein_bottle(int window, int* mesh, int slices, int stacks);

/// Creates the unit sphere as a grid.
int tve_mesh_create_parametric_sphere(int window, int* mesh, int slices, int stacks);

/// Creates the unit sphere by splitting the triangles of an icosahedron.
int tve_mesh_create_subdivided_sphere(int window, int* mesh, int subdivisions);

/// Creates a dented sphere. The same seed gives the same rock.
int tve_mesh_create_rock(int window, int* mesh, int seed, int subdivisions);

/// Grows tubes by the rules of an L-system program; without one, a built-in plant.
int tve_mesh_create_lsystem(int window, int* mesh, int slices, int max_depth, const char* program);

/// Creates a sphere of 20 × 4^level triangles, for a level up to 10.
int tve_mesh_create_icosphere(int window, int* mesh, float radius, int level);

/// Creates a sphere with its poles on the Z axis.
int TVE_C_Mesh_Create_Sphere(int window, int* mesh, float radius, int slices, int stacks);

/// Creates an open tube along the X axis (0), the Y axis (1) or the Z axis.
int TVE_C_Mesh_Create_Cylinder(int window, int* mesh, int axis, float radius, float height, int stacks, int slices);

/// Creates `angle` degrees of a flat ellipse in the XZ plane.
int TVE_C_Mesh_Create_Ellipse(int window, int* mesh, float radius_x, float radius_z, int slices, int rings,
                              float angle);

/// Creates a flat ring in the XZ plane. `radius` is the outer one.
int TVE_C_Mesh_Create_Disc(int window, int* mesh, float radius, float ring_width, int slices);

/// Creates a box of eight shared corners, without texture coordinates.
int tve_mesh_create_box_8v(int window, int* mesh, float width, float height, float depth);

/// Creates a box whose flat sides are grids.
int TVE_C_Mesh_Create_Box(int window, int* mesh, float width, float height, float depth, int segments_x, int segments_y,
                          int segments_z);

/// Creates a height field from -`half_size` to `half_size` in X and Z, raised by the brightness of a square RGB texture
/// that still has its CPU image.
int tve_mesh_create_terrain(int window, int* mesh, int height_map, int subdivisions, float height_scale,
                            float half_size, float min_height);

/// Creates a spur gear around the Z axis.
int tve_mesh_create_gear(int window, int* mesh, float inner_radius, float outer_radius, float tooth_depth, int teeth,
                         float width);

/// Creates a flat band without a path. Add points to it, then build it.
int tve_mesh_create_ribbon(int window, int* mesh, float thickness);

// --- Changing generated meshes. A mesh of another shape is left alone.

/// Moves the vertices of a plane to a new size.
int tve_mesh_update_plane_size(int mesh, float width, float height);

/// Moves the corners of a quad to a new size.
int TVE_C_Mesh_Update_Quad_Size(int mesh, float width, float height);
int TVE_C_Mesh_Update_Quad_Size_ptr(tvc::Mesh* mesh, float width, float height);

/// Moves the vertices of either kind of box to a new size.
int tve_mesh_update_box_size(int mesh, float width, float height, float depth);

/// Multiplies the texture coordinates of one side of a box: 0 to 5 for +X, -X, +Y, -Y, +Z and -Z.
int tve_mesh_update_box_face_uv_tiling(int mesh, size_t side, float u_tiling, float v_tiling);

/// Extends a ribbon's path, for its next build, and gets the number of points that it has now.
int tve_mesh_ribbon_add_point(int window, int mesh, float x, float y, float z, float w, float r, float g, float b,
                              float a, size_t* count);

/// Sets the vector whose cross product with the path's direction a ribbon spreads along.
int tve_mesh_ribbon_set_cross_vector(int window, int mesh, float x, float y, float z);

// --- Meshes from a user library

/// Copies a mesh out of a shared library in the demo's folder, or at an absolute path; see the form below.
int tve_mesh_create_from_dynlib(int window, const char* library, bool absolute_path, const char* name, int* mesh);

/// Copies a mesh out of a shared library. Its functions "mesh_get_num_vertices", "mesh_get_num_faces",
/// "mesh_get_vertices" and "mesh_get_faces" each take the mesh's name. A vertex is the eight floats of its position,
/// normal and texture coordinates; a face is four 64-bit numbers, the first three being its corners.
int tve_mesh_create_from_dynlib_v2(int window, const char* library, const char* name, int* mesh);
