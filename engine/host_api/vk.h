#pragma once

// What the machine's Vulkan offers, whether or not a window renders with it. One renderer without a window answers;
// the first question starts it, and one thread at a time may ask.
//
// `gpu` is an index, and the leading int is not read. Each function gives 1, or 0 without Vulkan, past the end of a
// list and for an unknown name. Names of layers, extensions and GPUs need 64 characters, those of features and
// limits 128.

#include <cstddef>
#include <cstdint>

/// Starts the renderer that answers, unless it runs. The option "gpu_features_info_disabled" keeps its report out of
/// the log, and "gpu_features_info_enabled" adds every feature to it.
int tve_vk_init(const char* options);

/// Stops the renderer that answers; the next question starts it again.
int tve_vk_cleanup();

// --- The instance

/// Gets the number of instance layers, or the name of one.
int tve_vk_instance_get_num_layers(int unused, size_t* count);
int tve_vk_instance_get_layer_name(int unused, size_t index, char* name);

/// Gets the number of instance extensions, or the name of one.
int tve_vk_instance_get_num_extensions(int unused, size_t* count);
int tve_vk_instance_get_extension_name(int unused, size_t index, char* name);

// --- GPUs

/// Gets the number of GPUs, or the name of one.
int tve_vk_get_num_gpus(int unused, size_t* count);
int tve_vk_gpu_get_name(int unused, size_t gpu, char* name);

/// Gets a GPU's vendor and device numbers.
int tve_vk_gpu_get_device_id(int unused, size_t gpu, size_t* vendor_id, size_t* device_id);

/// Gets the kind of a GPU: 1 integrated, 2 discrete, 3 virtual, 4 the CPU, 0 any other.
int tve_vk_gpu_properties_get_device_type(int unused, size_t gpu, unsigned* type);

/// Gets the version of Vulkan that a GPU has.
int tve_vk_gpu_get_api_version(int unused, size_t gpu, unsigned* major, unsigned* minor, unsigned* patch);

/// Gets the driver's version, read as NVIDIA packs it.
int tve_vk_gpu_get_nvidia_driver_version(int unused, size_t gpu, unsigned* major, unsigned* minor, unsigned* sub_minor,
                                         unsigned* patch);

/// Gets the number of a GPU's layers, or the name of one.
int tve_vk_gpu_get_num_layers(int unused, size_t gpu, size_t* count);
int tve_vk_gpu_get_layer_name(int unused, size_t gpu, size_t index, char* name);

/// Gets the number of a GPU's extensions, or the name of one.
int tve_vk_gpu_get_num_extensions(int unused, size_t gpu, size_t* count);
int tve_vk_gpu_get_extension_name(int unused, size_t gpu, size_t index, char* name);

/// 1 when a GPU has an extension.
int tve_vk_gpu_is_extension_supported(int unused, size_t gpu, const char* extension);

/// The number of a GPU's memory heaps, or the size of one in mebibytes.
long tve_vk_gpu_get_num_memory_heaps(int unused, size_t gpu);
long tve_vk_gpu_get_heap_size(int unused, size_t gpu, size_t heap);

// --- Features

/// Gets the number of features that can be asked for.
int tve_vk_gpu_get_num_physical_device_features(int unused, size_t gpu, size_t* count);

/// Gets the name of the feature at an index, or the index of a name such as "geometryShader".
int tve_vk_gpu_get_physical_device_feature_name(int unused, size_t gpu, size_t index, char* name);
int tve_vk_gpu_get_physical_device_feature_index(int unused, size_t gpu, const char* name, size_t* index);

/// Gets 1 when the GPU has a feature, otherwise 0.
int tve_vk_gpu_get_physical_device_feature_value(int unused, size_t gpu, size_t index, unsigned* state);

/// Gets the version of Vulkan that brought a feature.
int tve_vk_gpu_get_physical_device_feature_vulkan_version(int unused, size_t gpu, size_t index, unsigned* major,
                                                          unsigned* minor);

// --- Limits

/// Gets the number of limits.
int tve_vk_gpu_get_num_physical_device_limits(int unused, size_t gpu, size_t* count);

/// Gets the name of the limit at an index, or the index of a name such as "maxImageDimension2D".
int tve_vk_gpu_get_physical_device_limit_name(int unused, size_t gpu, size_t index, char* name);
int tve_vk_gpu_get_physical_device_limit_index(int unused, size_t gpu, const char* name, size_t* index);

/// Gets how many numbers of which kind a limit is: "1u32", "2u32", "3u32", "1s32", "1u64", "1f32" or "2f32".
int tve_vk_gpu_get_physical_device_limit_type(int unused, size_t gpu, size_t index, char* code);

/// Gets up to three numbers of a limit, with the function for its kind.
int tve_vk_gpu_get_physical_device_limit_3f32(int unused, size_t gpu, size_t index, float* x, float* y, float* z);
int tve_vk_gpu_get_physical_device_limit_3s32(int unused, size_t gpu, size_t index, int* x, int* y, int* z);
int tve_vk_gpu_get_physical_device_limit_3u32(int unused, size_t gpu, size_t index, unsigned* x, unsigned* y,
                                              unsigned* z);
int tve_vk_gpu_get_physical_device_limit_3u64(int unused, size_t gpu, size_t index, uint64_t* x, uint64_t* y,
                                              uint64_t* z);

// --- Properties, by the names of the members of Vulkan's structures

/// Gets a property of the driver, such as "driverID" or "driverName", as a number or as a text of up to 256 characters.
/// Either pointer may be null.
int tve_vk_driver_properties_khr_get_value(int unused, size_t gpu, const char* property, int* value, char* text);

/// Gets a property of AMD's shader cores.
int tve_vk_shader_core_properties_amd_get_value(int unused, size_t gpu, const char* property, unsigned* value);

/// Gets a property of NVIDIA's ray tracing, of ray-tracing pipelines or of acceleration structures.
int tve_vk_raytracing_get_property_value_nv(int unused, size_t gpu, const char* property, unsigned* value);
int tve_vk_raytracing_pipeline_get_property_value_u32(int unused, size_t gpu, const char* property, unsigned* value);
int tve_vk_raytracing_acceleration_structure_get_property_value_u32(int unused, size_t gpu, const char* property,
                                                                    unsigned* value);
int tve_vk_raytracing_acceleration_structure_get_property_value_u64(int unused, size_t gpu, const char* property,
                                                                    uint64_t* value);
