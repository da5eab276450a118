#include "plugins/vulkan2/render_pass.h"

namespace tvc::vulkan {
namespace {

constexpr VkPipelineStageFlags kAttachmentStages = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
                                                   VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                                                   VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
constexpr VkAccessFlags kAttachmentWrites =
    VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
constexpr VkAccessFlags kAttachmentAccess =
    kAttachmentWrites | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT;

/// Frames share the depth and the multisampled image, so each waits for the writes of the one before.
constexpr VkSubpassDependency kWindowDependencies[] = {
    {VK_SUBPASS_EXTERNAL, 0, kAttachmentStages, kAttachmentStages, kAttachmentWrites, kAttachmentAccess},
};

/// Any shader stage, or a copy, may read a render target before and after its pass.
constexpr VkSubpassDependency kTargetDependencies[] = {
    {VK_SUBPASS_EXTERNAL, 0, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, kAttachmentStages, VK_ACCESS_MEMORY_WRITE_BIT,
     kAttachmentAccess},
    {0, VK_SUBPASS_EXTERNAL, kAttachmentStages, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, kAttachmentWrites,
     VK_ACCESS_MEMORY_READ_BIT},
};

}  // namespace

VkResult create_render_pass(vk_logical_device& device, const PassFormat& format, VkAttachmentLoadOp load,
                            Owned<VkRenderPass>& out) {
  const bool for_window = format.kind == PassFormat::kWindow;
  std::vector<VkAttachmentDescription> attachments;
  // Appends an attachment, which is kept if anybody reads it after the pass.
  const auto attach = [&](VkFormat image_format, VkSampleCountFlagBits samples, VkImageLayout during,
                          VkImageLayout after) {
    attachments.push_back({0, image_format, samples, load,
                           after == during ? VK_ATTACHMENT_STORE_OP_DONT_CARE : VK_ATTACHMENT_STORE_OP_STORE, load,
                           VK_ATTACHMENT_STORE_OP_DONT_CARE, VK_IMAGE_LAYOUT_UNDEFINED, after});
    return VkAttachmentReference{count_of(attachments) - 1, during};
  };
  constexpr VkImageLayout kColor = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
  constexpr VkImageLayout kDepth = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
  const VkImageLayout finished =
      for_window ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
  const bool resolves = format.samples != VK_SAMPLE_COUNT_1_BIT;

  std::vector<VkAttachmentReference> colors;
  for (uint32_t i = 0; i < format.color_count; ++i) {
    colors.push_back(attach(format.color, format.samples, kColor, resolves ? kColor : finished));
  }
  const VkAttachmentReference resolve =
      resolves ? attach(format.color, VK_SAMPLE_COUNT_1_BIT, kColor, finished) : VkAttachmentReference{};
  const VkAttachmentReference depth = attach(format.depth, format.samples, kDepth,
                                             for_window ? kDepth : VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL);

  const VkSubpassDescription subpass{.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
                                     .colorAttachmentCount = count_of(colors),
                                     .pColorAttachments = colors.data(),
                                     .pResolveAttachments = resolves ? &resolve : nullptr,
                                     .pDepthStencilAttachment = &depth};
  using Dependencies = std::span<const VkSubpassDependency>;
  const Dependencies dependencies = for_window ? Dependencies(kWindowDependencies) : Dependencies(kTargetDependencies);
  const VkRenderPassCreateInfo info{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
                                    .attachmentCount = count_of(attachments),
                                    .pAttachments = attachments.data(),
                                    .subpassCount = 1,
                                    .pSubpasses = &subpass,
                                    .dependencyCount = count_of(dependencies),
                                    .pDependencies = dependencies.data()};
  return device.create(device.vk.vkCreateRenderPass, device.vk.vkDestroyRenderPass, info, out);
}

VkResult create_framebuffer(vk_logical_device& device, const Pass& pass, std::span<const VkImageView> views,
                            Owned<VkFramebuffer>& out) {
  const VkFramebufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
                                     .renderPass = pass.handle,
                                     .attachmentCount = count_of(views),
                                     .pAttachments = views.data(),
                                     .width = pass.extent.width,
                                     .height = pass.extent.height,
                                     .layers = 1};
  return device.create(device.vk.vkCreateFramebuffer, device.vk.vkDestroyFramebuffer, info, out);
}

}  // namespace tvc::vulkan
