#include "engine/host_api/vk.h"

#include "core/kernel/aux.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::Renderer;

namespace {

constexpr size_t kInstance = 0;
constexpr size_t kShortNameCapacity = 64;

/// By the renderer's number for the type.
constexpr const char* kLimitTypes[] = {"1u32", "1s32", "1u64", "1f32", "3u32", "2u32", "2f32"};
constexpr size_t kLimitTypeCapacity = 5;

Renderer* vulkan() { return static_cast<Renderer*>(tvc::aux::vk_get_renderer()); }

template <auto Operation, typename... Indices>
int get_name(char* name, Indices... indices) {
  return put_text(name, call<Operation>(vulkan(), kInstance, indices...), kShortNameCapacity);
}

/// Calls an operation that takes a GPU's record.
template <auto Operation, typename... Arguments>
int on_gpu(size_t index, Arguments... arguments) {
  Renderer* renderer = vulkan();
  tvc::RendererGpu* gpu = call<&Renderer::renderer_gpu_get_by_index>(renderer, index);
  return gpu ? call<Operation>(renderer, gpu, arguments...) : 0;
}

}  // namespace

int tve_vk_init(const char* options) { return tvc::aux::vk_init(options); }

int tve_vk_cleanup() { return tvc::aux::vk_cleanup(); }

int tve_vk_instance_get_num_layers(int /*unused*/, size_t* count) {
  return ask<&Renderer::vk_instance_get_num_layers>(vulkan(), count, kInstance);
}

int tve_vk_instance_get_layer_name(int /*unused*/, size_t index, char* name) {
  return get_name<&Renderer::vk_instance_get_layer_name>(name, index);
}

int tve_vk_instance_get_num_extensions(int /*unused*/, size_t* count) {
  return ask<&Renderer::vk_instance_get_num_extensions>(vulkan(), count, kInstance);
}

int tve_vk_instance_get_extension_name(int /*unused*/, size_t index, char* name) {
  return get_name<&Renderer::vk_instance_get_extension_name>(name, index);
}

int tve_vk_get_num_gpus(int /*unused*/, size_t* count) {
  return ask<&Renderer::vk_instance_get_num_gpus>(vulkan(), count, kInstance);
}

int tve_vk_gpu_get_name(int /*unused*/, size_t gpu, char* name) {
  return get_name<&Renderer::vk_gpu_get_name>(name, gpu);
}

int tve_vk_gpu_get_device_id(int /*unused*/, size_t gpu, size_t* vendor_id, size_t* device_id) {
  Renderer* renderer = vulkan();
  if (gpu >= call<&Renderer::vk_instance_get_num_gpus>(renderer, kInstance)) return 0;
  put(vendor_id, renderer->vk_gpu_get_vendor_id(kInstance, gpu));
  put(device_id, renderer->vk_gpu_get_device_id(kInstance, gpu));
  return 1;
}

int tve_vk_gpu_properties_get_device_type(int /*unused*/, size_t gpu, unsigned* type) {
  return type && on_gpu<&Renderer::vk_gpu_properties_get_device_type>(gpu, type);
}

int tve_vk_gpu_get_api_version(int /*unused*/, size_t gpu, unsigned* major, unsigned* minor, unsigned* patch) {
  return call<&Renderer::vk_gpu_get_api_version>(vulkan(), kInstance, gpu, nullptr, major, minor, patch);
}

int tve_vk_gpu_get_nvidia_driver_version(int /*unused*/, size_t gpu, unsigned* major, unsigned* minor,
                                         unsigned* sub_minor, unsigned* patch) {
  return call<&Renderer::vk_gpu_get_nvidia_driver_version>(vulkan(), kInstance, gpu, major, minor, sub_minor, patch);
}

int tve_vk_gpu_get_num_layers(int /*unused*/, size_t gpu, size_t* count) {
  return ask<&Renderer::vk_gpu_get_num_layers>(vulkan(), count, kInstance, gpu);
}

int tve_vk_gpu_get_layer_name(int /*unused*/, size_t gpu, size_t index, char* name) {
  return get_name<&Renderer::vk_gpu_get_layer_name>(name, gpu, index);
}

int tve_vk_gpu_get_num_extensions(int /*unused*/, size_t gpu, size_t* count) {
  return ask<&Renderer::vk_gpu_get_num_extensions>(vulkan(), count, kInstance, gpu);
}

int tve_vk_gpu_get_extension_name(int /*unused*/, size_t gpu, size_t index, char* name) {
  return get_name<&Renderer::vk_gpu_get_extension_name>(name, gpu, index);
}

int tve_vk_gpu_is_extension_supported(int /*unused*/, size_t gpu, const char* extension) {
  return extension && on_gpu<&Renderer::vk_gpu_is_extension_supported>(gpu, extension);
}

long tve_vk_gpu_get_num_memory_heaps(int /*unused*/, size_t gpu) {
  return static_cast<long>(call<&Renderer::vk_gpu_get_num_memory_heaps>(vulkan(), kInstance, gpu));
}

long tve_vk_gpu_get_heap_size(int /*unused*/, size_t gpu, size_t heap) {
  return call<&Renderer::vk_gpu_get_memory_heap_size>(vulkan(), kInstance, gpu, heap);
}

int tve_vk_gpu_get_num_physical_device_features(int /*unused*/, size_t gpu, size_t* count) {
  return count && on_gpu<&Renderer::vk_gpu_get_num_physical_device_features>(gpu, count);
}

int tve_vk_gpu_get_physical_device_feature_name(int /*unused*/, size_t gpu, size_t index, char* name) {
  return name && on_gpu<&Renderer::vk_gpu_get_physical_device_feature_name>(gpu, index, name);
}

int tve_vk_gpu_get_physical_device_feature_index(int /*unused*/, size_t gpu, const char* name, size_t* index) {
  return name && index && on_gpu<&Renderer::vk_gpu_get_physical_device_feature_index>(gpu, name, index);
}

int tve_vk_gpu_get_physical_device_feature_value(int /*unused*/, size_t gpu, size_t index, unsigned* state) {
  return state && on_gpu<&Renderer::vk_gpu_get_physical_device_feature_value>(gpu, index, state);
}

int tve_vk_gpu_get_physical_device_feature_vulkan_version(int /*unused*/, size_t gpu, size_t index, unsigned* major,
                                                          unsigned* minor) {
  return on_gpu<&Renderer::vk_gpu_get_physical_device_feature_vulkan_version>(gpu, index, major, minor);
}

int tve_vk_gpu_get_num_physical_device_limits(int /*unused*/, size_t gpu, size_t* count) {
  return count && on_gpu<&Renderer::vk_gpu_get_num_physical_device_limits>(gpu, count);
}

int tve_vk_gpu_get_physical_device_limit_name(int /*unused*/, size_t gpu, size_t index, char* name) {
  return name && on_gpu<&Renderer::vk_gpu_get_physical_device_limit_name>(gpu, index, name);
}

int tve_vk_gpu_get_physical_device_limit_index(int /*unused*/, size_t gpu, const char* name, size_t* index) {
  return name && index && on_gpu<&Renderer::vk_gpu_get_physical_device_limit_index>(gpu, name, index);
}

int tve_vk_gpu_get_physical_device_limit_type(int /*unused*/, size_t gpu, size_t index, char* code) {
  int type = 0;
  return on_gpu<&Renderer::vk_gpu_get_physical_device_limit_type>(gpu, index, &type) &&
         static_cast<size_t>(type) < std::size(kLimitTypes) && put_text(code, kLimitTypes[type], kLimitTypeCapacity);
}

int tve_vk_gpu_get_physical_device_limit_3f32(int /*unused*/, size_t gpu, size_t index, float* x, float* y, float* z) {
  return on_gpu<&Renderer::vk_gpu_get_physical_device_limit_3f32>(gpu, index, x, y, z);
}

int tve_vk_gpu_get_physical_device_limit_3s32(int /*unused*/, size_t gpu, size_t index, int* x, int* y, int* z) {
  return on_gpu<&Renderer::vk_gpu_get_physical_device_limit_3s32>(gpu, index, x, y, z);
}

int tve_vk_gpu_get_physical_device_limit_3u32(int /*unused*/, size_t gpu, size_t index, unsigned* x, unsigned* y,
                                              unsigned* z) {
  return on_gpu<&Renderer::vk_gpu_get_physical_device_limit_3u32>(gpu, index, x, y, z);
}

int tve_vk_gpu_get_physical_device_limit_3u64(int /*unused*/, size_t gpu, size_t index, uint64_t* x, uint64_t* y,
                                              uint64_t* z) {
  return on_gpu<&Renderer::vk_gpu_get_physical_device_limit_3u64>(gpu, index, x, y, z);
}

int tve_vk_driver_properties_khr_get_value(int /*unused*/, size_t gpu, const char* property, int* value, char* text) {
  return property && on_gpu<&Renderer::vk_driver_properties_khr_get_value>(gpu, property, value, text);
}

int tve_vk_shader_core_properties_amd_get_value(int /*unused*/, size_t gpu, const char* property, unsigned* value) {
  return property && value && on_gpu<&Renderer::vk_shader_core_properties_amd_get_value>(gpu, property, value);
}

int tve_vk_raytracing_get_property_value_nv(int /*unused*/, size_t gpu, const char* property, unsigned* value) {
  return property && value && on_gpu<&Renderer::vk_raytracing_get_property_value_nv>(gpu, property, value);
}

int tve_vk_raytracing_pipeline_get_property_value_u32(int /*unused*/, size_t gpu, const char* property,
                                                      unsigned* value) {
  return property && value &&
         on_gpu<&Renderer::vk_raytracing_pipeline_get_property_value_khr_u32>(gpu, property, value);
}

int tve_vk_raytracing_acceleration_structure_get_property_value_u32(int /*unused*/, size_t gpu, const char* property,
                                                                    unsigned* value) {
  return property && value &&
         on_gpu<&Renderer::vk_raytracing_acceleration_structure_get_property_value_khr_u32>(gpu, property, value);
}

int tve_vk_raytracing_acceleration_structure_get_property_value_u64(int /*unused*/, size_t gpu, const char* property,
                                                                    uint64_t* value) {
  return property && value &&
         on_gpu<&Renderer::vk_raytracing_acceleration_structure_get_property_value_khr_u64>(gpu, property, value);
}
