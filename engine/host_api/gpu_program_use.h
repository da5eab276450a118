#pragma once

// Binding and running GPU programs, their blocks and their vertex attributes. Each function gives 1, or 0 for an
// unknown window or program. A `_ptr` twin takes the renderer and the program themselves.

#include <cstddef>

namespace tvc {
class GpuProgram;
class Renderer;
}  // namespace tvc

/// Makes a program the one that draws; 0 stands for none.
int TVE_C_GpuProgram_Activate(int window, int program);
int TVE_C_GpuProgram_Activate_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program);

/// Leaves no program bound.
int TVE_C_GpuProgram_Deactivate(int window, int program);
int TVE_C_GpuProgram_Deactivate_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program);

/// Binds a program by the renderer's own operation; 0 unbinds.
int tve_gpu_program_bind(int window, int program);

/// Sends the stored uniforms of the bound program to the GPU. Rendering an object does that by itself; the renderer's
/// own draw calls do not.
int tve_gpu_program_upload_uniforms(int window, int program);
int tve_gpu_program_bind_uniforms(int window, int program);

/// Runs x by y by z work groups of a compute program. The Vulkan renderer runs none, and says so once for each program.
int TVE_C_GpuProgram_RunCompute(int window, int program, unsigned x, unsigned y, unsigned z);
int TVE_C_GpuProgram_RunCompute_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, unsigned x, unsigned y,
                                    unsigned z);

/// Runs work groups of a compute program that leaves their size to the caller; on Vulkan, none.
int tve_gpu_program_run_compute_group_size(int window, int program, unsigned x, unsigned y, unsigned z, unsigned size_x,
                                           unsigned size_y, unsigned size_z);

// --- Uniform and storage blocks

/// Gets the index of a block, or 4294967295 when there is none. `kind` contains "UNIFORM" or "SHADER_STORAGE".
int tve_gpu_program_get_interface_block_index(int window, int program, const char* kind, const char* name,
                                              unsigned* index);

/// Gets the size of a uniform block in bytes. The name is looked up when the index is 4294967295.
int tve_gpu_program_get_uniform_block_size(int window, int program, const char* name, unsigned index, size_t* size);

/// Has a uniform or a storage block read the buffer at a binding point.
int tve_gpu_program_set_uniform_block_binding(int window, int program, unsigned index, unsigned binding);
int tve_gpu_program_set_shader_storage_block_binding(int window, int program, unsigned index, unsigned binding);

/// Gets how many elements a uniform has, and its byte offset in its block.
int tve_gpu_program_get_uniform_size_and_offset(int window, int program, const char* name, int* size, int* offset);

/// Gets the bytes from one element of an array in a block to the next.
int tve_gpu_program_get_uniform_array_stride(int window, int program, const char* name, int* stride);

// --- Vertex attributes 0 to 15

/// Names the attributes "tve3d_Attrib" and their number. With `built_in`, the first nine get their usual names instead,
/// such as "tve3d_Position".
int tve_gpu_program_init_vertex_attribs_name_and_loc(int window, int program, int built_in);

/// Says which input of the vertex shader gets the attribute at a location.
int tve_gpu_program_set_vertex_attrib(int window, int program, const char* name, int location);

/// Renames an attribute.
int tve_gpu_program_set_vertex_attrib_name(int window, int program, size_t index, const char* name);

/// Gets an attribute's name, of at most 63 characters.
int tve_gpu_program_get_vertex_attrib_name(int window, int program, size_t index, char* name);
int tve_gpu_program_get_vertex_attrib_name(int window, int program, char* name, int index);

/// Has the driver put an input of the vertex shader at a location when the program is next linked.
int tve_gpu_program_bind_vertex_attrib_location(int window, int program, const char* name, int location);

/// Gets the location of an input of the vertex shader; -1 when it has none.
int tve_gpu_program_get_vertex_attrib_location(int window, int program, const char* name, int* location);

/// Sets or gets whether the program reads generic attributes rather than the fixed inputs of OpenGL 2.
int tve_gpu_program_set_generic_vertex_attribs_state(int window, int program, int state);
int tve_gpu_program_get_generic_vertex_attribs_state(int window, int program, int* state);
