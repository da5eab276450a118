#include "tests/plugins/vulkan2/fake_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace test::fake {
namespace {

constexpr std::string_view kClaimedExtensions[] = {"VK_KHR_acceleration_structure", "VK_KHR_ray_tracing_pipeline",
                                                   "VK_KHR_buffer_device_address", "VK_NV_mesh_shader"};
constexpr VkDescriptorType kStructureDescriptor = VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR;

// A buffer's address is its number in the upper half, and is aligned no better than Vulkan promises.
constexpr int kAddressShift = 32;
constexpr VkDeviceAddress kMisalignment = 16;

struct State {
  std::map<std::string, PFN_vkVoidFunction> real;
  std::map<VkBuffer, VkDeviceMemory> memory_of;
  std::map<VkDeviceMemory, void*> mappings;
  std::vector<VkBuffer> addressed;
} state;

/// A command's name as a template argument.
template <size_t Size>
struct Name {
  constexpr Name(const char (&name)[Size]) { std::copy_n(name, Size, text); }
  char text[Size];
};

/// Calls the real command, unless its fault is due.
template <Name Command, typename Result = VkResult, typename... Arguments>
Result pass_on(Arguments... arguments) {
  if constexpr (!std::is_void_v<Result>) {
    const auto fault = driver().faults.find(Command.text);
    if (fault != driver().faults.end() && fault->second.calls_before-- == 0)
      return driver().faults.extract(fault).mapped().result;
  }
  return reinterpret_cast<Result (*)(Arguments...)>(state.real.at(Command.text))(arguments...);
}

template <Name Command, typename... Arguments>
auto failable(VkResult (*)(Arguments...)) {
  return std::pair(std::string(Command.text),
                   reinterpret_cast<PFN_vkVoidFunction>(pass_on<Command, VkResult, Arguments...>));
}

template <typename Function>
auto hook(const char* name, Function function) {
  return std::pair(std::string(name), reinterpret_cast<PFN_vkVoidFunction>(+function));
}

/// A handle that the driver knows nothing of.
template <typename T>
VkResult invent(T* handle) {
  static uintptr_t next = 0;
  *handle = reinterpret_cast<T>(next += 8);
  return VK_SUCCESS;
}

/// Fills the claimed structures, and has the driver fill all others.
template <Name Command, typename Head>
void answer_chain(VkPhysicalDevice gpu, Head* head) {
  auto* item = static_cast<VkBaseOutStructure*>(head->pNext);
  // The plug-in asks for these one at a time.
  switch (static_cast<int>(item ? item->sType : 0)) {
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MESH_SHADER_FEATURES_NV:
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR:
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR:
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_BUFFER_DEVICE_ADDRESS_FEATURES:
    case 55:  // The Vulkan 1.4 features. Each of these structures begins with at least two flags.
      std::fill_n(reinterpret_cast<VkBool32*>(item + 1), 2, VK_TRUE);
      break;
    case 56:  // The Vulkan 1.4 properties, unknown to the driver and its layer: all zero.
      break;
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR:
      *reinterpret_cast<VkPhysicalDeviceRayTracingPipelinePropertiesKHR*>(item) = {
          .sType = item->sType,
          .shaderGroupHandleSize = kHandleSize,
          .maxRayRecursionDepth = 4,
          .shaderGroupBaseAlignment = kBaseAlignment,
          .shaderGroupHandleAlignment = kHandleSize};
      break;
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_PROPERTIES_KHR:
      reinterpret_cast<VkPhysicalDeviceAccelerationStructurePropertiesKHR*>(item)
          ->minAccelerationStructureScratchOffsetAlignment = kScratchAlignment;
      break;
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MESH_SHADER_PROPERTIES_NV:
      std::ranges::copy(std::array{32u, 2u, 1u},
                        reinterpret_cast<VkPhysicalDeviceMeshShaderPropertiesNV*>(item)->maxTaskWorkGroupSize);
      break;
    case VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_PROPERTIES:
      pass_on<Command, void>(gpu, head);
      if (driver().subgroup_stages != 0) {
        auto* subgroup = reinterpret_cast<VkPhysicalDeviceSubgroupProperties*>(item);
        subgroup->supportedStages = driver().subgroup_stages;
        subgroup->quadOperationsInAllStages = VK_FALSE;
      }
      break;
    default:
      pass_on<Command, void>(gpu, head);
  }
  if constexpr (std::is_same_v<Head, VkPhysicalDeviceFeatures2>) {
    if (driver().without_point_sizes) head->features.shaderTessellationAndGeometryPointSize = VK_FALSE;
  }
}

VkResult list_extensions(VkPhysicalDevice gpu, const char* layer, uint32_t* count, VkExtensionProperties* extensions) {
  if (extensions) {
    *count -= std::size(kClaimedExtensions);
    for (const std::string_view name : kClaimedExtensions) std::strcpy(extensions++->extensionName, name.data());
  }
  const VkResult result = pass_on<"vkEnumerateDeviceExtensionProperties">(gpu, layer, count, extensions);
  *count += std::size(kClaimedExtensions);
  return result;
}

VkResult create_device(VkPhysicalDevice gpu, const VkDeviceCreateInfo* asked, const VkAllocationCallbacks* allocator,
                       VkDevice* device) {
  VkDeviceCreateInfo info = *asked;
  std::vector<const char*> names(info.ppEnabledExtensionNames,
                                 info.ppEnabledExtensionNames + info.enabledExtensionCount);
  std::erase_if(names, [](std::string_view name) { return std::ranges::count(kClaimedExtensions, name) != 0; });
  info.enabledExtensionCount = names.size();
  info.ppEnabledExtensionNames = names.data();
  for (auto* item = reinterpret_cast<VkBaseOutStructure*>(&info); item->pNext;) {
    const VkStructureType type = item->pNext->sType;
    const bool claimed = type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MESH_SHADER_FEATURES_NV ||
                         type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR ||
                         type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR ||
                         type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_BUFFER_DEVICE_ADDRESS_FEATURES;
    if (claimed) {
      item->pNext = item->pNext->pNext;
    } else {
      item = item->pNext;
    }
  }
  return pass_on<"vkCreateDevice">(gpu, &std::as_const(info), allocator, device);
}

/// Passes a create command on without the acceleration structures among `items`.
template <Name Command, typename Info, typename Item, typename T>
VkResult create_without_structures(VkDevice device, Info info, uint32_t Info::*count, const Item* Info::*items,
                                   VkDescriptorType Item::*type, T* out) {
  std::vector<Item> kept(info.*items, info.*items + info.*count);
  std::erase_if(kept, [&](const Item& item) { return item.*type == kStructureDescriptor; });
  info.*count = kept.size();
  info.*items = kept.data();
  return pass_on<Command>(device, &std::as_const(info), static_cast<const VkAllocationCallbacks*>(nullptr), out);
}

VkDeviceAddress address_of(VkDevice, const VkBufferDeviceAddressInfo* info) {
  state.addressed.push_back(info->buffer);
  return (VkDeviceAddress{state.addressed.size()} << kAddressShift) + kMisalignment;
}

using Allocator = const VkAllocationCallbacks*;
using Hooks = std::map<std::string, PFN_vkVoidFunction>;

const Hooks kFailableCommands = {
    failable<"vkAllocateMemory">(PFN_vkAllocateMemory{}),
    failable<"vkAcquireNextImageKHR">(PFN_vkAcquireNextImageKHR{}),
    failable<"vkCreateDevice">(PFN_vkCreateDevice{}),
    failable<"vkCreateFramebuffer">(PFN_vkCreateFramebuffer{}),
    failable<"vkCreateImageView">(PFN_vkCreateImageView{}),
    failable<"vkCreateSwapchainKHR">(PFN_vkCreateSwapchainKHR{}),
    failable<"vkQueueSubmit">(PFN_vkQueueSubmit{}),
    hook("vkQueuePresentKHR",
         [](VkQueue queue, const VkPresentInfoKHR* info) {
           // A present that fails has still waited for its semaphore.
           const auto fault = driver().faults.extract("vkQueuePresentKHR");
           const VkResult result = pass_on<"vkQueuePresentKHR">(queue, info);
           return fault ? fault.mapped().result : result;
         }),
    hook("vkAllocateDescriptorSets",
         [](VkDevice device, const VkDescriptorSetAllocateInfo* info, VkDescriptorSet* sets) {
           const VkResult result = pass_on<"vkAllocateDescriptorSets">(device, info, sets);
           if (result == VK_SUCCESS) driver().live_descriptor_sets += info->descriptorSetCount;
           return result;
         }),
    hook("vkFreeDescriptorSets",
         [](VkDevice device, VkDescriptorPool pool, uint32_t count, const VkDescriptorSet* sets) {
           driver().live_descriptor_sets -= count;
           return pass_on<"vkFreeDescriptorSets">(device, pool, count, sets);
         }),
    hook("vkGetPhysicalDeviceFormatProperties",
         [](VkPhysicalDevice gpu, VkFormat format, VkFormatProperties* properties) {
           pass_on<"vkGetPhysicalDeviceFormatProperties", void>(gpu, format, properties);
           if (const auto withheld = driver().withheld_features.find(format);
               withheld != driver().withheld_features.end())
             properties->optimalTilingFeatures &= ~withheld->second;
         }),
    hook("vkEnumeratePhysicalDevices",
         [](VkInstance instance, uint32_t* count, VkPhysicalDevice* gpus) {
           const VkResult result = pass_on<"vkEnumeratePhysicalDevices">(instance, count, gpus);
           if (driver().without_devices) *count = 0;
           return result;
         }),
};

const Hooks kModernCommands = {
    hook("vkEnumerateDeviceExtensionProperties", list_extensions),
    hook("vkGetPhysicalDeviceFeatures2", answer_chain<"vkGetPhysicalDeviceFeatures2", VkPhysicalDeviceFeatures2>),
    hook("vkGetPhysicalDeviceProperties2", answer_chain<"vkGetPhysicalDeviceProperties2", VkPhysicalDeviceProperties2>),
    hook("vkGetPhysicalDeviceProperties",
         [](VkPhysicalDevice gpu, VkPhysicalDeviceProperties* properties) {
           pass_on<"vkGetPhysicalDeviceProperties", void>(gpu, properties);
           properties->apiVersion = VK_MAKE_API_VERSION(0, 1, 4, 0);
           properties->vendorID = 0x10DE;
           properties->driverVersion = 535u << 22 | 98 << 14 | 3 << 6 | 1;
         }),
    hook("vkGetPhysicalDeviceFeatures",
         [](VkPhysicalDevice gpu, VkPhysicalDeviceFeatures* features) {
           pass_on<"vkGetPhysicalDeviceFeatures", void>(gpu, features);
           if (driver().without_point_sizes) features->shaderTessellationAndGeometryPointSize = VK_FALSE;
         }),
    hook("vkCreateDevice", create_device),

    // Buffer addresses
    hook("vkCreateBuffer",
         [](VkDevice device, const VkBufferCreateInfo* asked, Allocator allocator, VkBuffer* buffer) {
           VkBufferCreateInfo info = *asked;
           info.usage = (info.usage & (VK_BUFFER_USAGE_INDIRECT_BUFFER_BIT - 1)) | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
           return pass_on<"vkCreateBuffer">(device, &std::as_const(info), allocator, buffer);
         }),
    hook("vkAllocateMemory",
         [](VkDevice device, const VkMemoryAllocateInfo* asked, Allocator allocator, VkDeviceMemory* memory) {
           VkMemoryAllocateInfo info = *asked;
           info.pNext = nullptr;
           return pass_on<"vkAllocateMemory">(device, &std::as_const(info), allocator, memory);
         }),
    hook("vkBindBufferMemory",
         [](VkDevice device, VkBuffer buffer, VkDeviceMemory memory, VkDeviceSize offset) {
           state.memory_of[buffer] = memory;
           return pass_on<"vkBindBufferMemory">(device, buffer, memory, offset);
         }),
    hook("vkMapMemory",
         [](VkDevice device, VkDeviceMemory memory, VkDeviceSize offset, VkDeviceSize size, VkMemoryMapFlags flags,
            void** bytes) {
           const VkResult result = pass_on<"vkMapMemory">(device, memory, offset, size, flags, bytes);
           state.mappings[memory] = *bytes;
           return result;
         }),
    hook("vkGetBufferDeviceAddress", address_of),
    hook("vkGetBufferDeviceAddressKHR", address_of),

    // Acceleration structures
    hook("vkGetAccelerationStructureBuildSizesKHR",
         [](VkDevice, VkAccelerationStructureBuildTypeKHR, const VkAccelerationStructureBuildGeometryInfoKHR*,
            const uint32_t*, VkAccelerationStructureBuildSizesInfoKHR* sizes) {
           sizes->accelerationStructureSize = sizes->buildScratchSize = 1000;
         }),
    hook("vkCreateAccelerationStructureKHR",
         [](VkDevice, const VkAccelerationStructureCreateInfoKHR*, Allocator, VkAccelerationStructureKHR* structure) {
           ++driver().live_structures;
           return invent(structure);
         }),
    hook("vkDestroyAccelerationStructureKHR",
         [](VkDevice, VkAccelerationStructureKHR, Allocator) { --driver().live_structures; }),
    hook("vkGetAccelerationStructureDeviceAddressKHR",
         [](VkDevice, const VkAccelerationStructureDeviceAddressInfoKHR* info) {
           return reinterpret_cast<VkDeviceAddress>(info->accelerationStructure);
         }),
    hook("vkCmdBuildAccelerationStructuresKHR",
         [](VkCommandBuffer, uint32_t, const VkAccelerationStructureBuildGeometryInfoKHR* info,
            const VkAccelerationStructureBuildRangeInfoKHR* const* ranges) {
           driver().builds.push_back({*info, info->pGeometries->geometry, ranges[0]->primitiveCount});
         }),

    // Descriptors
    hook("vkCreateDescriptorPool",
         [](VkDevice device, const VkDescriptorPoolCreateInfo* info, Allocator, VkDescriptorPool* pool) {
           using Info = VkDescriptorPoolCreateInfo;
           return create_without_structures<"vkCreateDescriptorPool">(
               device, *info, &Info::poolSizeCount, &Info::pPoolSizes, &VkDescriptorPoolSize::type, pool);
         }),
    hook("vkCreateDescriptorSetLayout",
         [](VkDevice device, const VkDescriptorSetLayoutCreateInfo* info, Allocator, VkDescriptorSetLayout* layout) {
           using Info = VkDescriptorSetLayoutCreateInfo;
           return create_without_structures<"vkCreateDescriptorSetLayout">(
               device, *info, &Info::bindingCount, &Info::pBindings, &VkDescriptorSetLayoutBinding::descriptorType,
               layout);
         }),
    hook(
        "vkUpdateDescriptorSets",
        [](VkDevice device, uint32_t count, const VkWriteDescriptorSet* writes, uint32_t copy_count,
           const VkCopyDescriptorSet* copies) {
          if (writes->descriptorType != kStructureDescriptor)
            return pass_on<"vkUpdateDescriptorSets", void>(device, count, writes, copy_count, copies);
          driver().described =
              *static_cast<const VkWriteDescriptorSetAccelerationStructureKHR*>(writes->pNext)->pAccelerationStructures;
        }),
    hook("vkCmdBindDescriptorSets", [](VkCommandBuffer, VkPipelineBindPoint, VkPipelineLayout, uint32_t, uint32_t,
                                       const VkDescriptorSet*, uint32_t, const uint32_t*) {}),

    // Pipelines. The real driver could compile none of them.
    hook("vkCreateShaderModule",
         [](VkDevice, const VkShaderModuleCreateInfo*, Allocator, VkShaderModule* module) {
           if (const auto fault = driver().faults.extract("vkCreateShaderModule")) return fault.mapped().result;
           return invent(module);
         }),
    hook("vkDestroyShaderModule", [](VkDevice, VkShaderModule, Allocator) {}),
    hook("vkCreateGraphicsPipelines", [](VkDevice, VkPipelineCache, uint32_t, const VkGraphicsPipelineCreateInfo*,
                                         Allocator, VkPipeline* pipeline) { return invent(pipeline); }),
    hook("vkCreateRayTracingPipelinesKHR",
         [](VkDevice, VkDeferredOperationKHR, VkPipelineCache, uint32_t, const VkRayTracingPipelineCreateInfoKHR* info,
            Allocator, VkPipeline* pipeline) {
           driver().recursion_depth = info->maxPipelineRayRecursionDepth;
           driver().group_stages.clear();
           for (const auto& group : std::span(info->pGroups, info->groupCount)) {
             driver().group_stages.push_back(info->pStages[std::min({group.generalShader, group.closestHitShader,
                                                                     group.anyHitShader, group.intersectionShader})]
                                                 .stage);
           }
           return invent(pipeline);
         }),
    hook("vkDestroyPipeline", [](VkDevice, VkPipeline, Allocator) {}),
    hook("vkCmdBindPipeline", [](VkCommandBuffer, VkPipelineBindPoint, VkPipeline) {}),
    hook("vkGetRayTracingShaderGroupHandlesKHR",
         [](VkDevice, VkPipeline, uint32_t, uint32_t count, size_t size, void* handles) {
           if (size < count * kHandleSize) return VK_ERROR_UNKNOWN;
           for (uint32_t i = 0; i < count; ++i)
             std::memset(static_cast<char*>(handles) + i * kHandleSize, i + 1, kHandleSize);
           return VK_SUCCESS;
         }),
    hook("vkCmdTraceRaysKHR",
         [](VkCommandBuffer, const VkStridedDeviceAddressRegionKHR* generation,
            const VkStridedDeviceAddressRegionKHR* miss, const VkStridedDeviceAddressRegionKHR* hit,
            const VkStridedDeviceAddressRegionKHR*, uint32_t, uint32_t, uint32_t) {
           driver().regions = {*generation, *miss, *hit};
         }),
    hook("vkCmdDrawMeshTasksNV",
         [](VkCommandBuffer, uint32_t count, uint32_t first) { driver().mesh_draws.emplace_back(count, first); }),
};

PFN_vkVoidFunction intercept(const char* name, PFN_vkVoidFunction real) {
  if (real) state.real[name] = real;
  if (driver().modern && kModernCommands.contains(name)) return kModernCommands.at(name);
  return real && kFailableCommands.contains(name) ? kFailableCommands.at(name) : real;
}

PFN_vkVoidFunction get_device_address(VkDevice device, const char* name) {
  const std::string_view asked = name;
  if (driver().rendering_stubs && (asked == "vkCmdBeginRendering" || asked == "vkCmdEndRendering"))
    return reinterpret_cast<PFN_vkVoidFunction>(+[] { ++driver().stub_calls; });
  return intercept(name, reinterpret_cast<PFN_vkGetDeviceProcAddr>(state.real.at("vkGetDeviceProcAddr"))(device, name));
}

}  // namespace

Driver& driver() {
  static Driver instance;
  return instance;
}

const unsigned char* memory_at(VkDeviceAddress address) {
  const VkBuffer buffer = state.addressed.at((address >> kAddressShift) - 1);
  return static_cast<unsigned char*>(state.mappings.at(state.memory_of.at(buffer))) + static_cast<uint32_t>(address) -
         kMisalignment;
}

extern "C" PFN_vkVoidFunction vkGetInstanceProcAddr(VkInstance instance, const char* name) {
  static const auto real = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
      dlsym(dlopen(REAL_LOADER, RTLD_NOW | RTLD_LOCAL), "vkGetInstanceProcAddr"));
  const PFN_vkVoidFunction command = intercept(name, real(instance, name));
  return std::string_view(name) == "vkGetDeviceProcAddr" ? reinterpret_cast<PFN_vkVoidFunction>(get_device_address)
                                                         : command;
}

}  // namespace test::fake
