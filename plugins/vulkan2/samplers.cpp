// Texture samplers.

#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

VkSamplerAddressMode address_mode(SAMPLER_ADDRESSING_MODE addressing) {
  if (addressing == SAMPLER_ADDRESSING_CLAMP_TO_EDGE) return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  return addressing == SAMPLER_ADDRESSING_MIRRORED_REPEAT ? VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT
                                                          : VK_SAMPLER_ADDRESS_MODE_REPEAT;
}

}  // namespace

std::shared_ptr<const vk_sampler> vk_sampler::create(vk_logical_device& device, SAMPLER_FILTERING_MODE filtering,
                                                     SAMPLER_ADDRESSING_MODE addressing, float anisotropy) {
  const bool trilinear = filtering == SAMPLER_FILTERING_TRILINEAR;
  const VkFilter filter = trilinear || filtering == SAMPLER_FILTERING_LINEAR ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
  const bool anisotropic = device.gpu.core_features.samplerAnisotropy && anisotropy > 1.0f;
  const VkSamplerCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
      .magFilter = filter,
      .minFilter = filter,
      .mipmapMode = trilinear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST,
      .addressModeU = address_mode(addressing),
      .addressModeV = address_mode(addressing),
      .addressModeW = address_mode(addressing),
      .anisotropyEnable = anisotropic,
      .maxAnisotropy = anisotropic ? std::min(anisotropy, device.gpu.properties.limits.maxSamplerAnisotropy) : 1.0f,
      .maxLod = VK_LOD_CLAMP_NONE,
  };
  auto sampler = std::make_shared<vk_sampler>();
  sampler->filters = filter == VK_FILTER_LINEAR;
  const VkResult result = device.create(device.vk.vkCreateSampler, device.vk.vkDestroySampler, info, sampler->handle);
  if (result == VK_SUCCESS) return sampler;
  device.log.tracef_error("unable to create a texture sampler (err: %s)", vk_err_to_str(result));
  return nullptr;
}

TextureSampler* VulkanPLugin::sampler_create(RendererGpu* gpu, SAMPLER_FILTERING_MODE filtering,
                                             SAMPLER_ADDRESSING_MODE addressing, float anisotropy, size_t extra) {
  vk_logical_device* device = device_of(gpu);
  auto sampler = device ? vk_sampler::create(*device, filtering, addressing, anisotropy) : nullptr;
  if (!sampler) return nullptr;
  const TextureSampler handle{.filtering = filtering,
                              .addressing_u = addressing,
                              .addressing_v = addressing,
                              .addressing_w = addressing,
                              .anisotropy = anisotropy,
                              .extra = extra};
  return handle_of(samplers_.add(handle.id, std::make_unique<Sampler>(*device, handle, std::move(sampler))));
}

int VulkanPLugin::sampler_kill(TextureSampler* sampler) { return sampler && samplers_.erase(sampler->id); }

int VulkanPLugin::sampler_killall(RendererGpu* gpu) {
  samplers_.erase_all(device_of(gpu));
  return device_of(gpu) != nullptr;
}

size_t VulkanPLugin::sampler_get_num(RendererGpu* gpu) { return samplers_.of(device_of(gpu)).size(); }

TextureSampler* VulkanPLugin::sampler_get_by_index(RendererGpu* gpu, int index) {
  return handle_of(samplers_.at(device_of(gpu), index));
}

TextureSampler* VulkanPLugin::sampler_get(int id) { return handle_of(samplers_.find(id)); }

}  // namespace tvc::vulkan
