#pragma once

// The GPUs and images of a Vulkan window. `gpu` is an index, and names are those of the members of Vulkan's
// structures. Each function gives 0 for an unknown window, GPU, id or name, and in an OpenGL window.

#include <cstddef>
#include <cstdint>

/// 1 when the window's GPU has a feature such as "geometryShader".
int tve_renderer_vk_get_feature_state(int window, size_t gpu, const char* feature);

/// 1 when the window's GPU has a device extension.
int tve_renderer_vk_gpu_is_extension_supported(int window, size_t gpu, const char* extension);

/// A limit that is one number, such as "maxImageDimension2D" or "maxSamplerAnisotropy".
unsigned tve_renderer_vk_gpu_get_limit_ui32(int window, size_t gpu, const char* limit);
float tve_renderer_vk_gpu_get_limit_f32(int window, size_t gpu, const char* limit);

/// Gets a limit of up to four numbers, such as "maxComputeWorkGroupSize" or "pointSizeRange".
int tve_renderer_vk_gpu_get_limit_4ui32(int window, size_t gpu, const char* limit, unsigned* values);
int tve_renderer_vk_gpu_get_limit_4f32(int window, size_t gpu, const char* limit, float* values);

/// Gets a property of NVIDIA's mesh shaders, of up to three numbers.
int tve_renderer_vk_mesh_shader_get_property_value_nv(int window, size_t gpu, const char* property, unsigned* x,
                                                      unsigned* y, unsigned* z);

/// Gets a property of NVIDIA's ray tracing, of ray-tracing pipelines or of acceleration structures.
int tve_renderer_vk_raytracing_get_property_value_nv(int window, size_t gpu, const char* property, unsigned* value);
int tve_renderer_vk_raytracing_pipeline_get_property_value_u32(int window, size_t gpu, const char* property,
                                                               unsigned* value);
int tve_renderer_vk_raytracing_acceleration_structure_get_property_value_u32(int window, size_t gpu,
                                                                             const char* property, unsigned* value);
int tve_renderer_vk_raytracing_acceleration_structure_get_property_value_u64(int window, size_t gpu,
                                                                             const char* property, uint64_t* value);

/// Gets a property of AMD's shader cores.
int tve_renderer_vk_shader_core_properties_amd_get_value(int window, size_t gpu, const char* property, unsigned* value);

/// Has the draws that follow make points (0), lines (1) or filled polygons (2), on GPUs that can change that without a
/// new pipeline.
void tve_renderer_vk_set_polygon_mode(int window, int face, int mode);

// --- Storage images, copies and layouts

/// Creates an image that shaders can write.
int tve_renderer_vk_create_storage_image(int window, int* image, unsigned width, unsigned height, int format);

/// Deletes a storage image.
int tve_renderer_vk_kill_storage_image(int window, int image);

/// Copies a storage image into a texture.
int tve_renderer_vk_texture_copy_from_storage_image(int window, int image, int texture);

/// Copies a storage image into a colour buffer of a render target.
int tve_renderer_vk_gpu_render_target_copy_from_storage_image(int window, int image, int target, size_t color_index);

/// Copies the output image of a ray-tracing context into a colour buffer of a render target.
int tve_renderer_vk_gpu_render_target_copy_from_raytracing_storage_image(int window, int target, size_t color_index,
                                                                         size_t context);

/// Copies a colour buffer from one render target to another.
int tve_renderer_render_target_copy_color(int window, int source, int destination, size_t color_index);

/// Moves a render target's colour buffer to another VkImageLayout. The last form also takes the barrier's VkAccessFlags
/// and VkPipelineStageFlags.
int tve_renderer_render_target_update_color_layout(int window, int target, size_t color_index, int layout);
int tve_renderer_render_target_update_color_layout_v2(int window, int target, size_t color_index, int old_layout,
                                                      int new_layout);
int tve_renderer_render_target_update_color_layout_v4(int window, int target, size_t color_index, int old_layout,
                                                      int new_layout, int source_access, int destination_access,
                                                      int source_stages, int destination_stages);
