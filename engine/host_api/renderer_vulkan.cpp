#include "engine/host_api/renderer_vulkan.h"

#include "core/image/pixel_format_code.h"
#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::Renderer;

namespace {

template <auto Operation, typename... Outs>
auto by_name(int window, size_t gpu, const char* name, Outs*... outs) {
  using Result = decltype(relay<Operation>(window, GpuIndex{gpu}, name, outs...));
  return name ? relay<Operation>(window, GpuIndex{gpu}, name, outs...) : Result{};
}

tvc::RendererGpu* current_gpu(int window) { return call<&Renderer::renderer_gpu_get_current>(window); }

}  // namespace

int tve_renderer_vk_get_feature_state(int window, size_t gpu, const char* feature) {
  return by_name<&Renderer::vk_renderer_gpu_get_feature_state>(window, gpu, feature);
}

int tve_renderer_vk_gpu_is_extension_supported(int window, size_t gpu, const char* extension) {
  return by_name<&Renderer::vk_gpu_is_extension_supported>(window, gpu, extension);
}

unsigned tve_renderer_vk_gpu_get_limit_ui32(int window, size_t gpu, const char* limit) {
  return by_name<&Renderer::vk_renderer_gpu_get_limit_ui32>(window, gpu, limit);
}

float tve_renderer_vk_gpu_get_limit_f32(int window, size_t gpu, const char* limit) {
  return by_name<&Renderer::vk_renderer_gpu_get_limit_f32>(window, gpu, limit);
}

int tve_renderer_vk_gpu_get_limit_4ui32(int window, size_t gpu, const char* limit, unsigned* values) {
  return values && by_name<&Renderer::vk_renderer_gpu_get_limit_4ui32>(window, gpu, limit, values);
}

int tve_renderer_vk_gpu_get_limit_4f32(int window, size_t gpu, const char* limit, float* values) {
  return values && by_name<&Renderer::vk_renderer_gpu_get_limit_4f32>(window, gpu, limit, values);
}

int tve_renderer_vk_mesh_shader_get_property_value_nv(int window, size_t gpu, const char* property, unsigned* x,
                                                      unsigned* y, unsigned* z) {
  return by_name<&Renderer::vk_renderer_gpu_get_mesh_shader_properties_nv>(window, gpu, property, x, y, z);
}

int tve_renderer_vk_raytracing_get_property_value_nv(int window, size_t gpu, const char* property, unsigned* value) {
  return value && by_name<&Renderer::vk_raytracing_get_property_value_nv>(window, gpu, property, value);
}

int tve_renderer_vk_raytracing_pipeline_get_property_value_u32(int window, size_t gpu, const char* property,
                                                               unsigned* value) {
  return value && by_name<&Renderer::vk_raytracing_pipeline_get_property_value_khr_u32>(window, gpu, property, value);
}

int tve_renderer_vk_raytracing_acceleration_structure_get_property_value_u32(int window, size_t gpu,
                                                                             const char* property, unsigned* value) {
  return value && by_name<&Renderer::vk_raytracing_acceleration_structure_get_property_value_khr_u32>(window, gpu,
                                                                                                      property, value);
}

int tve_renderer_vk_raytracing_acceleration_structure_get_property_value_u64(int window, size_t gpu,
                                                                             const char* property, uint64_t* value) {
  return value && by_name<&Renderer::vk_raytracing_acceleration_structure_get_property_value_khr_u64>(window, gpu,
                                                                                                      property, value);
}

int tve_renderer_vk_shader_core_properties_amd_get_value(int window, size_t gpu, const char* property,
                                                         unsigned* value) {
  return value && by_name<&Renderer::vk_shader_core_properties_amd_get_value>(window, gpu, property, value);
}

void tve_renderer_vk_set_polygon_mode(int window, int face, int mode) {
  call<&Renderer::vk_set_polygon_mode>(window, current_gpu(window), tvc::RENDERER_POLYGON_FACE(face),
                                       tvc::RENDERER_POLYGON_MODE(mode));
}

int tve_renderer_vk_create_storage_image(int window, int* image, unsigned width, unsigned height, int format) {
  return relay_into<&Renderer::vk_create_storage_image>(image, kFirstId, window, current_gpu(window), width, height,
                                                        tvc::ConvertInt2Pf(format));
}

int tve_renderer_vk_kill_storage_image(int window, int image) {
  return call<&Renderer::vk_kill_storage_image>(window, current_gpu(window), image);
}

int tve_renderer_vk_texture_copy_from_storage_image(int window, int image, int texture) {
  return relay<&Renderer::texture_2d_copy_from_storage_image>(window, nullptr, TextureId{texture}, image);
}

int tve_renderer_vk_gpu_render_target_copy_from_storage_image(int window, int image, int target, size_t color_index) {
  return relay<&Renderer::gpu_render_target_copy_from_storage_image>(window, TargetId{target}, color_index, image);
}

int tve_renderer_vk_gpu_render_target_copy_from_raytracing_storage_image(int window, int target, size_t color_index,
                                                                         size_t context) {
  return relay<&Renderer::gpu_render_target_copy_from_raytracing_storage_image>(window, TargetId{target}, color_index,
                                                                                context);
}

int tve_renderer_render_target_copy_color(int window, int source, int destination, size_t color_index) {
  return relay<&Renderer::gpu_render_target_copy_color>(window, TargetId{source}, TargetId{destination}, color_index);
}

int tve_renderer_render_target_update_color_layout(int window, int target, size_t color_index, int layout) {
  return relay<&Renderer::gpu_render_target_update_color_layout>(window, TargetId{target}, color_index, layout);
}

int tve_renderer_render_target_update_color_layout_v2(int window, int target, size_t color_index, int old_layout,
                                                      int new_layout) {
  return relay<&Renderer::gpu_render_target_update_color_layout_v2>(window, TargetId{target}, color_index, old_layout,
                                                                    new_layout);
}

int tve_renderer_render_target_update_color_layout_v4(int window, int target, size_t color_index, int old_layout,
                                                      int new_layout, int source_access, int destination_access,
                                                      int source_stages, int destination_stages) {
  return relay<&Renderer::gpu_render_target_update_color_layout_v4>(window, TargetId{target}, color_index, old_layout,
                                                                    new_layout, source_access, destination_access,
                                                                    source_stages, destination_stages);
}
