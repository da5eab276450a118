#pragma once

// Where objects are. Meshes, models, cameras, lights and all else that can be moved are objects too. Position,
// orientation and scale are relative to the parent; "absolute" values are those in the world. Quaternions are (x, y, z,
// w), and matrices 16 floats, column by column.

namespace tvc {
class Object;
}

/// Creates an object without geometry, to serve as the parent of others.
int tve_object_create(int* object);

// --- Position and scale

/// Places an object.
int TVE_C_Object_Set_Position(int object, float x, float y, float z);
int TVE_C_Object_Set_Position_ptr(tvc::Object* object, float x, float y, float z);

/// Gets an object's position relative to its parent.
int tve_object_get_position(int object, float* x, float* y, float* z);
int tve_object_get_position_ptr(tvc::Object* object, float* x, float* y, float* z);

/// Gets an object's position in the world.
int tve_object_get_absolute_position(int object, float* x, float* y, float* z);
int tve_object_get_absolute_position_ptr(tvc::Object* object, float* x, float* y, float* z);

/// Gets the distance in the world between two objects.
int tve_c_object_get_distance(int object, int other, float* distance);

/// Sets the factors by which an object is stretched along its axes.
int TVE_C_Object_Set_Scale(int object, float x, float y, float z);
int TVE_C_Object_Set_Scale_ptr(tvc::Object* object, float x, float y, float z);

// --- Orientation

/// Sets the orientation from a quaternion.
int tve_object_set_orientation(int object, float x, float y, float z, float w);

/// Sets the orientation to the shortest rotation that turns one direction into another.
int tve_object_set_orientation_v2(int object, float from_x, float from_y, float from_z, float to_x, float to_y,
                                  float to_z);

/// Sets the orientation to the product X × Y × Z of rotations about the axes, in degrees.
int TVE_C_Object_Set_Orientation_Euler(int object, float x, float y, float z);
int TVE_C_Object_Set_Orientation_Euler_ptr(tvc::Object* object, float x, float y, float z);

/// Turns an object further by a quaternion: about its own axes in mode 0, else about its parent's.
int tve_object_rotate(int object, float x, float y, float z, float w, int mode);

/// Gets the orientation relative to the parent, as a quaternion.
int tve_object_get_orientation(int object, float* x, float* y, float* z, float* w);

/// Gets the orientation in the world, as the four floats of a quaternion.
int tve_object_get_absolute_orientation(int object, float* quaternion);

/// Gets the angles about X, Y and Z, in radians, whose product Z × Y × X is the orientation.
int tve_object_get_orientation_euler_angles(int object, float* x, float* y, float* z);
int tve_object_get_absolute_orientation_euler_angles(int object, float* x, float* y, float* z);

/// Gets the directions of an object's axes, three floats each.
int tve_object_get_orientation_vectors(int object, float* x_axis, float* y_axis, float* z_axis);
int tve_object_get_absolute_orientation_vectors(int object, float* x_axis, float* y_axis, float* z_axis);

/// Gets the plane ax + by + cz + d = 0 through an object whose normal is the object's Y axis, in the world.
int tve_object_get_plane_equation(int object, float* a, float* b, float* c, float* d);

// --- The whole transform

/// Sets the matrix of an object; its position, orientation and scale follow.
int tve_object_set_transform(int object, const float* matrix);

/// Gets the matrix of an object, relative to its parent.
int tve_object_get_transform(int object, float* matrix);

/// Gives an object the matrix of another.
int tve_object_copy_transform(int destination, int source);

/// Multiplies the diagonal and the translation of the matrix, until the object is next moved, turned or scaled.
int tve_object_transform_update_scale(int object, float x, float y, float z);

/// Chooses the product of translation, rotation and scale that makes the matrix: 0 T × R × S, 1 R × T × S, 2 T × S × R,
/// 3 R × S × T.
int tve_object_set_transform_order(int object, int order);

/// Chooses how the matrices of the parents are applied: 0 parents × object, 1 object × parents.
int tve_object_set_absolute_transform_update_mode(int object, int mode);
