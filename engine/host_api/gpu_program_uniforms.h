#pragma once

// The uniforms of GPU programs. A value is stored in the program until an object is rendered with it, it is run, or
// its uniforms are uploaded. With `upload` the value goes to the GPU at once instead, and the program must be bound.
// A `_ptr` twin uploads when it is given a renderer.
//
// Each function gives 1, or 0 for an unknown window, program, camera or object and for a null name or array.

#include <cstddef>
#include <cstdint>

namespace tvc {
class Camera;
class GpuProgram;
class Object;
class Renderer;
}  // namespace tvc

/// Sets an int or a vector of ints. A sampler is set to the number of its texture unit.
int TVE_C_GpuProgram_Set_Uniform_1i(int window, int program, const char* name, int x, bool upload);
int TVE_C_GpuProgram_Set_Uniform_2i(int window, int program, const char* name, int x, int y, bool upload);
int TVE_C_GpuProgram_Set_Uniform_3i(int window, int program, const char* name, int x, int y, int z, bool upload);
int TVE_C_GpuProgram_Set_Uniform_4i(int window, int program, const char* name, int x, int y, int z, int w, bool upload);
int TVE_C_GpuProgram_Set_Uniform_1i_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, int x);

/// Sets a float or a vector of floats.
int TVE_C_GpuProgram_Set_Uniform_1f(int window, int program, const char* name, float x, bool upload);
int tve_gpu_program_set_uniform2f(int window, int program, const char* name, float x, float y, bool upload);
int tve_gpu_program_set_uniform3f(int window, int program, const char* name, float x, float y, float z, bool upload);
int TVE_C_GpuProgram_Set_Uniform_4f(int window, int program, const char* name, float x, float y, float z, float w,
                                    bool upload);
int TVE_C_GpuProgram_Set_Uniform_1f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x);
int tve_gpu_program_set_uniform2f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                      float y);
int tve_gpu_program_set_uniform3f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                      float y, float z);
int TVE_C_GpuProgram_Set_Uniform_4f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                        float y, float z, float w);

/// Stores an unsigned int or a vector of them.
int tve_gpu_program_set_uniform_1ui(int window, int program, const char* name, unsigned x);
int tve_gpu_program_set_uniform_2ui(int window, int program, const char* name, unsigned x, unsigned y);
int tve_gpu_program_set_uniform_3ui(int window, int program, const char* name, unsigned x, unsigned y, unsigned z);
int tve_gpu_program_set_uniform_4ui(int window, int program, const char* name, unsigned x, unsigned y, unsigned z,
                                    unsigned w);

/// Stores a double or a vector of doubles.
int tve_gpu_program_set_uniform_1d(int window, int program, const char* name, double x);
int tve_gpu_program_set_uniform_2d(int window, int program, const char* name, double x, double y);
int tve_gpu_program_set_uniform_3d(int window, int program, const char* name, double x, double y, double z);
int tve_gpu_program_set_uniform_4d(int window, int program, const char* name, double x, double y, double z, double w);

/// Stores an array of `count` ints or vectors of ints.
int TVE_C_GpuProgram_Set_Uniform_1iv(int window, int program, const char* name, const int* values, int count);
int TVE_C_GpuProgram_Set_Uniform_2iv(int window, int program, const char* name, const int* values, int count);
int TVE_C_GpuProgram_Set_Uniform_3iv(int window, int program, const char* name, const int* values, int count);
int TVE_C_GpuProgram_Set_Uniform_4iv(int window, int program, const char* name, const int* values, int count);

/// Stores an array of `count` floats or vectors of floats.
int TVE_C_GpuProgram_Set_Uniform_1fv(int window, int program, const char* name, const float* values, int count);
int TVE_C_GpuProgram_Set_Uniform_2fv(int window, int program, const char* name, const float* values, int count);
int TVE_C_GpuProgram_Set_Uniform_3fv(int window, int program, const char* name, const float* values, int count);
int TVE_C_GpuProgram_Set_Uniform_4fv(int window, int program, const char* name, const float* values, int count);

/// Stores an unsigned 64-bit integer, or an array of them.
int tve_gpu_program_set_uniform_1ui64(int window, int program, const char* name, uint64_t value);
int tve_gpu_program_set_uniform_1ui64v(int window, int program, const char* name, const uint64_t* values, int count);

/// Stores the 64-bit handle of a resident texture.
int tve_gpu_program_set_uniform_1ui64_bindless_texture(int window, int program, const char* name, int texture);

/// Stores which subroutine a subroutine uniform of a stage (0 vertex, 1 pixel ...) calls.
int tve_gpu_program_set_uniform_subroutine(int window, int program, int stage, const char* name,
                                           const char* subroutine);

/// Stores a value under a number instead of a name, for a renderer that keeps uniforms in a buffer.
int tve_gpu_program_gpu_buffer_set_uniform_1i(int window, int program, uint64_t slot, int x);
int tve_gpu_program_gpu_buffer_set_uniform_1f(int window, int program, uint64_t slot, float x);
int tve_gpu_program_gpu_buffer_set_uniform_4f(int window, int program, uint64_t slot, float x, float y, float z,
                                              float w);

// --- Matrices. Where a function takes several names, those that are null or empty are skipped.

/// Sets a matrix from 9 or 16 floats, column by column.
int tve_gpu_program_set_uniform_3x3_matrix(int window, int program, const char* name, const float* matrix, bool upload);
int tve_gpu_program_set_uniform_4x4_matrix(int window, int program, const char* name, const float* matrix, bool upload);

/// Sets a camera's view and projection matrices and their product.
int tve_gpu_program_set_uniform_camera_matrices(int window, int program, int camera, const char* view_name,
                                                const char* projection_name, const char* view_projection_name,
                                                bool upload);

/// Sets a camera's view and projection matrices and their inverses.
int tve_gpu_program_set_uniform_camera_matrices_v2(int window, int program, int camera, const char* view_name,
                                                   const char* inverse_view_name, const char* projection_name,
                                                   const char* inverse_projection_name, bool upload);

/// Sets one matrix of a camera or an object. `description` is "camera_" followed by "view", "inv_view", "projection",
/// "inv_projection" or "view_projection", or "object_" followed by "local_transform" or "global_transform"; any other
/// sets nothing.
int tve_gpu_program_set_uniform_matrix(int window, int program, int node, const char* name, const char* description,
                                       bool upload);

/// Sets an object's transform, those of its parents included.
int tve_gpu_program_set_uniform_object_matrix(int window, int program, int object, const char* name, bool upload);

/// Sets the model-view-projection and the model-view matrix of an object as a camera sees it.
int tve_gpu_program_set_uniform_modelviewproj_matrices(int window, int program, int camera, int object,
                                                       const char* model_view_projection_name,
                                                       const char* model_view_name, bool upload);

/// Sets the product of a translation, a rotation by three angles in degrees, and a scale. `order` is 0 for T × R × S, 1
/// for R × T × S, 2 for T × S × R and 3 for R × S × T; any other gives the identity.
int tve_gpu_program_set_uniform_transform_matrix_v1(int window, int program, const char* name, const float* position,
                                                    const float* angles, const float* scale, int order, bool upload);

/// Sets the product of a translation, a rotation by a quaternion (x, y, z, w), and a scale, in one of the same orders.
int tve_gpu_program_set_uniform_transform_matrix_v2(int window, int program, const char* name, const float* position,
                                                    const float* quaternion, const float* scale, int order,
                                                    bool upload);

/// Uploads the model-view-projection matrix of an object as a camera sees it. The twin does without an object.
int TVE_C_GpuProgram_Update_MVP_Matrix(int window, int program, const char* name, int camera, int object);
int TVE_C_GpuProgram_Update_MVP_Matrix_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name,
                                           tvc::Camera* camera, tvc::Object* object);

/// Uploads a camera's view and projection matrices, unless the camera or `view_name` is missing, and an object's
/// transform, unless the object is.
int TVE_C_GpuProgram_Update_Model_View_Proj_Matrices(int window, int program, int camera, const char* view_name,
                                                     const char* projection_name, int object, const char* model_name);
int TVE_C_GpuProgram_Update_Model_View_Proj_Matrices_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program,
                                                         tvc::Camera* camera, const char* view_name,
                                                         const char* projection_name, tvc::Object* object,
                                                         const char* model_name);

/// Stores the matrix that takes world space, or the view space of `camera` when that exists, to the light camera's
/// shadow map: x and y from 0 to 1, z as the light's projection leaves it. The default name is "TVC_TextureMatrix".
int tve_gpu_program_shadow_mapping_set_texture_matrix(int window, int camera, int light_camera, int program,
                                                      const char* name);
