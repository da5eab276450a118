// The descriptors that a set would show each stage, and hold, against a device's limits.

#include "plugins/vulkan2/descriptor_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvc::vulkan {
namespace {

constexpr VkShaderStageFlags kVertex = VK_SHADER_STAGE_VERTEX_BIT, kPixel = VK_SHADER_STAGE_FRAGMENT_BIT;
constexpr VkDescriptorType kTextures = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
constexpr VkDescriptorType kUniforms = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
constexpr VkDescriptorType kStorage = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;

VkPhysicalDeviceLimits small_limits() {
  VkPhysicalDeviceLimits limits{};
  limits.maxPerStageDescriptorSamplers = 16;
  limits.maxPerStageDescriptorSampledImages = 20;
  limits.maxPerStageDescriptorUniformBuffers = 12;
  limits.maxPerStageDescriptorStorageBuffers = 4;
  limits.maxPerStageDescriptorStorageImages = 4;
  limits.maxPerStageResources = 24;
  limits.maxDescriptorSetSamplers = 24;
  limits.maxDescriptorSetSampledImages = 40;
  limits.maxDescriptorSetUniformBuffers = 36;
  limits.maxDescriptorSetStorageBuffers = 8;
  limits.maxDescriptorSetStorageImages = 8;
  return limits;
}

TEST(DescriptorLimits, EachStageAndTheSetAreCountedByKind) {
  struct Case {
    const char* what;
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    const char* why;
  };
  const auto binding = [](uint32_t number, VkDescriptorType type, uint32_t count, VkShaderStageFlags stages) {
    return VkDescriptorSetLayoutBinding{number, type, count, stages, nullptr};
  };
  const Case cases[] = {
      {"as many as a stage may see", {binding(0, kTextures, 16, kPixel)}, ""},
      {"one array too long",
       {binding(0, kTextures, 17, kPixel)},
       "stages 0x10 would see 17 samplers, and the GPU shows at most 16 to a stage"},
      {"two bindings that one stage sees",
       {binding(0, kTextures, 10, kPixel), binding(1, kTextures, 7, kVertex | kPixel)},
       "stages 0x10 would see 17 samplers, and the GPU shows at most 16 to a stage"},
      {"every stage",
       {binding(0, kTextures, 16, VK_SHADER_STAGE_ALL), binding(1, kTextures, 1, kVertex)},
       "stages 0x1 would see 17 samplers, and the GPU shows at most 16 to a stage"},
      {"kinds apart", {binding(0, kTextures, 16, kPixel), binding(1, kStorage, 4, kPixel)}, ""},
      {"all kinds together",
       {binding(0, kTextures, 16, kPixel), binding(1, kStorage, 4, kPixel), binding(2, kUniforms, 5, kPixel)},
       "stages 0x10 would see 25 descriptors, and the GPU shows at most 24 to a stage"},
      {"stages apart, and more than the set holds",
       {binding(0, kTextures, 16, kPixel), binding(1, kTextures, 9, kVertex)},
       "the set would hold 25 samplers, and the GPU allows at most 24 in a set"},
      {"a stage of its own for each",
       {binding(0, kStorage, 4, kPixel), binding(1, kStorage, 4, kVertex),
        binding(2, kStorage, 1, VK_SHADER_STAGE_COMPUTE_BIT)},
       "the set would hold 9 storage buffers, and the GPU allows at most 8 in a set"},
  };
  for (const Case& c : cases) EXPECT_EQ(beyond_limits(small_limits(), c.bindings), c.why) << c.what;
}

}  // namespace
}  // namespace tvc::vulkan
