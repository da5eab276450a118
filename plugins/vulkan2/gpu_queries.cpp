// What callers can ask about the instance and its GPUs.

#include "plugins/vulkan2/extension_properties.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr size_t kNameCapacity = 128;
constexpr size_t kTextCapacity = 256;

/// Writes through a pointer that may be null.
template <typename T>
void put(T* out, auto value) {
  if (out) *out = static_cast<T>(value);
}

const vk_physical_device* physical(RendererGpu* gpu) {
  const Gpu* record = record_of(gpu);
  return record ? record->physical.get() : nullptr;
}

const ExtensionProperties* extension_properties(RendererGpu* gpu, const char* name) {
  const vk_physical_device* device = physical(gpu);
  return device && name ? &device->extension_properties : nullptr;
}

const char* name_at(const std::vector<std::string>& names, size_t index) {
  return index < names.size() ? names[index].c_str() : nullptr;
}

std::span<const vk_device_feature> features(RendererGpu* gpu) {
  const Gpu* record = record_of(gpu);
  if (!record || record->cleaned_up) return {};
  return record->physical->features;
}

std::span<const vk_device_limit> limits(RendererGpu* gpu) {
  const Gpu* record = record_of(gpu);
  if (!record || record->cleaned_up) return {};
  return record->physical->limits;
}

/// Calls `read` with the entry at `index`, if there is one.
int read_entry(auto list, size_t index, auto read) {
  if (index >= list.size()) return 0;
  read(list[index]);
  return 1;
}

int copy_entry_name(auto list, size_t index, char* name) {
  return name && read_entry(list, index, [&](const auto& entry) { utils::copy_text(name, kNameCapacity, entry.name); });
}

template <typename Entry>
const Entry* find_entry(std::span<const Entry> list, const char* name) {
  const auto found = std::ranges::find(list, utils::view(name), &Entry::name);
  return found != list.end() ? &*found : nullptr;
}

int find_entry_index(auto list, const char* name, size_t* index) {
  const auto* entry = find_entry(list, name);
  if (entry) put(index, entry - list.data());
  return entry != nullptr;
}

template <typename T>
int read_slots(RendererGpu* gpu, size_t index, T* a, T* b, T* c) {
  return read_entry(limits(gpu), index, [&](const vk_device_limit& limit) {
    put(a, limit.slots<T>()[0]);
    put(b, limit.slots<T>()[1]);
    put(c, limit.slots<T>()[2]);
  });
}

/// The limit of this name, if it is an amount of this type.
const vk_device_limit* named_limit(RendererGpu* gpu, const char* name, LimitType type) {
  const vk_physical_device* device = physical(gpu);
  const vk_device_limit* limit = device ? find_entry<vk_device_limit>(device->limits, name) : nullptr;
  return limit && limit->type == type && !limit->is_flags ? limit : nullptr;
}

template <typename T>
bool copy_limit(const vk_device_limit* limit, size_t count, T* out) {
  if (limit && out) std::copy_n(limit->slots<T>().begin(), count, out);
  return limit && out;
}

bool copy_driver_text(char* text, const char* value) {
  if (text && value) utils::copy_text(text, kTextCapacity, value);
  return text && value;
}

/// What the two driver queries have in common. `prefix` stands before the parts of the conformance version.
bool read_driver_property(const VkPhysicalDeviceDriverProperties& driver, std::string_view name,
                          std::string_view prefix, auto* value, char* text) {
  if (name == "driverName") return copy_driver_text(text, driver.driverName);
  if (name == "driverInfo") return copy_driver_text(text, driver.driverInfo);
  return name.starts_with(prefix) &&
         look_up(named_values(driver.conformanceVersion), name.substr(prefix.size()), value);
}

}  // namespace

const vk_physical_device* VulkanPLugin::physical_at(size_t index) { return physical(renderer_gpu_get_by_index(index)); }

// The current GPU

const char* VulkanPLugin::get_renderer_model() { return renderer_gpu_get_name(renderer_gpu_get_current()); }

const char* VulkanPLugin::get_renderer_vendor() {
  const vk_physical_device* device = physical(renderer_gpu_get_current());
  return device ? device->vendor_name() : "";
}

int VulkanPLugin::get_max_texture_size() {
  const vk_physical_device* device = physical(renderer_gpu_get_current());
  return device ? static_cast<int>(device->properties.limits.maxImageDimension2D) : 0;
}

const char* VulkanPLugin::get_api_version() {
  const vk_physical_device* device = physical(renderer_gpu_get_current());
  return device ? device->api_version_text.c_str() : "";
}

// By index. There is one instance, whatever the first argument.

size_t VulkanPLugin::vk_instance_get_num_layers(size_t) { return instance_ ? instance_->layers().size() : 0; }

const char* VulkanPLugin::vk_instance_get_layer_name(size_t, size_t index) {
  return instance_ ? name_at(instance_->layers(), index) : nullptr;
}

size_t VulkanPLugin::vk_instance_get_num_extensions(size_t) { return instance_ ? instance_->extensions().size() : 0; }

const char* VulkanPLugin::vk_instance_get_extension_name(size_t, size_t index) {
  return instance_ ? name_at(instance_->extensions(), index) : nullptr;
}

size_t VulkanPLugin::vk_instance_get_num_gpus(size_t) { return instance_ ? renderer_gpu_get_num() : 0; }

const char* VulkanPLugin::vk_gpu_get_name(size_t, size_t gpu) {
  return physical_at(gpu) ? physical_at(gpu)->properties.deviceName : nullptr;
}

unsigned VulkanPLugin::vk_gpu_get_vendor_id(size_t, size_t gpu) {
  return renderer_gpu_get_vendor_id(renderer_gpu_get_by_index(gpu));
}

unsigned VulkanPLugin::vk_gpu_get_device_id(size_t, size_t gpu) {
  return renderer_gpu_get_device_id(renderer_gpu_get_by_index(gpu));
}

size_t VulkanPLugin::vk_gpu_get_num_layers(size_t, size_t gpu) {
  return physical_at(gpu) ? physical_at(gpu)->layers.size() : 0;
}

const char* VulkanPLugin::vk_gpu_get_layer_name(size_t, size_t gpu, size_t index) {
  return physical_at(gpu) ? name_at(physical_at(gpu)->layers, index) : nullptr;
}

size_t VulkanPLugin::vk_gpu_get_num_extensions(size_t, size_t gpu) {
  return physical_at(gpu) ? physical_at(gpu)->extensions.size() : 0;
}

const char* VulkanPLugin::vk_gpu_get_extension_name(size_t, size_t gpu, size_t index) {
  return physical_at(gpu) ? name_at(physical_at(gpu)->extensions, index) : nullptr;
}

size_t VulkanPLugin::vk_gpu_get_num_memory_heaps(size_t, size_t gpu) {
  return physical_at(gpu) ? physical_at(gpu)->heap_megabytes.size() : 0;
}

unsigned VulkanPLugin::vk_gpu_get_memory_heap_size(size_t, size_t gpu, size_t heap) {
  return heap < vk_gpu_get_num_memory_heaps(0, gpu) ? physical_at(gpu)->heap_megabytes[heap] : 0;
}

int VulkanPLugin::vk_gpu_get_api_version(size_t, size_t gpu, unsigned* raw, unsigned* major, unsigned* minor,
                                         unsigned* patch) {
  if (!physical_at(gpu)) return 0;
  const uint32_t version = physical_at(gpu)->properties.apiVersion;
  put(raw, version);
  put(major, VK_API_VERSION_MAJOR(version));
  put(minor, VK_API_VERSION_MINOR(version));
  put(patch, VK_API_VERSION_PATCH(version));
  return 1;
}

int VulkanPLugin::vk_gpu_get_nvidia_driver_version(size_t, size_t gpu, unsigned* major, unsigned* minor,
                                                   unsigned* secondary, unsigned* tertiary) {
  if (!physical_at(gpu)) return 0;
  const auto version = physical_at(gpu)->nvidia_driver_version();
  put(major, version[0]);
  put(minor, version[1]);
  put(secondary, version[2]);
  put(tertiary, version[3]);
  return 1;
}

// Identity

const char* VulkanPLugin::renderer_gpu_get_name(RendererGpu* gpu) {
  return physical(gpu) ? physical(gpu)->properties.deviceName : "";
}

unsigned VulkanPLugin::renderer_gpu_get_vendor_id(RendererGpu* gpu) {
  return physical(gpu) ? physical(gpu)->properties.vendorID : 0;
}

unsigned VulkanPLugin::renderer_gpu_get_device_id(RendererGpu* gpu) {
  return physical(gpu) ? physical(gpu)->properties.deviceID : 0;
}

int VulkanPLugin::vk_gpu_properties_get_device_type(RendererGpu* gpu, unsigned* type) {
  if (!physical(gpu) || !type) return 0;
  *type = physical(gpu)->properties.deviceType;
  return 1;
}

int VulkanPLugin::vk_is_vulkan_version_supported(RendererGpu* gpu, unsigned major, unsigned minor) {
  const vk_physical_device* device = physical(gpu ? gpu : renderer_gpu_get_current());
  return device && device->supports_version(major, minor);
}

int VulkanPLugin::vk_gpu_is_extension_supported(RendererGpu* gpu, const char* name) {
  const vk_physical_device* device = physical(gpu ? gpu : renderer_gpu_get_current());
  return device && device->offers(utils::view(name));
}

// The feature and limit lists

int VulkanPLugin::vk_gpu_get_num_physical_device_features(RendererGpu* gpu, size_t* count) {
  if (physical(gpu)) put(count, features(gpu).size());
  return physical(gpu) != nullptr;
}

int VulkanPLugin::vk_gpu_get_physical_device_feature_vulkan_version(RendererGpu* gpu, size_t index, unsigned* major,
                                                                    unsigned* minor) {
  return read_entry(features(gpu), index, [&](const vk_device_feature& feature) {
    put(major, feature.major);
    put(minor, feature.minor);
  });
}

int VulkanPLugin::vk_gpu_get_physical_device_feature_value(RendererGpu* gpu, size_t index, unsigned* value) {
  return read_entry(features(gpu), index, [&](const vk_device_feature& feature) { put(value, feature.value); });
}

int VulkanPLugin::vk_gpu_get_physical_device_feature_name(RendererGpu* gpu, size_t index, char* name) {
  return copy_entry_name(features(gpu), index, name);
}

int VulkanPLugin::vk_gpu_get_physical_device_feature_index(RendererGpu* gpu, const char* name, size_t* index) {
  return find_entry_index(features(gpu), name, index);
}

int VulkanPLugin::vk_gpu_get_num_physical_device_limits(RendererGpu* gpu, size_t* count) {
  if (physical(gpu)) put(count, limits(gpu).size());
  return physical(gpu) != nullptr;
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_type(RendererGpu* gpu, size_t index, int* type) {
  return read_entry(limits(gpu), index, [&](const vk_device_limit& limit) { put(type, limit.type); });
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_name(RendererGpu* gpu, size_t index, char* name) {
  return copy_entry_name(limits(gpu), index, name);
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_index(RendererGpu* gpu, const char* name, size_t* index) {
  return find_entry_index(limits(gpu), name, index);
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_3u32(RendererGpu* gpu, size_t index, unsigned* a, unsigned* b,
                                                        unsigned* c) {
  return read_slots(gpu, index, a, b, c);
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_3s32(RendererGpu* gpu, size_t index, int* a, int* b, int* c) {
  return read_slots(gpu, index, a, b, c);
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_3f32(RendererGpu* gpu, size_t index, float* a, float* b, float* c) {
  return read_slots(gpu, index, a, b, c);
}

int VulkanPLugin::vk_gpu_get_physical_device_limit_3u64(RendererGpu* gpu, size_t index, uint64_t* a, uint64_t* b,
                                                        uint64_t* c) {
  return read_slots(gpu, index, a, b, c);
}

// Core features and limits by name

int VulkanPLugin::vk_renderer_gpu_get_feature_state(RendererGpu* gpu, const char* name) {
  const vk_device_feature* feature =
      physical(gpu) ? find_entry<vk_device_feature>(physical(gpu)->features, name) : nullptr;
  return feature && feature->minor == 0 && feature->value;
}

int VulkanPLugin::vk_renderer_gpu_get_limit_ui32(RendererGpu* gpu, const char* name) {
  if (physical(gpu) && utils::view(name) == "minMemoryMapAlignment") {
    return static_cast<int>(physical(gpu)->properties.limits.minMemoryMapAlignment);
  }
  const vk_device_limit* limit = named_limit(gpu, name, LimitType::kU32);
  return limit ? static_cast<int>(limit->slots<uint32_t>()[0]) : 0;
}

float VulkanPLugin::vk_renderer_gpu_get_limit_f32(RendererGpu* gpu, const char* name) {
  const vk_device_limit* limit = named_limit(gpu, name, LimitType::kF32);
  return limit ? limit->slots<float>()[0] : 0.0f;
}

int VulkanPLugin::vk_renderer_gpu_get_limit_4ui32(RendererGpu* gpu, const char* name, unsigned* out) {
  return copy_limit(named_limit(gpu, name, LimitType::kU32x3), 3, out) ||
         copy_limit(named_limit(gpu, name, LimitType::kU32x2), 2, out);
}

int VulkanPLugin::vk_renderer_gpu_get_limit_4f32(RendererGpu* gpu, const char* name, float* out) {
  return copy_limit(named_limit(gpu, name, LimitType::kF32x2), 2, out);
}

// Extension properties by name

int VulkanPLugin::vk_renderer_gpu_get_mesh_shader_properties_nv(RendererGpu* gpu, const char* name, unsigned* x,
                                                                unsigned* y, unsigned* z) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (!properties) return 0;
  const auto& mesh = properties->mesh_shader;
  const bool of_tasks = utils::view(name) == "maxTaskWorkGroupSize";
  if (!of_tasks && utils::view(name) != "maxMeshWorkGroupSize") return look_up(named_values(mesh), name, x);
  if (!x || !y || !z) return 0;
  const uint32_t* size = of_tasks ? mesh.maxTaskWorkGroupSize : mesh.maxMeshWorkGroupSize;
  std::tie(*x, *y, *z) = std::tie(size[0], size[1], size[2]);
  return 1;
}

int VulkanPLugin::vk_renderer_gpu_get_properties_VK_EXT_pci_bus_info(RendererGpu* gpu, const char* name,
                                                                     unsigned* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  return properties && look_up(named_values(properties->pci_bus), name, value);
}

int VulkanPLugin::vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties(RendererGpu* gpu, const char* name,
                                                                               unsigned* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  return properties && look_up(named_values(properties->shader_core), name, value);
}

int VulkanPLugin::vk_shader_core_properties_amd_get_value(RendererGpu* gpu, const char* name, unsigned* value) {
  return vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties(gpu, name, value);
}

int VulkanPLugin::vk_renderer_gpu_get_properties_VK_KHR_driver_properties(RendererGpu* gpu, const char* name,
                                                                          unsigned* value, char* text) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (!properties) return 0;
  if (utils::view(name) == "driverID") return copy_driver_text(text, driver_name(properties->driver.driverID));
  return read_driver_property(properties->driver, name, "conformanceVersion.", value, text);
}

int VulkanPLugin::vk_driver_properties_khr_get_value(RendererGpu* gpu, const char* name, int* value, char* text) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (!properties) return 0;
  const uint32_t id = properties->driver.driverID;
  if (utils::view(name) == "driverID_str") return copy_driver_text(text, driver_name(id) ? driver_name(id) : "unknown");
  return look_up({{"driverID", id}}, name, value) ||
         read_driver_property(properties->driver, name, "conformanceVersion_", value, text);
}

// The ray-tracing queries succeed for a name that they do not know, and then write nothing.

int VulkanPLugin::vk_raytracing_get_property_value_nv(RendererGpu* gpu, const char* name, unsigned* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (properties) look_up(named_values(properties->ray_tracing_nv), name, value);
  return properties != nullptr;
}

int VulkanPLugin::vk_raytracing_pipeline_get_property_value_khr_u32(RendererGpu* gpu, const char* name,
                                                                    unsigned* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (properties) look_up(named_values(properties->ray_pipeline), name, value);
  return properties != nullptr;
}

int VulkanPLugin::vk_raytracing_acceleration_structure_get_property_value_khr_u64(RendererGpu* gpu, const char* name,
                                                                                  uint64_t* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (properties) look_up(named_counts(properties->acceleration), name, value);
  return properties != nullptr;
}

int VulkanPLugin::vk_raytracing_acceleration_structure_get_property_value_khr_u32(RendererGpu* gpu, const char* name,
                                                                                  unsigned* value) {
  const ExtensionProperties* properties = extension_properties(gpu, name);
  if (properties) look_up(named_values(properties->acceleration), name, value);
  return properties != nullptr;
}

}  // namespace tvc::vulkan
