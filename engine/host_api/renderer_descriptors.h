#pragma once

// Descriptor sets of a Vulkan window: the buffers and images that a pipeline's shaders see, and its push constants.
// Create a set, add its resources, build it, and bind it for drawing. After replacing a resource, update the set.
//
// `stages` is a mask of Vulkan's shader stages: 1 vertex, 2 and 4 tessellation, 8 geometry, 16 pixel, 32 compute; a
// mask with bits of no stage is refused. A sampler of 0 is the default one. The functions that add a resource get its
// index in the set, which is -1 when the renderer refuses it and is not written for an unknown id. Each function gives
// 1 for success and 0 for failure.

#include <cstddef>

/// Creates an empty descriptor set. An OpenGL window writes -1.
int tve_renderer_descriptorset_create(int window, int* set);

/// Deletes a descriptor set.
int tve_renderer_descriptorset_kill(int window, int set);

/// Fixes a set's layout, after all its resources and push-constant ranges have been added.
int tve_renderer_descriptorset_build(int window, int set);

/// Has the shaders see the resources that the set has now.
int tve_renderer_descriptorset_update(int window, int set);

/// Makes a set the one that draws use.
int tve_renderer_descriptorset_bind(int window, int set);

// --- Resources

/// Adds a uniform or storage buffer at `binding`, and gives its index in the set.
int tve_renderer_descriptorset_add_resource_gpu_buffer(int window, int set, int buffer, size_t binding, int stages,
                                                       size_t* index);
/// Replaces the resource at `index` with a uniform or storage buffer at `binding`.
int tve_renderer_descriptorset_update_resource_gpu_buffer(int window, int set, size_t index, int buffer, size_t binding,
                                                          int stages);

/// Adds a mesh's vertices, or its indices, as a storage buffer.
int tve_renderer_descriptorset_add_resource_vertex_buffer(int window, int set, int mesh, size_t binding, int stages,
                                                          size_t* index);
int tve_renderer_descriptorset_add_resource_index_buffer(int window, int set, int mesh, size_t binding, int stages,
                                                         size_t* index);

/// Puts a mesh on the set's list of geometries.
int tve_renderer_descriptorset_push_geometry_core(int window, int set, int mesh);

/// Adds the vertices, or the indices, of all listed geometries as one array of storage buffers.
int tve_renderer_descriptorset_add_all_geometry_cores_vertices(int window, int set, size_t binding, int stages,
                                                               size_t* index);
int tve_renderer_descriptorset_add_all_geometry_cores_indices(int window, int set, size_t binding, int stages,
                                                              size_t* index);

/// Adds a texture with its sampler at `binding`, and gives its index in the set.
int tve_renderer_descriptorset_add_resource_texture(int window, int set, int texture, int sampler, size_t binding,
                                                    int stages, size_t* index);
/// Replaces the resource at `index` with a texture and its sampler at `binding`.
int tve_renderer_descriptorset_update_resource_texture(int window, int set, size_t index, int texture, int sampler,
                                                       size_t binding, int stages);

/// Adds an array of `count` textures, whose elements are set one by one. Shaders read transparent black from an
/// element that was not set, as 2D images or arrays of them, of floats or integers; a pipeline whose shaders would
/// sample such an element as images of another kind (cube, 3D, multisampled) is refused.
int tve_renderer_descriptorset_add_resource_empty_texture_array(int window, int set, unsigned count, size_t binding,
                                                                int stages, size_t* index);

/// Sets one element of the texture array at `index`; an element past the array's end is refused with a warning.
int tve_renderer_descriptorset_update_resource_texture_array(int window, int set, size_t index, size_t element,
                                                             int texture, int sampler);

/// Adds a colour buffer of a render target as a texture at `binding`, and gives its index in the set.
int tve_renderer_descriptorset_add_resource_rt_color(int window, int set, int target, size_t color_index, int sampler,
                                                     size_t binding, int stages, size_t* index);
/// Replaces the resource at `index` with a colour buffer of a render target, as a texture at `binding`.
int tve_renderer_descriptorset_update_resource_rt_color(int window, int set, size_t index, int target,
                                                        size_t color_index, int sampler, size_t binding, int stages);

/// Adds an image that shaders can write at `binding`, and gives its index in the set. It is a storage image, a
/// texture or a render target's colour buffer; the other two ids are 0.
int tve_renderer_descriptorset_add_resource_storage_image(int window, int set, int image, int texture, int target,
                                                          size_t color_index, size_t binding, int stages,
                                                          size_t* index);
/// Replaces the resource at `index` with an image that shaders can write at `binding`: a storage image, a texture or
/// a render target's colour buffer; the other two ids are 0.
int tve_renderer_descriptorset_update_resource_storage_image(int window, int set, size_t index, int image, int texture,
                                                             int target, size_t color_index, size_t binding,
                                                             int stages);

/// Adds the output image of a ray-tracing context at `binding`, and gives its index in the set.
int tve_renderer_descriptorset_add_raytracing_storage_image(int window, int set, size_t context, size_t binding,
                                                            int stages, size_t* index);
/// Replaces the resource at `index` with the output image of a ray-tracing context at `binding`.
int tve_renderer_descriptorset_update_raytracing_storage_image(int window, int set, size_t index, size_t context,
                                                               size_t binding, int stages);

/// Adds the top-level acceleration structure of a ray-tracing context.
int tve_renderer_descriptorset_add_raytracing_tlas(int window, int set, size_t context, size_t binding, int stages,
                                                   size_t* index);

// --- Push constants. Sizes and offsets are in bytes.

/// Declares `size` bytes of push constants at `offset`, before the set is built. A stage has one range at most, which
/// must hold all members of the block that its shader reads.
int tve_renderer_descriptorset_add_push_constant_range(int window, int set, size_t size, size_t offset, int stages);

/// Sets one, four or sixteen numbers at a byte offset for the draws that follow. Numbers that the set's ranges for
/// `stages` do not hold, or of a set that is not built, are not pushed, with a warning the first time.
int tve_renderer_descriptorset_push_constant_1f(int window, int set, float value, size_t offset, int stages);
int tve_renderer_descriptorset_push_constant_4f(int window, int set, const float* values, size_t offset, int stages);
int tve_renderer_descriptorset_push_constant_4x4f(int window, int set, const float* values, size_t offset, int stages);
int tve_renderer_descriptorset_push_constant_1i(int window, int set, int value, size_t offset, int stages);
int tve_renderer_descriptorset_push_constant_4i(int window, int set, const int* values, size_t offset, int stages);

/// Sets an object's own transform, without those of its parents, at a byte offset for the draws that follow.
int tve_renderer_descriptorset_push_constant_object_matrix(int window, int set, int object, size_t offset, int stages);

/// Sets a camera's view or projection matrix at a byte offset for the draws that follow.
int tve_renderer_descriptorset_push_constant_camera_view_matrix(int window, int set, int camera, size_t offset,
                                                                int stages);
int tve_renderer_descriptorset_push_constant_camera_projection_matrix(int window, int set, int camera, size_t offset,
                                                                      int stages);

/// Sets one or four numbers at a byte offset in a command list; list 0 is the command buffer that is being recorded.
int tve_renderer_push_constant_1f(int window, int list, int set, float value, size_t offset, int stages);
int tve_renderer_push_constant_4f(int window, int list, int set, const float* values, size_t offset, int stages);
int tve_renderer_push_constant_1i(int window, int list, int set, int value, size_t offset, int stages);
