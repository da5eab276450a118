#pragma once

// Hardware ray tracing in a Vulkan window. A context holds meshes in bottom-level acceleration structures (BLAS),
// their instances in a top-level one (TLAS), a shader binding table and an output image. Each function gives 1 for
// success and 0 for failure unless it says otherwise. List 0 is the command buffer that is being recorded.

#include <cstddef>

/// Makes a context on the GPU at an index and gives its handle; -1 when the GPU cannot trace rays.
size_t tve_renderer_vk_raytracing_new(int window, size_t gpu);

/// Adds a mesh that is to get a BLAS, and gives the index of that; -1 when the renderer refuses it.
int tve_renderer_vk_raytracing_blas_add_geometry(int window, size_t context, int mesh);

/// Builds the BLAS of every mesh that was added.
int tve_renderer_vk_raytracing_build_blas(int window, size_t context);

/// Builds the BLAS, or the TLAS, of a scene that is one mesh.
int tve_renderer_vk_raytracing_build_mesh_blas(int window, size_t context, int mesh);
int tve_renderer_vk_raytracing_build_mesh_tlas(int window, size_t context, int mesh);

/// Adds an instance of a BLAS and gets its index, or 4294967295. Its transform is the first of these that is given:
/// that of a mesh, 16 floats, or the product of a position, a rotation (three angles in degrees, or a quaternion) and a
/// scale. `order` is 0 for T × R × S, 1 for R × T × S, 2 for T × S × R and 3 for R × S × T; any other gives the
/// identity.
int tve_renderer_raytracing_tlas_add_instance_data(int window, size_t context, int mesh, const float* matrix,
                                                   const float* position, const float* angles, const float* quaternion,
                                                   const float* scale, int order, unsigned blas,
                                                   unsigned hit_group_offset, unsigned mask, unsigned* instance);

/// Gives an instance another transform, made as when it was added. It moves when the TLAS is next updated.
int tve_renderer_raytracing_tlas_update_instance_transform(int window, size_t context, unsigned instance, int mesh,
                                                           const float* matrix, const float* position,
                                                           const float* angles, const float* quaternion,
                                                           const float* scale, int order);

/// Builds the TLAS from the instances. With `update` it brings the one already built up to date instead.
int tve_renderer_vk_raytracing_build_tlas(int window, size_t context, bool update);

/// Sends the instances' transforms to the GPU.
int tve_renderer_vk_raytracing_update_tlas_instances(int window, size_t context);

/// Creates the image that rays are traced into.
int tve_renderer_vk_raytracing_create_storage_image(int window, size_t context, unsigned width, unsigned height,
                                                    int format);

/// Sets how deep rays may spawn rays, for the pipelines that are built afterwards.
int tve_renderer_vk_raytracing_set_ray_recursion_depth(int window, size_t context, unsigned depth);

/// Builds a pipeline of a ray-tracing program.
int tve_renderer_vk_raytracing_pipeline_build(int window, size_t context, int pipeline, int set, int target);

/// Builds the shader binding table of a built pipeline.
int tve_renderer_vk_raytracing_shader_binding_table_build(int window, size_t context, int pipeline);

/// Binds a pipeline, or a descriptor set, for tracing.
int tve_renderer_vk_raytracing_pipeline_bind(int window, int list, int pipeline);
int tve_renderer_vk_raytracing_descriptor_set_bind(int window, int list, int set);

/// Traces a ray for each pixel of a `width` by `height` grid, outside any render pass. The target may be 0. A size
/// that is negative as a script's number, or a grid of more than 2^32 rays, is refused with a warning and 0.
int tve_renderer_vk_raytracing_raytrace(int window, int list, size_t context, unsigned width, unsigned height,
                                        int target, size_t color_index);
