#include "sdk/runtime/vulkan_report.h"

#include <array>
#include <initializer_list>

#include "core/render/renderer.h"
#include "core/runtime/text.h"
#include "sdk/runtime/globals.h"

namespace {

using tvc::utils::format;
using tvc::utils::view;

constexpr size_t kInstance = 0;
constexpr std::uint64_t kFirstIndexForAllGpus = 128;
constexpr unsigned kNvidiaVendorId = 0x10DE;
constexpr size_t kTextCapacity = 256;

enum LimitType { kUnsigned, kSigned, kUnsigned64, kFloat, kThreeUnsigned, kTwoUnsigned, kTwoFloats };

/// One GPU of the Vulkan plug-in.
struct Device {
  tvc::Renderer& vk;
  size_t index;
  tvc::RendererGpu* gpu = vk.renderer_gpu_get_by_index(index);
};

std::string property(const char* name, const std::string& value) {
  return format("\n  -> %s: %s", name, value.c_str());
}

template <typename GetName>
std::string name_list(size_t count, const char* indent, GetName get_name) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text.append("\n").append(indent).append(view(get_name(i)));
  return text;
}

// --- The properties of single extensions

std::string numbers(const Device& device, int (tvc::Renderer::*read)(tvc::RendererGpu*, const char*, unsigned*),
                    std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) {
    unsigned value = 0;
    (device.vk.*read)(device.gpu, name, &value);
    text += property(name, std::to_string(value));
  }
  return text;
}

std::string pci_bus_info(const Device& device) {
  return numbers(device, &tvc::Renderer::vk_renderer_gpu_get_properties_VK_EXT_pci_bus_info,
                 {"pciDomain", "pciBus", "pciDevice", "pciFunction"});
}

std::string driver_properties(const Device& device) {
  struct Value {
    unsigned number = 0;
    char text[kTextCapacity] = {};
  };
  const auto read = [&](const char* name) {
    Value value;
    device.vk.vk_renderer_gpu_get_properties_VK_KHR_driver_properties(device.gpu, name, &value.number, value.text);
    return value;
  };
  std::string text;
  for (const char* name : {"driverName", "driverID", "driverInfo"}) text += property(name, read(name).text);
  return text + property("conformanceVersion",
                         format("%u.%u.%u.%u", read("conformanceVersion.major").number,
                                read("conformanceVersion.minor").number, read("conformanceVersion.patch").number,
                                read("conformanceVersion.subminor").number));
}

std::string mesh_shader_properties(const Device& device) {
  std::string text;
  for (const char* name :
       {"maxDrawMeshTasksCount", "maxTaskWorkGroupInvocations", "maxTaskWorkGroupSize", "maxTaskTotalMemorySize",
        "maxTaskOutputCount", "maxMeshWorkGroupInvocations", "maxMeshWorkGroupSize", "maxMeshTotalMemorySize",
        "maxMeshOutputVertices", "maxMeshOutputPrimitives", "maxMeshMultiviewViewCount",
        "meshOutputPerVertexGranularity", "meshOutputPerPrimitiveGranularity"}) {
    unsigned x = 0, y = 0, z = 0;
    device.vk.vk_renderer_gpu_get_mesh_shader_properties_nv(device.gpu, name, &x, &y, &z);
    text +=
        property(name, view(name).ends_with("WorkGroupSize") ? format("[%u ; %u ; %u]", x, y, z) : std::to_string(x));
  }
  return text;
}

std::string ray_tracing_properties(const Device& device) {
  return numbers(
      device, &tvc::Renderer::vk_raytracing_get_property_value_nv,
      {"shaderGroupHandleSize", "maxRecursionDepth", "maxShaderGroupStride", "shaderGroupBaseAlignment",
       "maxGeometryCount", "maxInstanceCount", "maxTriangleCount", "maxDescriptorSetAccelerationStructures"});
}

std::string shader_core_properties(const Device& device) {
  return numbers(
      device, &tvc::Renderer::vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties,
      {"shaderEngineCount", "shaderArraysPerEngineCount", "computeUnitsPerShaderArray", "simdPerComputeUnit",
       "wavefrontsPerSimd", "sgprsPerSimd", "minSgprAllocation", "maxSgprAllocation", "sgprAllocationGranularity",
       "vgprsPerSimd", "minVgprAllocation", "maxVgprAllocation", "vgprAllocationGranularity"});
}

struct Extension {
  const char* name;
  std::string (*properties)(const Device&);
  const char* lead = "\n";
};

constexpr Extension kExtensions[] = {
    {"VK_EXT_pci_bus_info", pci_bus_info, "\n\n"},
    {"VK_KHR_driver_properties", driver_properties},
    {"VK_NV_mesh_shader", mesh_shader_properties},
    {"VK_NV_ray_tracing", ray_tracing_properties},
    {"VK_AMD_shader_core_properties", shader_core_properties},
};

std::string section(const Device& device, const Extension& extension) {
  if (!device.gpu || !device.vk.vk_gpu_is_extension_supported(device.gpu, extension.name)) {
    return format("\n - %s ***not supported***", extension.name);
  }
  return format("%s - %s", extension.lead, extension.name) + extension.properties(device) + "\n";
}

// --- A device

std::string identity(const Device& device, bool with_raw_version) {
  std::string text;
  if (const char* name = device.vk.vk_gpu_get_name(kInstance, device.index)) text += format("\n - name: %s", name);
  const unsigned vendor_id = device.vk.vk_gpu_get_vendor_id(kInstance, device.index);
  const unsigned device_id = device.vk.vk_gpu_get_device_id(kInstance, device.index);
  text += format("\n - deviceID: %.4X-%.4X (%u-%u)", vendor_id, device_id, vendor_id, device_id);

  unsigned raw = 0, major = 0, minor = 0, patch = 0;
  device.vk.vk_gpu_get_api_version(kInstance, device.index, &raw, &major, &minor, &patch);
  if (with_raw_version) text += format("\n - API version (raw): %u", raw);
  text += format("\n - API version: %u.%u.%u", major, minor, patch);

  if (vendor_id == kNvidiaVendorId) {
    unsigned driver[4] = {};
    device.vk.vk_gpu_get_nvidia_driver_version(kInstance, device.index, &driver[0], &driver[1], &driver[2], &driver[3]);
    text += format("\n - NVIDIA driver: %u.%u.%u.%u", driver[0], driver[1], driver[2], driver[3]);
  }
  return text;
}

std::string features(const Device& device) {
  size_t count = 0;
  device.vk.vk_gpu_get_num_physical_device_features(device.gpu, &count);
  std::string text = format("\n - Features (%zu)", count);
  for (size_t i = 0; i < count; ++i) {
    char name[kTextCapacity] = {};
    unsigned value = 0;
    device.vk.vk_gpu_get_physical_device_feature_name(device.gpu, i, name);
    device.vk.vk_gpu_get_physical_device_feature_value(device.gpu, i, &value);
    text += property(name, std::to_string(value));
  }
  return text;
}

/// Empty for a type that the report does not know.
std::string limit_value(const Device& device, size_t limit) {
  const auto read = [&]<typename T>(int (tvc::Renderer::*getter)(tvc::RendererGpu*, size_t, T*, T*, T*)) {
    std::array<T, 3> values{};
    (device.vk.*getter)(device.gpu, limit, &values[0], &values[1], &values[2]);
    return values;
  };
  const auto integers = read(&tvc::Renderer::vk_gpu_get_physical_device_limit_3u32);
  const auto floats = read(&tvc::Renderer::vk_gpu_get_physical_device_limit_3f32);

  int type = 0;
  device.vk.vk_gpu_get_physical_device_limit_type(device.gpu, limit, &type);
  switch (type) {
    case kUnsigned:
      return std::to_string(integers[0]);
    case kSigned:
      return std::to_string(read(&tvc::Renderer::vk_gpu_get_physical_device_limit_3s32)[0]);
    case kUnsigned64:
      return std::to_string(read(&tvc::Renderer::vk_gpu_get_physical_device_limit_3u64)[0]);
    case kFloat:
      return format("%f", floats[0]);
    case kThreeUnsigned:
      return format("[%u ; %u ; %u]", integers[0], integers[1], integers[2]);
    case kTwoUnsigned:
      return format("[%u ; %u]", integers[0], integers[1]);
    case kTwoFloats:
      return format("[%f ; %f]", floats[0], floats[1]);
    default:
      return {};
  }
}

std::string limits(const Device& device) {
  size_t count = 0;
  device.vk.vk_gpu_get_num_physical_device_limits(device.gpu, &count);
  std::string text = format("\n - Limits (%zu)", count);
  for (size_t i = 0; i < count; ++i) {
    char name[kTextCapacity] = {};
    device.vk.vk_gpu_get_physical_device_limit_name(device.gpu, i, name);
    if (const std::string value = limit_value(device, i); !value.empty()) text += property(name, value);
  }
  return text;
}

std::string quick_device_report(const Device& device) {
  std::string text = format("\n- [device %zu]", device.index) + identity(device, false);
  const std::string& asked = QZ.vulkan_extension_name;
  if (asked.empty()) return text;
  for (const Extension& extension : kExtensions) {
    if (asked == extension.name) return text + section(device, extension);
  }
  const bool supported = device.gpu && device.vk.vk_gpu_is_extension_supported(device.gpu, asked.c_str());
  return text + format("\n - %s %s", asked.c_str(),
                       supported ? "is supported; its properties are not known to this report" : "***not supported***");
}

std::string full_device_report(const Device& device) {
  tvc::Renderer& vk = device.vk;
  std::string text = format("\n- [ device %zu ]", device.index) + identity(device, true);

  const size_t extensions = vk.vk_gpu_get_num_extensions(kInstance, device.index);
  text += format("\n - # of extensions: %zu", extensions);
  text +=
      name_list(extensions, "   ", [&](size_t i) { return vk.vk_gpu_get_extension_name(kInstance, device.index, i); });

  const size_t heaps = vk.vk_gpu_get_num_memory_heaps(kInstance, device.index);
  text += format("\n - memory heaps: %zu", heaps);
  for (size_t i = 0; i < heaps; ++i) {
    text += format("\n  - heap %zu: %u MB", i + 1, vk.vk_gpu_get_memory_heap_size(kInstance, device.index, i));
  }

  text += features(device) + limits(device);
  for (const Extension& extension : kExtensions) text += section(device, extension);
  return text;
}

std::string instance_report(tvc::Renderer& vk) {
  const size_t extensions = vk.vk_instance_get_num_extensions(kInstance);
  const size_t layers = vk.vk_instance_get_num_layers(kInstance);
  return format("\nVulkan instance\n1/ Extensions\n- # of extensions: %zu", extensions) +
         name_list(extensions, "  ", [&](size_t i) { return vk.vk_instance_get_extension_name(kInstance, i); }) +
         format("\n\n2/ Layers\n- # of layers: %zu", layers) +
         name_list(layers, "  ", [&](size_t i) { return vk.vk_instance_get_layer_name(kInstance, i); }) + "\n";
}

}  // namespace

std::string qz_vk_build_report(std::uint64_t gpu) {
  std::string text = "[ Vulkan info ]";
  if (!QZ.vulkan_plugin) return text + "Vulkan plugin not loaded.";

  tvc::Renderer& vk = *QZ.vulkan_plugin;
  const bool full = QZ.vulkan_report_level == QZ_ReportLevel::kFull;
  const auto device_report = full ? full_device_report : quick_device_report;
  const size_t count = vk.vk_instance_get_num_gpus(kInstance);
  if (gpu < kFirstIndexForAllGpus) {
    // A device that is not there would be reported with zeros for its numbers.
    if (gpu >= count) return text + format("\n- [device %zu] not found (# of devices: %zu)", gpu, count);
    return text + device_report({vk, gpu});
  }

  const std::string count_line = format("\n- # of devices: %zu", count);
  text += full ? instance_report(vk) + "\nVulkan devices" + count_line + "\n" : count_line;
  for (size_t i = 0; i < count; ++i) text += device_report({vk, i});
  return text;
}

bool qz_vk_is_raytracing_supported(std::uint64_t gpu) {
  if (!QZ.vulkan_plugin) return false;
  const Device device{*QZ.vulkan_plugin, gpu};
  return device.gpu && device.vk.vk_gpu_is_extension_supported(device.gpu, "VK_KHR_ray_tracing_pipeline");
}

const char* qz_vk_gpu_get_name(std::uint64_t gpu) {
  return QZ.vulkan_plugin ? QZ.vulkan_plugin->vk_gpu_get_name(kInstance, gpu) : nullptr;
}
