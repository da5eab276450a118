#pragma once

// Creators of OpenGL programs. Each gives 1 and writes the new program's id, or gives 0 when a stage does not compile;
// the compiler's messages are in the log then. A stage that is null or empty is left out. So is, with a warning, one
// whose file cannot be read, but a program none of whose files can be read is a failure.

#include <cstddef>

/// Creates a program from GLSL texts.
int TVE_C_GpuProgram_Create(int window, int* program, const char* name, const char* vertex, const char* pixel,
                            const char* geometry, const char* tess_control, const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create(int window, int* program, const char* name, const char* mesh, const char* task,
                                     const char* pixel);

/// Creates a program from OpenGL SPIR-V modules in memory.
int tve_gpu_program_create_gl_spirv(int window, int* program, const char* name, const unsigned char* vertex,
                                    size_t vertex_size, const unsigned char* pixel, size_t pixel_size,
                                    const unsigned char* geometry, size_t geometry_size,
                                    const unsigned char* tess_control, size_t tess_control_size,
                                    const unsigned char* tess_eval, size_t tess_eval_size, const unsigned char* compute,
                                    size_t compute_size);
int tve_gpu_program_mesh_task_create_gl_spirv(int window, int* program, const char* name, const unsigned char* mesh,
                                              size_t mesh_size, const unsigned char* task, size_t task_size,
                                              const unsigned char* pixel, size_t pixel_size);

/// Creates a program from GLSL files in a zip archive; "::zip::" is the demo's own.
int tve_gpu_program_create_from_zip_file(int window, int* program, const char* zip, const char* name,
                                         const char* vertex, const char* pixel, const char* geometry,
                                         const char* tess_control, const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create_from_zip_file(int window, int* program, const char* zip, const char* name,
                                                   const char* mesh, const char* task, const char* pixel);

/// Creates a program from OpenGL SPIR-V files in a zip archive; "::zip::" is the demo's own.
int tve_gpu_program_create_from_zip_file_gl_spirv(int window, int* program, const char* zip, const char* name,
                                                  const char* vertex, const char* pixel, const char* geometry,
                                                  const char* tess_control, const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create_from_zip_file_gl_spirv(int window, int* program, const char* zip, const char* name,
                                                            const char* mesh, const char* task, const char* pixel);

/// Creates a program from GLSL files, which live coding can then watch. The paths are taken as they are.
int tve_gpu_program_create_from_shader_files(int window, int* program, const char* name, const char* vertex,
                                             const char* pixel, const char* geometry, const char* tess_control,
                                             const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create_from_shader_files(int window, int* program, const char* name, const char* mesh,
                                                       const char* task, const char* pixel);

/// Creates a program from OpenGL SPIR-V files. The paths are taken as they are.
int tve_gpu_program_create_from_shader_files_gl_spirv(int window, int* program, const char* name, const char* vertex,
                                                      const char* pixel, const char* geometry, const char* tess_control,
                                                      const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create_from_shader_files_gl_spirv(int window, int* program, const char* name,
                                                                const char* mesh, const char* task, const char* pixel);

/// Creates a program from OpenGL SPIR-V files that are packed as SMOL-V. The paths are taken as they are.
int tve_gpu_program_create_from_shader_files_gl_smolv(int window, int* program, const char* name, const char* vertex,
                                                      const char* pixel, const char* geometry, const char* tess_control,
                                                      const char* tess_eval, const char* compute);
int tve_gpu_program_mesh_task_create_from_shader_files_gl_smolv(int window, int* program, const char* name,
                                                                const char* mesh, const char* task, const char* pixel);

/// Creates a program from one file in which each stage follows its marker ("[Vertex_Shader]", "[Pixel_Shader]" ...).
/// The path starts at the demo's folder unless it is `absolute`.
int TVE_C_GpuProgram_Create_From_File(int window, int* program, const char* path, bool absolute, const char* name);

/// Creates a program from one file in which each stage follows its marker. The path is taken as it is.
int TVE_C_GpuProgram_Create_From_File_v2(int window, int* program, const char* name, const char* path);

/// Creates a program without stages, to which they are added one by one.
int tve_gpu_program_create_empty(int window, int* program, const char* name);
