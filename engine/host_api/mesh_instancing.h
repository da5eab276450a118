#pragma once

// Drawing many copies of a mesh at once. Each instance has four floats in each stream, which a vertex shader reads as
// "tve3d_Instance_Position", "tve3d_Instance_Rotation", "tve3d_Instance_Scale", "tve3d_Instance_Color" and
// "tve3d_Instance_Misc"; what they mean is up to the shader. Instances count from 0. Past the end a setter changes
// nothing and a getter gives (0, 0, 0, 1).

#include <cstddef>

namespace tvc {
class Mesh;
}

/// Makes a mesh draw that many instances of itself. It must have been created with separate vertex arrays.
int TVE_C_Mesh_InitInstancing(int window, int mesh, size_t count);
int TVE_C_Mesh_InitInstancing_ptr(tvc::Mesh* mesh, size_t count);

/// Draws only the first `count` instances. More than there are changes nothing.
int tve_mesh_set_num_instances_to_render(int window, int mesh, size_t count);

/// Sets an instance's position to (x, y, z, 1).
int TVE_C_Mesh_SetInstancePosition(int window, int mesh, size_t instance, float x, float y, float z);
int TVE_C_Mesh_SetInstancePosition_ptr(tvc::Mesh* mesh, size_t instance, float x, float y, float z);

/// Sets all four values of an instance's position.
int tve_mesh_set_instance_position_v2(int window, int mesh, size_t instance, float x, float y, float z, float w);

/// Sets an instance's rotation to (x, y, z, 0), or to (x, y, z, 1) in the pointer form.
int TVE_C_Mesh_SetInstanceOrientation(int window, int mesh, size_t instance, float x, float y, float z);
int TVE_C_Mesh_SetInstanceOrientation_ptr(tvc::Mesh* mesh, size_t instance, float x, float y, float z);

/// Sets all four values of an instance's rotation, as they are given.
int tve_mesh_set_instance_orientation_v2(int window, int mesh, size_t instance, float x, float y, float z, float w);
int TVE_C_Mesh_SetInstanceAxisAngle(int window, int mesh, size_t instance, float x, float y, float z, float angle);

/// Sets an instance's position and rotation, four floats each.
int tve_mesh_set_instance_position_rotation(int window, int mesh, size_t instance, const float* position,
                                            const float* rotation);

/// Sets an instance's scale to (x, y, z, 1).
int TVE_C_Mesh_SetInstanceScale(int window, int mesh, size_t instance, float x, float y, float z);

/// Sets an instance's colour.
int TVE_C_Mesh_SetInstanceColor(int window, int mesh, size_t instance, float r, float g, float b, float a);

/// Gets an instance's four floats in one stream.
int tve_mesh_get_instance_position(int window, int mesh, size_t instance, float* position);
int tve_mesh_get_instance_orientation(int window, int mesh, size_t instance, float* rotation);
int tve_mesh_get_instance_scale(int window, int mesh, size_t instance, float* scale);
int tve_mesh_get_instance_color(int window, int mesh, size_t instance, float* color);

/// Limits the instances whose changes in one stream are sent to the GPU from now on.
int tve_mesh_set_instance_position_update_range(int window, int mesh, size_t first, size_t count);
int tve_mesh_set_instance_rotation_update_range(int window, int mesh, size_t first, size_t count);
int tve_mesh_set_instance_scale_update_range(int window, int mesh, size_t first, size_t count);
int tve_mesh_set_instance_color_update_range(int window, int mesh, size_t first, size_t count);

/// Returns the memory of an attribute array, to be written directly, and gets its size in bytes; null when there is
/// none. The instance streams follow the mesh's vertex arrays. It lasts until the mesh is built or set up again.
void* tve_mesh_instancing_attrib_buffer_get(int window, int mesh, size_t attrib, size_t* size);

/// Has an attribute array that was written directly sent to the GPU at the next draw.
int tve_mesh_instancing_attrib_buffer_update_needed(int window, int mesh, size_t attrib);
