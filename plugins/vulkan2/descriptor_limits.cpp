// What a device allows one stage to see, and one set to hold.

#include "plugins/vulkan2/descriptor_limits.h"

#include <algorithm>
#include <array>

#include "core/runtime/text.h"

namespace tvc::vulkan {
namespace {

/// Descriptors that a device counts together, of the types that this renderer makes, and its limits for them.
struct DescriptorKind {
  const char* name;
  std::array<VkDescriptorType, 2> types;
  uint32_t VkPhysicalDeviceLimits::*per_stage;
  uint32_t VkPhysicalDeviceLimits::*per_set;
};

using Limits = VkPhysicalDeviceLimits;
constexpr DescriptorKind kDescriptorKinds[] = {
    {"samplers",
     {VK_DESCRIPTOR_TYPE_SAMPLER, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER},
     &Limits::maxPerStageDescriptorSamplers,
     &Limits::maxDescriptorSetSamplers},
    {"sampled images",
     {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER},
     &Limits::maxPerStageDescriptorSampledImages,
     &Limits::maxDescriptorSetSampledImages},
    {"uniform buffers",
     {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC},
     &Limits::maxPerStageDescriptorUniformBuffers,
     &Limits::maxDescriptorSetUniformBuffers},
    {"storage buffers",
     {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC},
     &Limits::maxPerStageDescriptorStorageBuffers,
     &Limits::maxDescriptorSetStorageBuffers},
    {"storage images",
     {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER},
     &Limits::maxPerStageDescriptorStorageImages,
     &Limits::maxDescriptorSetStorageImages},
};

/// The descriptors among `bindings` that stages `stages` see, of one of `types`, or of any type when that is empty.
uint64_t count_descriptors(std::span<const VkDescriptorSetLayoutBinding> bindings, VkShaderStageFlags stages,
                           std::span<const VkDescriptorType> types = {}) {
  uint64_t count = 0;
  for (const VkDescriptorSetLayoutBinding& binding : bindings) {
    if ((binding.stageFlags & stages) && (types.empty() || std::ranges::count(types, binding.descriptorType)))
      count += binding.descriptorCount;
  }
  return count;
}

}  // namespace

std::string beyond_limits(const VkPhysicalDeviceLimits& limits,
                          std::span<const VkDescriptorSetLayoutBinding> bindings) {
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    for (const DescriptorKind& kind : kDescriptorKinds) {
      const uint64_t count = count_descriptors(bindings, bit, kind.types);
      if (count > limits.*kind.per_stage) {
        return utils::format("stages 0x%X would see %llu %s, and the GPU shows at most %u to a stage", bit,
                             static_cast<unsigned long long>(count), kind.name, limits.*kind.per_stage);
      }
    }
    const uint64_t resources = count_descriptors(bindings, bit);
    if (resources > limits.maxPerStageResources) {
      return utils::format("stages 0x%X would see %llu descriptors, and the GPU shows at most %u to a stage", bit,
                           static_cast<unsigned long long>(resources), limits.maxPerStageResources);
    }
  }
  for (const DescriptorKind& kind : kDescriptorKinds) {
    const uint64_t count = count_descriptors(bindings, VK_SHADER_STAGE_ALL, kind.types);
    if (count > limits.*kind.per_set) {
      return utils::format("the set would hold %llu %s, and the GPU allows at most %u in a set",
                           static_cast<unsigned long long>(count), kind.name, limits.*kind.per_set);
    }
  }
  return {};
}

}  // namespace tvc::vulkan
