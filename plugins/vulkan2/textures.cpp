// Textures and storage images.

#include <bit>
#include <cstring>

#include "core/render/texture_data.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr VkImageUsageFlags kTextureUsage =
    VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;

VkExtent2D extent_of(const TextureData& texture) {
  return {static_cast<uint32_t>(texture.get_width()), static_cast<uint32_t>(texture.get_height())};
}

size_t pixel_count(const ImageSpec& spec) { return size_t{spec.extent.width} * spec.extent.height; }

uint32_t level_count(const vk_logical_device& device, const TextureData& texture, VkFormat format) {
  if (!texture.generate_mipmaps || texture.type != TEXTURE_TYPE_2D) return 1;
  constexpr VkFormatFeatureFlags kLinearBlits = VK_FORMAT_FEATURE_BLIT_SRC_BIT | VK_FORMAT_FEATURE_BLIT_DST_BIT |
                                                VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT;
  if (device.gpu.format_supports(format, kLinearBlits)) {
    return static_cast<uint32_t>(std::bit_width(std::max(texture.get_width(), texture.get_height())));
  }
  device.log.tracef_error("2D texture - mipmaps generation - linear blitting not supported for texture %s.",
                          texture.get_texture_name());
  return 1;
}

ImageSpec spec_of(const vk_logical_device& device, const TextureData& texture) {
  ImageSpec spec{vk_pixel_format(texture.get_pixel_format()), extent_of(texture), kTextureUsage};
  spec.levels = level_count(device, texture, spec.format);
  if (texture.type == TEXTURE_TYPE_2D_ARRAY) spec.array_layers = count_of(texture.layers);
  if (device.gpu.format_supports(spec.format, VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT))
    spec.usage |= VK_IMAGE_USAGE_STORAGE_BIT;
  return spec;
}

/// Whether the CPU image still has the GPU image's size and format.
bool matches(const Image& image, const ImageSpec& spec) {
  return image.get_width() == spec.extent.width && image.get_height() == spec.extent.height &&
         vk_pixel_format(image.get_pixel_format()) == spec.format;
}

bool prepare_staging(vk_texture& part, size_t size, Failure& failure) {
  if (!part.staging || part.staging->size < size) {
    part.staging =
        vk_buffer_memory::create(part.device, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                 MemoryUse::kHostReads, failure);
  }
  return part.staging != nullptr;
}

/// Sends the CPU pixels. A layer that has none, or is unlike the first, is filled with zeros.
bool upload(vk_texture& part, Failure& failure) {
  DeviceImage& image = *part.image->current();
  const auto layers =
      part.owner.type == TEXTURE_TYPE_2D_ARRAY ? std::span(part.owner.layers) : std::span(&part.owner.image, 1);
  if (std::ranges::none_of(layers, &Image::has_pixels)) return failure.passed(Failure::kFill, image.clear());
  const size_t count = pixel_count(image.spec());
  const size_t layer_size = count * stored_pixel_size(pixel_layout(part.owner.get_pixel_format()));
  if (!prepare_staging(part, layer_size * layers.size(), failure)) return false;
  std::byte* destination = part.staging->mapped;
  for (const Image& layer : layers) {
    if (layer.has_pixels() && matches(layer, image.spec())) {
      widen_pixels(layer.get_pixels(), destination, count, pixel_layout(layer.get_pixel_format()));
    } else {
      std::memset(destination, 0, layer_size);
    }
    destination += layer_size;
  }
  return failure.passed(Failure::kFill, image.write(*part.staging));
}

/// Which object a load or an update could not make: the host buffer that carries the pixels, or the GPU image.
enum class Place { kStaging, kDevice };

int log_array_failure(const Plugin& log, const TextureData& texture, Place place, const Failure& failure) {
  const int err = failure.result;
  const bool staging = place == Place::kStaging;
  switch (failure.step) {
    case Failure::kCreate:
      if (staging) {
        log.tracef_error("texture_2d_array_load - unable to create an image object for layer %d (err=%d).", 0, err);
      } else {
        log.tracef_error("texture_2d_array_load - unable to create the main image object (err=%d).", err);
      }
      break;
    case Failure::kFindMemory:
    case Failure::kAllocate:
      if (staging) {
        log.tracef_error("texture_2d_array_load - unable to allocate memory for layer %d (err=%d).", 0, err);
      } else {
        log.tracef_error("texture_2d_array_load - unable to allocate memory (err=%d).", err);
      }
      break;
    case Failure::kBind:
      log.tracef_error("texture_2d_array_load - unable to bind the layer %i (err=%d).",
                       staging ? 0 : static_cast<int>(texture.layers.size()), err);
      break;
    case Failure::kMap:
      log.tracef_error("texture_2d_array_load - unable to map memory data for layer %d (err=%d).", 0, err);
      break;
    case Failure::kView:
      log.tracef_error("texture_2d_array_load - unable to create a view (err=%d).", err);
      break;
    case Failure::kFill:
      log.tracef_error("texture_2d_array_load - unable to copy the layers (err=%d).", err);
      break;
  }
  return 0;
}

int log_failure(const Plugin& log, const char* operation, const TextureData& texture, Place place,
                const Failure& failure) {
  if (texture.type == TEXTURE_TYPE_2D_ARRAY) return log_array_failure(log, texture, place, failure);
  const char* name = texture.get_texture_name();
  const bool staging = place == Place::kStaging;
  switch (failure.step) {
    case Failure::kCreate:
      if (staging) {
        log.tracef_error("%s - unable to create a mappable image object for texture %s (err: %s).", operation, name,
                         failure.text());
      } else {
        log.tracef_error("%s - unable to create the device image object (err: %s).", operation, failure.text());
      }
      break;
    case Failure::kFindMemory:
      log.tracef_error("texture %s - unable to find a memory type for texture 2D object (required size: %lu bytes)",
                       name, failure.size);
      break;
    case Failure::kAllocate:
      log.tracef_error("%s - unable to allocate %s memory for texture %s (required size: %lu bytes) - err: %s",
                       operation, staging ? "mappable" : "device", name, failure.size, failure.text());
      break;
    case Failure::kBind:
      log.tracef_error("%s - unable to bind %s image memory for texture %s (err: %s).", operation,
                       staging ? "mappable" : "device", name, failure.text());
      break;
    case Failure::kMap:
      log.tracef_error("%s - unable to map memory data for texture %s (err: %s).", operation, name, failure.text());
      break;
    case Failure::kView:
      log.tracef_error("%s - unable to create a view for texture %s (err: %s).", operation, name, failure.text());
      break;
    case Failure::kFill:
      log.tracef_error("%s - unable to copy the pixels into texture %s (err: %s).", operation, name, failure.text());
      break;
  }
  return 0;
}

int load(vk_logical_device& device, TextureData& texture, const char* operation) {
  Failure failure;
  auto image = DeviceImage::create(device, spec_of(device, texture), failure);
  if (!image) return log_failure(device.log, operation, texture, Place::kDevice, failure);
  texture.gpu_memory_size = image->memory_size();
  auto part = std::make_unique<vk_texture>(device, texture, ImageRing::of(std::move(image)));
  if (!upload(*part, failure)) return log_failure(device.log, operation, texture, Place::kStaging, failure);
  part->staging.reset();  // Most textures never change.
  attach(std::move(part));
  return 1;
}

/// Reads the GPU pixels into the CPU image, if that is of one of the two formats.
int read_back(TextureData* texture, PIXEL_FORMAT format, PIXEL_FORMAT swapped_format) {
  auto* part = part_of<vk_texture>(texture);
  if (!part || texture->type != TEXTURE_TYPE_2D) return 0;
  DeviceImage& source = *part->image->current();
  Image& image = texture->image;
  const PIXEL_FORMAT actual = image.get_pixel_format();
  if ((actual != format && actual != swapped_format) || vk_pixel_format(actual) != source.spec().format) return 0;

  Failure failure;
  const size_t count = pixel_count(source.spec());
  if (!prepare_staging(*part, count * stored_pixel_size(pixel_layout(actual)), failure) ||
      source.read(*part->staging) != VK_SUCCESS)
    return 0;
  const bool has_room = matches(image, source.spec()) &&
                        (image.owns_pixels() || (image.has_pixels() && image.get_pixels() == image.get_codec_ptr()));
  if (!has_room && !image.create(source.spec().extent.width, source.spec().extent.height, 1, actual)) return 0;
  narrow_pixels(part->staging->mapped, image.get_pixels(), count, pixel_layout(actual));
  return 1;
}

}  // namespace

void attach(std::unique_ptr<vk_texture> part) {
  TextureData& texture = part->owner;
  texture.renderer_id = part->device.log.get_id();
  texture.loaded_in_gpu = true;
  texture.update_pending = false;
  texture.backend = std::move(part);
}

void vk_texture::detach() {
  owner.loaded_in_gpu = owner.borrowed_from_render_target = false;
  owner.gpu_memory_size = 0;
  owner.backend.reset();
}

int VulkanPLugin::texture_load(RendererGpu* gpu, TextureData* texture, size_t unit) {
  if (!texture) return 0;
  if (texture->type == TEXTURE_TYPE_2D_ARRAY) return texture_2d_array_load(gpu, texture, unit);
  return texture->type == TEXTURE_TYPE_2D && texture_2d_load(gpu, texture, unit);
}

int VulkanPLugin::texture_2d_load(RendererGpu* gpu, TextureData* texture, size_t) {
  if (texture && texture->loaded_in_gpu) return 1;
  vk_logical_device* device = device_of(gpu);
  if (!device || !texture || texture->type != TEXTURE_TYPE_2D || !load(*device, *texture, "texture_2d_load")) return 0;
  tracef_debug("texture %d / %s successfully loaded (size=%zux%zu)", texture->get_texture_id(),
               texture->get_texture_name(), texture->get_width(), texture->get_height());
  return 1;
}

int VulkanPLugin::texture_2d_array_load(RendererGpu* gpu, TextureData* texture, size_t) {
  if (texture && texture->loaded_in_gpu) return 1;
  vk_logical_device* device = device_of(gpu);
  if (!device || !texture || texture->type != TEXTURE_TYPE_2D_ARRAY || texture->layers.empty() ||
      !load(*device, *texture, "texture_2d_array_load"))
    return 0;
  tracef("texture 2D array loaded ok (#layers=%zu - size=%zux%zu)", texture->get_num_layers(), texture->get_width(),
         texture->get_height());
  return 1;
}

int VulkanPLugin::texture_2d_update(TextureData* texture, int, int, int, int, bool) {
  auto* part = part_of<vk_texture>(texture);
  if (!part || texture->type != TEXTURE_TYPE_2D) return 0;
  const ImageSpec& spec = part->image->current()->spec();
  // An image without pixels, such as one that was freed after the upload, has nothing to send.
  if (spec.array_layers != 0 || !texture->image.has_pixels() || !matches(texture->image, spec)) return 0;
  Failure failure;
  return upload(*part, failure) || log_failure(*this, "texture_2d_update", *texture, Place::kStaging, failure);
}

int VulkanPLugin::texture_unload(TextureData* texture) {
  auto* part = part_of<vk_texture>(texture);
  if (!part) return 0;
  part->detach();
  tracef_debug("Texture (%d / %s) unloaded from GPU memory", texture->get_texture_id(), texture->get_texture_name());
  return 1;
}

int VulkanPLugin::texture_bind(TextureData* texture, size_t) { return part_of<vk_texture>(texture) != nullptr; }

int VulkanPLugin::texture_2d_read_pixmap_rgb_u8(TextureData* texture) {
  return read_back(texture, PIXEL_FORMAT_RGB_U8, PIXEL_FORMAT_BGR_U8);
}

int VulkanPLugin::texture_2d_read_pixmap_rgba_u8(TextureData* texture) {
  return read_back(texture, PIXEL_FORMAT_RGBA_U8, PIXEL_FORMAT_BGRA_U8);
}

std::shared_ptr<DeviceImage> create_storage_image(vk_logical_device& device, VkExtent2D extent, PIXEL_FORMAT format) {
  ImageSpec spec{attachment_format(device, format), extent, kTextureUsage | VK_IMAGE_USAGE_STORAGE_BIT};
  // Every GPU can store to this one, and copies out of it convert.
  if (!device.gpu.format_supports(spec.format, VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT))
    spec.format = VK_FORMAT_R8G8B8A8_UNORM;
  Failure failure;
  auto image = DeviceImage::create_cleared(device, spec, VK_IMAGE_LAYOUT_GENERAL, failure);
  if (!image)
    device.log.tracef_error("unable to create a %ux%u storage image (err: %s).", extent.width, extent.height,
                            failure.text());
  return image;
}

int VulkanPLugin::vk_create_storage_image(RendererGpu* gpu, unsigned width, unsigned height, PIXEL_FORMAT format) {
  vk_logical_device* device = device_of(gpu);
  auto image = device ? create_storage_image(*device, {width, height}, format) : nullptr;
  if (!image) return 0;
  const int id = utils::gen_id();
  storage_images_.add(id, std::make_unique<vk_storage_image>(*device, ImageRing::of(std::move(image))));
  return id;
}

void VulkanPLugin::vk_kill_storage_image(RendererGpu*, int id) { storage_images_.erase(id); }

int VulkanPLugin::texture_2d_copy_from_storage_image(RendererGpu*, TextureData* texture, int storage_image_id) {
  const auto* part = part_of<vk_texture>(texture);
  const vk_storage_image* storage = storage_images_.find(storage_image_id);
  return part && storage && texture->type == TEXTURE_TYPE_2D &&
         part->image->current()->copy_from(*storage->image->current());
}

}  // namespace tvc::vulkan
