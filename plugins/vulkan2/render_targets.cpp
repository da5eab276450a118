// Render targets: making them, drawing into them, and moving their pixels.

#include <cinttypes>
#include <cstring>

#include "core/render/texture_data.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

using Target = RenderTargetData_vk;

constexpr VkImageUsageFlags kCommonUsage =
    VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;

/// What callers may ask a colour attachment to be in.
constexpr VkImageLayout kColorLayouts[] = {VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                                           VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                                           VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL};

std::shared_ptr<ImageRing> create_ring(vk_logical_device& device, const ImageSpec& spec, VkImageLayout resting,
                                       uint32_t count, Failure& failure) {
  auto ring = std::make_shared<ImageRing>();
  while (ring->images.size() < count) {
    if (!ring->images.emplace_back(DeviceImage::create_cleared(device, spec, resting, failure))) return nullptr;
  }
  return ring;
}

bool create_images(Target& data, uint32_t frame_count, Failure& failure) {
  const PassFormat& format = data.pass.format;
  if (format.color == VK_FORMAT_UNDEFINED || format.depth == VK_FORMAT_UNDEFINED)
    return failure.passed(Failure::kCreate, VK_ERROR_FORMAT_NOT_SUPPORTED);
  ImageSpec color{format.color, data.pass.extent, kCommonUsage | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT};
  if (data.device.gpu.format_supports(format.color, VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT))
    color.usage |= VK_IMAGE_USAGE_STORAGE_BIT;
  while (data.colors.size() < format.color_count) {
    if (!data.colors.emplace_back(
            create_ring(data.device, color, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, frame_count, failure)))
      return false;
  }
  const ImageSpec depth{format.depth, data.pass.extent, kCommonUsage | VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT};
  data.depth = create_ring(data.device, depth, VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL, 1, failure);
  return data.depth != nullptr;
}

VkResult create_frames(Target& data, uint32_t frame_count) {
  VkResult result = create_render_pass(data.device, data.pass.format, VK_ATTACHMENT_LOAD_OP_CLEAR, data.render_pass);
  data.pass.handle = data.render_pass.get();
  for (uint32_t i = 0; i < frame_count && result == VK_SUCCESS; ++i) {
    std::vector<VkImageView> views;
    for (const auto& color : data.colors) views.push_back(color->images[i]->view());
    views.push_back(data.depth->current()->view());
    Target::Frame& frame = data.frames.emplace_back();
    result = create_framebuffer(data.device, data.pass, views, frame.framebuffer);
    if (result == VK_SUCCESS)
      frame.commands = vk_command_buffer::create(data.device, VK_COMMAND_BUFFER_LEVEL_PRIMARY, result);
  }
  return result;
}

/// Logs and returns null on failure.
std::unique_ptr<Target> create_target(vk_logical_device& device, GpuRenderTarget& target, int width, int height,
                                      PIXEL_FORMAT format, size_t color_count) {
  const VkPhysicalDeviceLimits& limits = device.gpu.properties.limits;
  const int64_t widest = std::min(limits.maxImageDimension2D, limits.maxFramebufferWidth);
  const int64_t highest = std::min(limits.maxImageDimension2D, limits.maxFramebufferHeight);
  if (width < 1 || height < 1 || width > widest || height > highest) {
    device.log.tracef_warning(
        "gpu_render_target_initialize_2d - a %dx%d render target is refused: this GPU makes them from 1x1 to "
        "%" PRId64 "x%" PRId64 ".",
        width, height, widest, highest);
    return nullptr;
  }
  auto data = std::make_unique<Target>(device, target);
  data->pass = {.format = {PassFormat::kRenderTarget, attachment_format(device, format),
                           static_cast<uint32_t>(color_count), device.gpu.supported_depth_format()},
                .extent = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}};
  const uint32_t frame_count = device.presenter ? device.presenter->frame_count() : 1;
  Failure failure;
  if (create_images(*data, frame_count, failure) && failure.passed(Failure::kCreate, create_frames(*data, frame_count)))
    return data;
  device.log.tracef_error("gpu_render_target_initialize_2d - unable to create a %dx%d render target (err: %s)", width,
                          height, failure.text());
  return nullptr;
}

/// Puts new images into the ring that descriptors and textures share, and keeps that ring.
void take_over(std::shared_ptr<ImageRing>& fresh, std::shared_ptr<ImageRing> shared) {
  for (const auto& image : fresh->images) image->resting = shared->current()->resting;
  *shared = std::move(*fresh);
  fresh = std::move(shared);
}

unsigned current_frame(const GpuRenderTarget* target) {
  const Target* data = Target::of(target);
  return data && data->device.presenter ? data->device.presenter->frame_index() : 0;
}

Target::Frame* frame_of(const GpuRenderTarget* target, unsigned index) {
  Target* data = Target::of(target);
  return data && index < data->frames.size() ? &data->frames[index] : nullptr;
}

int copy_image(const std::shared_ptr<ImageRing>& source, const std::shared_ptr<ImageRing>& destination) {
  return source && destination && destination->current()->copy_from(*source->current());
}

/// The texture format that has the same bytes as the attachment.
PIXEL_FORMAT texture_format(const GpuRenderTarget& target, const Target& data) {
  if (target.pixel_format != PIXEL_FORMAT_SWAPCHAIN) return target.pixel_format;
  return data.pass.format.color == VK_FORMAT_B8G8R8A8_UNORM ? PIXEL_FORMAT_BGRA_U8 : PIXEL_FORMAT_RGBA_U8;
}

int lend(const std::shared_ptr<ImageRing>& image, const GpuRenderTarget* target, TextureData* texture) {
  if (part_of<vk_texture>(texture)) return 1;
  if (!texture || !image || texture->type != TEXTURE_TYPE_2D) return 0;
  Target& data = *Target::of(target);
  texture->image.create(target->width, target->height, 1, texture_format(*target, data), false, false);
  texture->borrowed_from_render_target = true;
  attach(std::make_unique<vk_texture>(data.device, *texture, image));
  return 1;
}

/// The images' real layouts are known, so callers' word for the old one is not needed.
int change_layout(const std::shared_ptr<ImageRing>& ring, int new_layout,
                  std::optional<std::pair<Access, Access>> accesses = {}) {
  const auto* layout = std::ranges::find_if(kColorLayouts, [&](int candidate) { return candidate == new_layout; });
  if (!ring || layout == std::end(kColorLayouts)) return 0;
  return ring->current()->device().run_once([&](VkCommandBuffer commands) {
    for (const auto& image : ring->images) {
      const auto [before, after] = accesses.value_or(std::pair(access_of(image->layout), access_of(*layout)));
      image->barrier(commands, std::exchange(image->layout, *layout), *layout, before, after);
    }
  }) == VK_SUCCESS;
}

Access given_access(int stages, int mask) {
  return {stages != 0 ? static_cast<VkPipelineStageFlags>(stages)
                      : VkPipelineStageFlags{VK_PIPELINE_STAGE_ALL_COMMANDS_BIT},
          static_cast<VkAccessFlags>(mask)};
}

}  // namespace

VkFormat attachment_format(const vk_logical_device& device, PIXEL_FORMAT format) {
  if (format != PIXEL_FORMAT_SWAPCHAIN) return vk_pixel_format(format);
  return device.presenter ? device.presenter->swapchain().format() : VK_FORMAT_UNDEFINED;
}

int VulkanPLugin::gpu_render_target_initialize_2d(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                                  PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer,
                                                  bool linear, bool clamp, int samples, bool mipmaps) {
  vk_logical_device* device = gpu ? device_of(gpu) : nullptr;
  if (!device || !target) return 0;
  if (target->vk) return 1;
  color_count = std::min({color_count, kMaxColorTargets, size_t{device->gpu.properties.limits.maxColorAttachments}});
  target->vk = create_target(*device, *target, width, height, format, color_count);
  if (!target->vk) return 0;
  target->width = width;
  target->height = height;
  target->pixel_format = format;
  target->num_color_targets = color_count;
  // Recorded only: there is always a depth image, one sample, one level, and a linear, clamping sampler.
  target->depth_as_renderbuffer = depth_renderbuffer;
  target->linear_filtering = linear;
  target->clamp_to_edge = clamp;
  target->msaa_samples = samples;
  target->mipmaps = mipmaps;
  return 1;
}

int VulkanPLugin::gpu_render_target_release(RendererGpu*, GpuRenderTarget* target) {
  if (Target* data = Target::of(target)) data->detach();
  return target != nullptr;
}

int VulkanPLugin::gpu_render_target_resize(GpuRenderTarget* target, int width, int height) {
  const Target* old = Target::of(target);
  auto data =
      old ? create_target(old->device, *target, width, height, target->pixel_format, old->colors.size()) : nullptr;
  if (!data) return 0;
  for (size_t i = 0; i < old->colors.size(); ++i) take_over(data->colors[i], old->colors[i]);
  take_over(data->depth, old->depth);
  target->vk = std::move(data);
  target->width = width;
  target->height = height;
  return 1;
}

int VulkanPLugin::gpu_render_target_bind(GpuRenderTarget* target) {
  return gpu_render_target_bind_v2(target, current_frame(target));
}

int VulkanPLugin::gpu_render_target_bind_v2(GpuRenderTarget* target, unsigned frame_index) {
  const Target::Frame* frame = frame_of(target, frame_index);
  if (!frame || frame->commands->begin() != VK_SUCCESS) return 0;
  Target& data = *Target::of(target);
  vk_command_buffer& commands = *frame->commands;
  data.device.active = &commands;
  if (!commands.begin_pass(data.pass, frame->framebuffer.get())) return 0;
  for (const auto& color : data.colors) commands.attachments.push_back(color.get());
  commands.attachments.push_back(data.depth.get());
  return 1;
}

int VulkanPLugin::gpu_render_target_unbind(GpuRenderTarget* target) {
  return gpu_render_target_unbind_v2(target, current_frame(target));
}

int VulkanPLugin::gpu_render_target_unbind_v2(GpuRenderTarget* target, unsigned frame_index) {
  const Target::Frame* frame = frame_of(target, frame_index);
  return frame && frame->commands->end() == VK_SUCCESS;
}

int VulkanPLugin::vk_gpu_render_target_submit(GpuRenderTarget* target) {
  return vk_gpu_render_target_submit_v2(target, current_frame(target));
}

int VulkanPLugin::vk_gpu_render_target_submit_v2(GpuRenderTarget* target, unsigned frame_index) {
  const Target::Frame* frame = frame_of(target, frame_index);
  if (!frame || frame->commands->submit_and_wait() != VK_SUCCESS) return 0;
  for (const auto& color : Target::of(target)->colors) {
    color->latest = frame_index;
    color->current()->layout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;  // Where the pass has left it.
    if (color->current()->rest() != VK_SUCCESS) return 0;
  }
  return 1;
}

GpuCommandList* VulkanPLugin::gpu_render_target_get_command_buffer(GpuRenderTarget*) {
  tracef_warning("VulkanPLugin::gpu_render_target_get_command_buffer() - DEPRECATED");
  return nullptr;
}

void VulkanPLugin::gpu_render_target_set_command_buffer_swapchain_buffer_index(GpuRenderTarget*, size_t, unsigned) {
  tracef_warning("VulkanPLugin::gpu_render_target_set_command_buffer_swapchain_buffer_index() - DEPECATED");
}

unsigned char* VulkanPLugin::gpu_render_target_get_color_pixmap_rgba_u8(GpuRenderTarget* target) {
  const auto color = Target::color_of(target, 0);
  if (!color || target->msaa_samples > 0) return nullptr;
  auto& pixels = Target::of(target)->pixels;
  return color->current()->read_rgba8(pixels) ? reinterpret_cast<unsigned char*>(pixels->mapped) : nullptr;
}

int VulkanPLugin::read_target(GpuRenderTarget* target, PIXEL_FORMAT format, unsigned char* buffer) {
  const unsigned char* pixels = buffer ? gpu_render_target_get_color_pixmap_rgba_u8(target) : nullptr;
  // The caller may have been lent these very pixels.
  if (pixels && pixels != buffer)
    narrow_pixels(pixels, buffer, static_cast<size_t>(target->width) * target->height, pixel_layout(format));
  return pixels != nullptr;
}

int VulkanPLugin::gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget* target, unsigned char* buffer) {
  return read_target(target, PIXEL_FORMAT_RGB_U8, buffer);
}

int VulkanPLugin::gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget* target, unsigned char* buffer) {
  return read_target(target, PIXEL_FORMAT_RGBA_U8, buffer);
}

int VulkanPLugin::gpu_render_target_copy_color(GpuRenderTarget* source, GpuRenderTarget* destination, size_t index) {
  return copy_image(Target::color_of(source, index), Target::color_of(destination, index));
}

int VulkanPLugin::gpu_render_target_copy_from_storage_image(GpuRenderTarget* target, size_t index,
                                                            int storage_image_id) {
  const vk_storage_image* storage = storage_images_.find(storage_image_id);
  return storage && copy_image(storage->image, Target::color_of(target, index));
}

int VulkanPLugin::gpu_render_target_copy_from_raytracing_storage_image(GpuRenderTarget* target, size_t index,
                                                                       size_t raytracing_id) {
  const vk_raytracing_data* scene = raytracing_get(raytracing_id);
  return scene && copy_image(scene->resources.storage_image, Target::color_of(target, index));
}

int VulkanPLugin::gpu_render_target_update_color_layout(GpuRenderTarget* target, size_t index, int new_layout) {
  return change_layout(Target::color_of(target, index), new_layout);
}

int VulkanPLugin::gpu_render_target_update_color_layout_v2(GpuRenderTarget* target, size_t index, int, int new_layout) {
  return change_layout(Target::color_of(target, index), new_layout);
}

int VulkanPLugin::gpu_render_target_update_color_layout_v4(GpuRenderTarget* target, size_t index, int, int new_layout,
                                                           int src_access_mask, int dst_access_mask, int src_stage_mask,
                                                           int dst_stage_mask) {
  return change_layout(
      Target::color_of(target, index), new_layout,
      std::pair(given_access(src_stage_mask, src_access_mask), given_access(dst_stage_mask, dst_access_mask)));
}

int VulkanPLugin::texture_2d_init_from_color_render_target(RendererGpu*, TextureData* texture, GpuRenderTarget* target,
                                                           size_t index) {
  return lend(Target::color_of(target, index), target, texture);
}

int VulkanPLugin::texture_2d_init_from_depth_render_target(RendererGpu*, TextureData* texture,
                                                           GpuRenderTarget* target) {
  const Target* data = Target::of(target);
  return lend(data ? data->depth : nullptr, target, texture);
}

}  // namespace tvc::vulkan
