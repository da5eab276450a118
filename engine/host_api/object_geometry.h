#pragma once

// The vertices and faces of objects taken as a whole, and their bounding volumes.

#include <cstddef>

namespace tvc {
class Object;
}

/// Counts an object's own vertices.
int tve_object_get_num_vertices(int object, size_t* count);
int tve_object_get_num_vertices_ptr(tvc::Object* object, size_t* count);

/// Counts the vertices of an object and of all objects below it.
int tve_object_get_num_vertices_v2(int object, size_t* count);

/// Counts an object's own faces.
int tve_object_get_num_faces(int object, size_t* count);
int tve_object_get_num_faces_ptr(tvc::Object* object, size_t* count);

/// Counts the faces of an object and of all objects below it.
int tve_object_get_num_faces_v2(int object, size_t* count);

/// Writes an object's vertices, its faces or both to the log.
int tve_object_dump_all_vertices_and_faces(int object, bool vertices, bool faces);

// --- Edits of an object and of all objects below it

/// Computes the normal of each face and gives it to the face's vertices, for flat shading.
int tve_object_compute_faces_normal(int object);

/// Gives each vertex the mean normal of the faces around it, for smooth shading.
int tve_object_compute_vertices_normal(int object);

/// Gives vertices that lie within `threshold` of one another their mean normal, which hides seams.
int tve_object_average_vertices_normal(int object, float threshold);

/// Gives every vertex one colour.
int tve_object_set_vertices_color(int object, float r, float g, float b, float a);

/// Moves every vertex.
int tve_object_translate_vertices_position(int object, float x, float y, float z);

/// Multiplies the coordinates of every vertex.
int tve_object_scale_vertices_position(int object, float x, float y, float z);

/// Turns every vertex about the origin by a quaternion.
int tve_object_rotate_vertices_quaternion(int object, float x, float y, float z, float w);

/// Turns every vertex about the origin by the product Y × X × Z of rotations about the axes, in degrees.
int tve_object_rotate_vertices_euler_xyz(int object, float x, float y, float z);

/// Reverses the winding of every face.
int tve_object_flip_faces(int object);

/// Reverses every vertex normal.
int tve_object_flip_vertex_normals(int object);

// --- The bounding volume: a box and a sphere. Their values in the world are those of the last update.

/// Brings the volume to where the object is now. With `recompute` it is first measured anew from the geometry.
int tve_object_bounding_volume_update(int object, int recompute);

/// Brings the volume to where the object is now.
int tve_c_object_update_bounding_volume(int object);

/// Sets the radius of the bounding sphere.
int tve_object_bounding_volume_set_radius(int object, float radius);

/// Sets the lowest or the highest corner of the bounding box.
int tve_object_bounding_volume_set_aabb_min(int object, float x, float y, float z);
int tve_object_bounding_volume_set_aabb_max(int object, float x, float y, float z);

/// Gets the centre (three floats) and then the radius of the bounding sphere in the world.
int tve_object_bounding_volume_get_center_radius(int object, float* sphere);

/// Gets the three sides of the bounding box in the world.
int tve_object_bounding_volume_get_size(int object, float* size);

/// Gets the box's three sides, the centre, or the sphere's radius, in the object's own space.
int tve_c_object_get_bounding_volume(int object, float* size, float* center, float* radius);

/// Gets the box's three sides, the centre, or the sphere's radius, in the world.
int tve_c_object_get_global_bounding_volume(int object, float* size, float* center, float* radius);
