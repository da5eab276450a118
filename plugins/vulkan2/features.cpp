// The named list of a device's feature flags.

#include <cstddef>
#include <cstring>

#include "plugins/vulkan2/physical_device.h"
#include "plugins/vulkan2/vulkan_1_4.h"

namespace tvc::vulkan {
namespace {

// A feature structure is a run of VkBool32 members, so its names in order describe it fully.

constexpr const char* kCoreFeatures[] = {
    "robustBufferAccess",
    "fullDrawIndexUint32",
    "imageCubeArray",
    "independentBlend",
    "geometryShader",
    "tessellationShader",
    "sampleRateShading",
    "dualSrcBlend",
    "logicOp",
    "multiDrawIndirect",
    "drawIndirectFirstInstance",
    "depthClamp",
    "depthBiasClamp",
    "fillModeNonSolid",
    "depthBounds",
    "wideLines",
    "largePoints",
    "alphaToOne",
    "multiViewport",
    "samplerAnisotropy",
    "textureCompressionETC2",
    "textureCompressionASTC_LDR",
    "textureCompressionBC",
    "occlusionQueryPrecise",
    "pipelineStatisticsQuery",
    "vertexPipelineStoresAndAtomics",
    "fragmentStoresAndAtomics",
    "shaderTessellationAndGeometryPointSize",
    "shaderImageGatherExtended",
    "shaderStorageImageExtendedFormats",
    "shaderStorageImageMultisample",
    "shaderStorageImageReadWithoutFormat",
    "shaderStorageImageWriteWithoutFormat",
    "shaderUniformBufferArrayDynamicIndexing",
    "shaderSampledImageArrayDynamicIndexing",
    "shaderStorageBufferArrayDynamicIndexing",
    "shaderStorageImageArrayDynamicIndexing",
    "shaderClipDistance",
    "shaderCullDistance",
    "shaderFloat64",
    "shaderInt64",
    "shaderInt16",
    "shaderResourceResidency",
    "shaderResourceMinLod",
    "sparseBinding",
    "sparseResidencyBuffer",
    "sparseResidencyImage2D",
    "sparseResidencyImage3D",
    "sparseResidency2Samples",
    "sparseResidency4Samples",
    "sparseResidency8Samples",
    "sparseResidency16Samples",
    "sparseResidencyAliased",
    "variableMultisampleRate",
    "inheritedQueries",
};

constexpr const char* kDrawParameterFeatures[] = {
    "shaderDrawParameters",
};

constexpr const char* kVulkan11Features[] = {
    "storageBuffer16BitAccess",
    "uniformAndStorageBuffer16BitAccess",
    "storagePushConstant16",
    "storageInputOutput16",
    "multiview",
    "multiviewGeometryShader",
    "multiviewTessellationShader",
    "variablePointersStorageBuffer",
    "variablePointers",
    "protectedMemory",
    "samplerYcbcrConversion",
    "shaderDrawParameters",
};

constexpr const char* kVulkan12Features[] = {
    "samplerMirrorClampToEdge",
    "drawIndirectCount",
    "storageBuffer8BitAccess",
    "uniformAndStorageBuffer8BitAccess",
    "storagePushConstant8",
    "shaderBufferInt64Atomics",
    "shaderSharedInt64Atomics",
    "shaderFloat16",
    "shaderInt8",
    "descriptorIndexing",
    "shaderInputAttachmentArrayDynamicIndexing",
    "shaderUniformTexelBufferArrayDynamicIndexing",
    "shaderStorageTexelBufferArrayDynamicIndexing",
    "shaderUniformBufferArrayNonUniformIndexing",
    "shaderSampledImageArrayNonUniformIndexing",
    "shaderStorageBufferArrayNonUniformIndexing",
    "shaderStorageImageArrayNonUniformIndexing",
    "shaderInputAttachmentArrayNonUniformIndexing",
    "shaderUniformTexelBufferArrayNonUniformIndexing",
    "shaderStorageTexelBufferArrayNonUniformIndexing",
    "descriptorBindingUniformBufferUpdateAfterBind",
    "descriptorBindingSampledImageUpdateAfterBind",
    "descriptorBindingStorageImageUpdateAfterBind",
    "descriptorBindingStorageBufferUpdateAfterBind",
    "descriptorBindingUniformTexelBufferUpdateAfterBind",
    "descriptorBindingStorageTexelBufferUpdateAfterBind",
    "descriptorBindingUpdateUnusedWhilePending",
    "descriptorBindingPartiallyBound",
    "descriptorBindingVariableDescriptorCount",
    "runtimeDescriptorArray",
    "samplerFilterMinmax",
    "scalarBlockLayout",
    "imagelessFramebuffer",
    "uniformBufferStandardLayout",
    "shaderSubgroupExtendedTypes",
    "separateDepthStencilLayouts",
    "hostQueryReset",
    "timelineSemaphore",
    "bufferDeviceAddress",
    "bufferDeviceAddressCaptureReplay",
    "bufferDeviceAddressMultiDevice",
    "vulkanMemoryModel",
    "vulkanMemoryModelDeviceScope",
    "vulkanMemoryModelAvailabilityVisibilityChains",
    "shaderOutputViewportIndex",
    "shaderOutputLayer",
    "subgroupBroadcastDynamicId",
};

constexpr const char* kVulkan13Features[] = {
    "robustImageAccess",
    "inlineUniformBlock",
    "descriptorBindingInlineUniformBlockUpdateAfterBind",
    "pipelineCreationCacheControl",
    "privateData",
    "shaderDemoteToHelperInvocation",
    "shaderTerminateInvocation",
    "subgroupSizeControl",
    "computeFullSubgroups",
    "synchronization2",
    "textureCompressionASTC_HDR",
    "shaderZeroInitializeWorkgroupMemory",
    "dynamicRendering",
    "shaderIntegerDotProduct",
    "maintenance4",
};

constexpr const char* kVulkan14Features[] = {
    "globalPriorityQuery",
    "shaderSubgroupRotate",
    "shaderSubgroupRotateClustered",
    "shaderFloatControls2",
    "shaderExpectAssume",
    "rectangularLines",
    "bresenhamLines",
    "smoothLines",
    "stippledRectangularLines",
    "stippledBresenhamLines",
    "stippledSmoothLines",
    "vertexAttributeInstanceRateDivisor",
    "vertexAttributeInstanceRateZeroDivisor",
    "indexTypeUint8",
    "dynamicRenderingLocalRead",
    "maintenance5",
    "maintenance6",
    "pipelineProtectedAccess",
    "pipelineRobustness",
    "hostImageCopy",
    "pushDescriptor",
};

static_assert(sizeof(VkPhysicalDeviceFeatures) == std::size(kCoreFeatures) * sizeof(VkBool32));

using FeatureList = std::vector<vk_device_feature>;

void append(FeatureList& list, std::span<const char* const> names, const VkBool32* flags, uint32_t minor) {
  for (const char* name : names) list.push_back({name, *flags++, 1, minor});
}

/// Asks the device for the chainable feature structure `type`, whose flags are `names`.
template <size_t Count>
void append_chained(FeatureList& list, const vk_physical_device& device, VkStructureType type,
                    const char* const (&names)[Count], uint32_t minor) {
  struct {
    VkStructureType sType;
    void* pNext;
    VkBool32 flags[Count];
  } features{type};
  device.query_features(&features);
  append(list, names, features.flags, minor);
}

}  // namespace

std::vector<vk_device_feature> list_features(const vk_physical_device& device) {
  FeatureList list;
  VkBool32 core[std::size(kCoreFeatures)];
  std::memcpy(core, &device.core_features, sizeof core);
  append(list, kCoreFeatures, core, 0);
  if (device.supports_version(1, 1) && device.offers(VK_KHR_SHADER_DRAW_PARAMETERS_EXTENSION_NAME)) {
    append_chained(list, device, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_DRAW_PARAMETERS_FEATURES,
                   kDrawParameterFeatures, 1);
  }
  if (device.supports_version(1, 2)) {
    append_chained(list, device, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES, kVulkan11Features, 1);
    append_chained(list, device, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES, kVulkan12Features, 2);
  }
  if (device.supports_version(1, 3)) {
    append_chained(list, device, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES, kVulkan13Features, 3);
  }
  if (device.supports_version(1, 4)) append_chained(list, device, kVulkan14FeaturesType, kVulkan14Features, 4);
  return list;
}

}  // namespace tvc::vulkan
