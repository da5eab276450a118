#pragma once

// A stand-in for the Vulkan loader that passes calls on to the real one. It can make a command fail, and it can
// claim a GPU that the machine lacks: Vulkan 1.4 with ray tracing and mesh shaders, and other features and
// properties. Those commands never reach the
// driver; they are recorded here.

#include <vulkan/vulkan_core.h>

#include <map>
#include <string>
#include <vector>

namespace test::fake {

inline constexpr uint32_t kHandleSize = 32;
inline constexpr uint32_t kBaseAlignment = 64;
inline constexpr uint32_t kScratchAlignment = 4096;

struct Build {
  VkAccelerationStructureBuildGeometryInfoKHR info;  ///< Its pointers are stale.
  VkAccelerationStructureGeometryDataKHR geometry;
  uint32_t primitive_count;
};

struct Driver {
  /// The command gives `result` once, after `calls_before` more calls have gone through.
  struct Fault {
    VkResult result;
    int calls_before = 0;
  };

  bool modern = false;
  bool without_devices = false;
  /// The core names of dynamic rendering resolve on every device, as a loader's stubs do, and count their calls.
  bool rendering_stubs = false;
  int stub_calls = 0;
  /// Allocated and not freed one by one.
  int live_descriptor_sets = 0;
  std::map<std::string, Fault> faults;
  /// Format features that the GPU is said to lack, in optimal tiling.
  std::map<VkFormat, VkFormatFeatureFlags> withheld_features;
  /// The GPU is said to lack shaderTessellationAndGeometryPointSize.
  bool without_point_sizes = false;
  /// Where not 0, the stages that the GPU is said to run subgroup operations in, with quad operations in the pixel and
  /// compute stages alone.
  VkShaderStageFlags subgroup_stages = 0;

  std::vector<Build> builds;
  int live_structures = 0;
  /// The top level that a descriptor was last given.
  VkAccelerationStructureKHR described = VK_NULL_HANDLE;
  /// Of the last ray-tracing pipeline. Every byte of a group's handle is its number plus 1.
  std::vector<VkShaderStageFlagBits> group_stages;
  uint32_t recursion_depth = 0;
  /// Of the last dispatch: ray generation, miss, hit.
  std::vector<VkStridedDeviceAddressRegionKHR> regions;
  std::vector<std::pair<uint32_t, uint32_t>> mesh_draws;  ///< Count and first task.
};

Driver& driver();

/// The bytes at a buffer's device address. Only mapped buffers have any.
const unsigned char* memory_at(VkDeviceAddress address);

}  // namespace test::fake
