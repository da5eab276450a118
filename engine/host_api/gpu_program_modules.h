#pragma once

// Programs whose stages each have an entry point: Vulkan's shader modules, and HLSL for a Direct3D renderer. A creator
// gives 1 and writes the new program's id, or gives 0 when a stage fails. A stage that is null or empty is left out.
// Paths are taken as they are, and the archive "::zip::" is the demo's own.

/// Creates a Vulkan program from SPIR-V files.
int tve_gpu_program_create_from_spirv_module_file(int window, int* program, const char* name, const char* vertex,
                                                  const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                                  const char* geometry, const char* geometry_entry,
                                                  const char* tess_control, const char* tess_control_entry,
                                                  const char* tess_eval, const char* tess_eval_entry,
                                                  const char* compute, const char* compute_entry);
int tve_gpu_program_mesh_task_create_from_spirv_module_file(int window, int* program, const char* name,
                                                            const char* mesh, const char* mesh_entry, const char* task,
                                                            const char* task_entry, const char* pixel,
                                                            const char* pixel_entry);

/// Creates a Vulkan program from SPIR-V files in a zip archive. One that is missing is left out, with a warning.
int tve_gpu_program_create_from_spirv_module_file_zip(int window, int* program, const char* name, const char* zip,
                                                      const char* vertex, const char* vertex_entry, const char* pixel,
                                                      const char* pixel_entry, const char* geometry,
                                                      const char* geometry_entry, const char* tess_control,
                                                      const char* tess_control_entry, const char* tess_eval,
                                                      const char* tess_eval_entry, const char* compute,
                                                      const char* compute_entry);
int tve_gpu_program_mesh_task_create_from_spirv_module_zip(int window, int* program, const char* name, const char* zip,
                                                           const char* mesh, const char* mesh_entry, const char* task,
                                                           const char* task_entry, const char* pixel,
                                                           const char* pixel_entry);

/// Creates a Vulkan program from SMOL-V files. One that cannot be decoded is left out, with a warning.
int tve_gpu_program_create_from_smolv_module_file(int window, int* program, const char* name, const char* vertex,
                                                  const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                                  const char* geometry, const char* geometry_entry,
                                                  const char* tess_control, const char* tess_control_entry,
                                                  const char* tess_eval, const char* tess_eval_entry,
                                                  const char* compute, const char* compute_entry);
int tve_gpu_program_mesh_task_create_from_smolv_module_file(int window, int* program, const char* name,
                                                            const char* mesh, const char* mesh_entry, const char* task,
                                                            const char* task_entry, const char* pixel,
                                                            const char* pixel_entry);

/// Creates a ray-tracing program from SPIR-V files.
int tve_gpu_program_raytracing_create_from_spirv_module_file(
    int window, int* program, const char* name, const char* ray_generation, const char* ray_generation_entry,
    const char* any_hit, const char* any_hit_entry, const char* closest_hit, const char* closest_hit_entry,
    const char* miss, const char* miss_entry, const char* intersection, const char* intersection_entry);

/// Creates a program from HLSL files or texts. No renderer of this platform compiles them.
int tve_gpu_program_d3d_create_from_file(int window, int* program, const char* name, const char* vertex,
                                         const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                         const char* geometry, const char* geometry_entry, const char* tess_control,
                                         const char* tess_control_entry, const char* tess_eval,
                                         const char* tess_eval_entry, const char* compute, const char* compute_entry);
int tve_gpu_program_d3d_create_from_memory(int window, int* program, const char* name, const char* vertex,
                                           const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                           const char* geometry, const char* geometry_entry, const char* tess_control,
                                           const char* tess_control_entry, const char* tess_eval,
                                           const char* tess_eval_entry, const char* compute, const char* compute_entry);

/// Adds a SPIR-V module to a Vulkan program. `stage` is 0 to 7 for vertex to task, and 8 to 12 for ray generation, any
/// hit, closest hit, miss and intersection; any other is refused with a warning.
int tve_gpu_program_vk_add_spirv_module_file(int window, int program, const char* path, const char* entry_point,
                                             int stage);
int tve_gpu_program_vk_add_spirv_module_zip(int window, const char* zip, int program, const char* file,
                                            const char* entry_point, int stage);
