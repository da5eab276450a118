#include "plugins/vulkan2/device.h"

#include "plugins/vulkan2/buffer.h"
#include "plugins/vulkan2/command_buffer.h"
#include "plugins/vulkan2/descriptor_set.h"
#include "plugins/vulkan2/image.h"
#include "plugins/vulkan2/imgui_backend.h"
#include "plugins/vulkan2/presenter.h"

namespace tvc::vulkan {

void full_barrier(const DeviceCommands& vk, VkCommandBuffer commands) {
  const VkMemoryBarrier barrier{
      .sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
      .srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT,
      .dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT | VK_ACCESS_HOST_READ_BIT};
  vk.vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                          VK_PIPELINE_STAGE_ALL_COMMANDS_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0, nullptr,
                          0, nullptr);
}

vk_logical_device::vk_logical_device(const vk_physical_device& gpu, VkDevice handle, QueueFamilies families,
                                     DeviceAbilities abilities, Plugin& log, const ClearValues& clear)
    : gpu(gpu),
      vk{{gpu.instance.vk().vkGetDeviceProcAddr, handle,
          std::min(gpu.instance.api_version(), gpu.properties.apiVersion)}},
      families(families),
      abilities(abilities),
      log(log),
      clear(clear),
      handle_(handle, {vk.vkDestroyDevice}),
      descriptor_pools_(std::make_unique<DescriptorPools>(*this)) {
  vk.vkGetDeviceQueue(handle, families.graphics, 0, &graphics_queue);
  vk.vkGetDeviceQueue(handle, families.present, 0, &present_queue);
  buffer_budget.set_total(heap_size_for(gpu, MemoryUse::kHostWrites), "the heap of host-visible memory");
}

vk_logical_device::~vk_logical_device() {
  wait_idle();
  imgui.reset();
  presenter.reset();
  while (!attachments_.empty()) (*attachments_.begin())->detach();
}

bool vk_logical_device::initialize() {
  const VkCommandPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                     .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
                                     .queueFamilyIndex = families.graphics};
  VkResult result = create(vk.vkCreateCommandPool, vk.vkDestroyCommandPool, pool, command_pool_);
  if (result == VK_SUCCESS) one_shot_ = vk_command_buffer::create(*this, VK_COMMAND_BUFFER_LEVEL_PRIMARY, result);
  if (result != VK_SUCCESS) {
    log.tracef_error("unable to create a command pool for a logical device (err: %s).", vk_err_to_str(result));
    return false;
  }
  default_sampler_ = vk_sampler::create(*this, SAMPLER_FILTERING_TRILINEAR, SAMPLER_ADDRESSING_CLAMP_TO_EDGE, 1.0f);
  nearest_sampler_ = vk_sampler::create(*this, SAMPLER_FILTERING_NEAREST, SAMPLER_ADDRESSING_CLAMP_TO_EDGE, 1.0f);
  return default_sampler_ && nearest_sampler_;
}

VkResult vk_logical_device::run_once(const std::function<void(VkCommandBuffer)>& record) {
  if (const VkResult result = one_shot_->begin(); result != VK_SUCCESS) return result;
  full_barrier(vk, one_shot_->handle());
  record(one_shot_->handle());
  full_barrier(vk, one_shot_->handle());
  const VkResult result = one_shot_->end();
  return result == VK_SUCCESS ? one_shot_->submit_and_wait() : result;
}

const DeviceImage* vk_logical_device::placeholder_image(const Placeholder& kind) {
  std::shared_ptr<DeviceImage>& image = placeholder_images_[kind];
  if (image) return image.get();
  const ImageSpec spec{.format = kind.format,
                       .extent = {1, 1},
                       .usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                       .array_layers = kind.array ? 1u : 0u};
  Failure failure;
  image = DeviceImage::create_cleared(*this, spec, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, failure);
  if (!image) log.tracef_error("unable to create the placeholder texture - err: %s.", failure.text());
  return image.get();
}

Attachment* vk_logical_device::find_attachment(const void* address) const {
  const auto found = attachments_.find(address);
  return found != attachments_.end() ? *found : nullptr;
}

void vk_logical_device::complain_once(const char* text) {
  if (complaints_.insert(text).second) log.tracef_error("%s", text);
}

}  // namespace tvc::vulkan
