// The named list of a device's limits.

#include <type_traits>
#include <variant>

#include "plugins/vulkan2/physical_device.h"

namespace tvc::vulkan {
namespace {

using Limits = VkPhysicalDeviceLimits;

struct LimitMember {
  const char* name;
  /// The alternatives are in the order of LimitType.
  std::variant<uint32_t Limits::*, int32_t Limits::*, uint64_t Limits::*, float Limits::*, uint32_t (Limits::*)[3],
               uint32_t (Limits::*)[2], float (Limits::*)[2]>
      member;
  bool is_flags = false;
};

constexpr bool kFlags = true;

constexpr LimitMember kLimits[] = {
    {"maxImageDimension1D", &Limits::maxImageDimension1D},
    {"maxImageDimension2D", &Limits::maxImageDimension2D},
    {"maxImageDimension3D", &Limits::maxImageDimension3D},
    {"maxImageDimensionCube", &Limits::maxImageDimensionCube},
    {"maxImageArrayLayers", &Limits::maxImageArrayLayers},
    {"maxTexelBufferElements", &Limits::maxTexelBufferElements},
    {"maxUniformBufferRange", &Limits::maxUniformBufferRange},
    {"maxStorageBufferRange", &Limits::maxStorageBufferRange},
    {"maxPushConstantsSize", &Limits::maxPushConstantsSize},
    {"maxMemoryAllocationCount", &Limits::maxMemoryAllocationCount},
    {"maxSamplerAllocationCount", &Limits::maxSamplerAllocationCount},
    {"bufferImageGranularity", &Limits::bufferImageGranularity},
    {"sparseAddressSpaceSize", &Limits::sparseAddressSpaceSize},
    {"maxBoundDescriptorSets", &Limits::maxBoundDescriptorSets},
    {"maxPerStageDescriptorSamplers", &Limits::maxPerStageDescriptorSamplers},
    {"maxPerStageDescriptorUniformBuffers", &Limits::maxPerStageDescriptorUniformBuffers},
    {"maxPerStageDescriptorStorageBuffers", &Limits::maxPerStageDescriptorStorageBuffers},
    {"maxPerStageDescriptorSampledImages", &Limits::maxPerStageDescriptorSampledImages},
    {"maxPerStageDescriptorStorageImages", &Limits::maxPerStageDescriptorStorageImages},
    {"maxPerStageDescriptorInputAttachments", &Limits::maxPerStageDescriptorInputAttachments},
    {"maxPerStageResources", &Limits::maxPerStageResources},
    {"maxDescriptorSetSamplers", &Limits::maxDescriptorSetSamplers},
    {"maxDescriptorSetUniformBuffers", &Limits::maxDescriptorSetUniformBuffers},
    {"maxDescriptorSetUniformBuffersDynamic", &Limits::maxDescriptorSetUniformBuffersDynamic},
    {"maxDescriptorSetStorageBuffers", &Limits::maxDescriptorSetStorageBuffers},
    {"maxDescriptorSetStorageBuffersDynamic", &Limits::maxDescriptorSetStorageBuffersDynamic},
    {"maxDescriptorSetSampledImages", &Limits::maxDescriptorSetSampledImages},
    {"maxDescriptorSetStorageImages", &Limits::maxDescriptorSetStorageImages},
    {"maxDescriptorSetInputAttachments", &Limits::maxDescriptorSetInputAttachments},
    {"maxVertexInputAttributes", &Limits::maxVertexInputAttributes},
    {"maxVertexInputBindings", &Limits::maxVertexInputBindings},
    {"maxVertexInputAttributeOffset", &Limits::maxVertexInputAttributeOffset},
    {"maxVertexInputBindingStride", &Limits::maxVertexInputBindingStride},
    {"maxVertexOutputComponents", &Limits::maxVertexOutputComponents},
    {"maxTessellationGenerationLevel", &Limits::maxTessellationGenerationLevel},
    {"maxTessellationPatchSize", &Limits::maxTessellationPatchSize},
    {"maxTessellationControlPerVertexInputComponents", &Limits::maxTessellationControlPerVertexInputComponents},
    {"maxTessellationControlPerVertexOutputComponents", &Limits::maxTessellationControlPerVertexOutputComponents},
    {"maxTessellationControlPerPatchOutputComponents", &Limits::maxTessellationControlPerPatchOutputComponents},
    {"maxTessellationControlTotalOutputComponents", &Limits::maxTessellationControlTotalOutputComponents},
    {"maxTessellationEvaluationInputComponents", &Limits::maxTessellationEvaluationInputComponents},
    {"maxTessellationEvaluationOutputComponents", &Limits::maxTessellationEvaluationOutputComponents},
    {"maxGeometryShaderInvocations", &Limits::maxGeometryShaderInvocations},
    {"maxGeometryInputComponents", &Limits::maxGeometryInputComponents},
    {"maxGeometryOutputComponents", &Limits::maxGeometryOutputComponents},
    {"maxGeometryOutputVertices", &Limits::maxGeometryOutputVertices},
    {"maxGeometryTotalOutputComponents", &Limits::maxGeometryTotalOutputComponents},
    {"maxFragmentInputComponents", &Limits::maxFragmentInputComponents},
    {"maxFragmentOutputAttachments", &Limits::maxFragmentOutputAttachments},
    {"maxFragmentDualSrcAttachments", &Limits::maxFragmentDualSrcAttachments},
    {"maxFragmentCombinedOutputResources", &Limits::maxFragmentCombinedOutputResources},
    {"maxComputeSharedMemorySize", &Limits::maxComputeSharedMemorySize},
    {"maxComputeWorkGroupCount", &Limits::maxComputeWorkGroupCount},
    {"maxComputeWorkGroupInvocations", &Limits::maxComputeWorkGroupInvocations},
    {"maxComputeWorkGroupSize", &Limits::maxComputeWorkGroupSize},
    {"subPixelPrecisionBits", &Limits::subPixelPrecisionBits},
    {"subTexelPrecisionBits", &Limits::subTexelPrecisionBits},
    {"mipmapPrecisionBits", &Limits::mipmapPrecisionBits},
    {"maxDrawIndexedIndexValue", &Limits::maxDrawIndexedIndexValue},
    {"maxDrawIndirectCount", &Limits::maxDrawIndirectCount},
    {"maxSamplerLodBias", &Limits::maxSamplerLodBias},
    {"maxSamplerAnisotropy", &Limits::maxSamplerAnisotropy},
    {"maxViewports", &Limits::maxViewports},
    {"maxViewportDimensions", &Limits::maxViewportDimensions},
    {"viewportBoundsRange", &Limits::viewportBoundsRange},
    {"viewportSubPixelBits", &Limits::viewportSubPixelBits},
    {"minMemoryMapAlignment", &Limits::minMemoryMapAlignment},
    {"minTexelBufferOffsetAlignment", &Limits::minTexelBufferOffsetAlignment},
    {"minUniformBufferOffsetAlignment", &Limits::minUniformBufferOffsetAlignment},
    {"minStorageBufferOffsetAlignment", &Limits::minStorageBufferOffsetAlignment},
    {"minTexelOffset", &Limits::minTexelOffset},
    {"maxTexelOffset", &Limits::maxTexelOffset},
    {"minTexelGatherOffset", &Limits::minTexelGatherOffset},
    {"maxTexelGatherOffset", &Limits::maxTexelGatherOffset},
    {"minInterpolationOffset", &Limits::minInterpolationOffset},
    {"maxInterpolationOffset", &Limits::maxInterpolationOffset},
    {"subPixelInterpolationOffsetBits", &Limits::subPixelInterpolationOffsetBits},
    {"maxFramebufferWidth", &Limits::maxFramebufferWidth},
    {"maxFramebufferHeight", &Limits::maxFramebufferHeight},
    {"maxFramebufferLayers", &Limits::maxFramebufferLayers},
    {"framebufferColorSampleCounts", &Limits::framebufferColorSampleCounts, kFlags},
    {"framebufferDepthSampleCounts", &Limits::framebufferDepthSampleCounts, kFlags},
    {"framebufferStencilSampleCounts", &Limits::framebufferStencilSampleCounts, kFlags},
    {"framebufferNoAttachmentsSampleCounts", &Limits::framebufferNoAttachmentsSampleCounts, kFlags},
    {"maxColorAttachments", &Limits::maxColorAttachments},
    {"sampledImageColorSampleCounts", &Limits::sampledImageColorSampleCounts, kFlags},
    {"sampledImageIntegerSampleCounts", &Limits::sampledImageIntegerSampleCounts, kFlags},
    {"sampledImageDepthSampleCounts", &Limits::sampledImageDepthSampleCounts, kFlags},
    {"sampledImageStencilSampleCounts", &Limits::sampledImageStencilSampleCounts, kFlags},
    {"storageImageSampleCounts", &Limits::storageImageSampleCounts, kFlags},
    {"maxSampleMaskWords", &Limits::maxSampleMaskWords},
    {"timestampComputeAndGraphics", &Limits::timestampComputeAndGraphics, kFlags},
    {"timestampPeriod", &Limits::timestampPeriod},
    {"maxClipDistances", &Limits::maxClipDistances},
    {"maxCullDistances", &Limits::maxCullDistances},
    {"maxCombinedClipAndCullDistances", &Limits::maxCombinedClipAndCullDistances},
    {"discreteQueuePriorities", &Limits::discreteQueuePriorities},
    {"pointSizeRange", &Limits::pointSizeRange},
    {"lineWidthRange", &Limits::lineWidthRange},
    {"pointSizeGranularity", &Limits::pointSizeGranularity},
    {"lineWidthGranularity", &Limits::lineWidthGranularity},
    {"strictLines", &Limits::strictLines, kFlags},
    {"standardSampleLocations", &Limits::standardSampleLocations, kFlags},
    {"optimalBufferCopyOffsetAlignment", &Limits::optimalBufferCopyOffsetAlignment},
    {"optimalBufferCopyRowPitchAlignment", &Limits::optimalBufferCopyRowPitchAlignment},
    {"nonCoherentAtomSize", &Limits::nonCoherentAtomSize},
};

template <typename T>
void store(vk_device_limit& limit, const T& value) {
  if constexpr (std::is_array_v<T>) {
    std::ranges::copy(value, limit.slots<std::remove_extent_t<T>>().begin());
  } else {
    limit.slots<T>()[0] = value;
  }
}

}  // namespace

std::vector<vk_device_limit> list_limits(const VkPhysicalDeviceLimits& limits) {
  std::vector<vk_device_limit> list;
  for (const LimitMember& row : kLimits) {
    vk_device_limit limit{row.name, static_cast<LimitType>(row.member.index()), row.is_flags};
    std::visit([&](auto member) { store(limit, limits.*member); }, row.member);
    list.push_back(limit);
  }
  return list;
}

}  // namespace tvc::vulkan
