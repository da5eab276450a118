// The descriptor-set operations: from the core library's resources to a set's entries.

#include "core/render/geometry_core.h"
#include "core/render/texture_data.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr VkDescriptorType kSampledImage = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
constexpr VkDescriptorType kStorageImage = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
constexpr VkDescriptorType kStorageBuffer = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;

/// A resource that may be missing, and the device that it is on.
struct Source {
  const vk_logical_device* device = nullptr;
  Descriptor descriptor{};
};

bool fits(const vk_descriptor_set* set, const Source& source) { return set && source.device == &set->device; }

/// Drivers keep a table as long as a layout's highest binding number: a script's -1 would ask for 2^32 entries.
constexpr size_t kHighestBinding = (1 << 20) - 1;

/// Logs a refusal.
bool takes_binding(const vk_descriptor_set* set, size_t binding) {
  if (binding <= kHighestBinding) return true;
  if (set) {
    set->device.log.tracef_error("descriptorset (id => %d) - binding %td: binding numbers go up to %zu.", set->id,
                                 static_cast<ptrdiff_t>(binding), kHighestBinding);
  }
  return false;
}

DescriptorEntry make_entry(VkDescriptorType type, std::vector<Descriptor> elements, size_t binding, int stages) {
  return {static_cast<uint32_t>(binding), type, static_cast<VkShaderStageFlags>(stages), std::move(elements)};
}

int add(vk_descriptor_set* set, VkDescriptorType type, const Source& source, size_t binding, int stages) {
  return fits(set, source) && takes_binding(set, binding)
             ? set->add(make_entry(type, {source.descriptor}, binding, stages))
             : -1;
}

int replace(vk_descriptor_set* set, size_t entry, VkDescriptorType type, const Source& source, size_t binding,
            int stages) {
  return fits(set, source) && takes_binding(set, binding) &&
         set->replace(entry, make_entry(type, {source.descriptor}, binding, std::max(stages, 0)));
}

Source from_buffer(const GpuBufferData* data) {
  const auto* part = part_of<vk_gpu_buffer>(data);
  return part ? Source{&part->device, {.buffer = part->buffer}} : Source{};
}

Source from_stream(const vk_vertex_buffer* part, GeometryStream vk_vertex_buffer::*stream) {
  return part && (part->*stream).buffer ? Source{&part->device, {.buffer = (part->*stream).buffer}} : Source{};
}

std::shared_ptr<ImageRing> image_of(const TextureData* texture) {
  const auto* part = part_of<vk_texture>(texture);
  return part ? part->image : nullptr;
}

Source from_image(const std::shared_ptr<ImageRing>& image, const Sampler* sampler = nullptr) {
  if (!image) return {};
  const vk_logical_device* device = &image->current()->device();
  return {device, {.image = image, .sampler = sampler && &sampler->device == device ? sampler->sampler : nullptr}};
}

/// Shaders can write an image only in the general layout, so it stays there from now on, also for sampling.
Source as_storage(const std::shared_ptr<ImageRing>& ring) {
  if (!ring || !(ring->current()->spec().usage & VK_IMAGE_USAGE_STORAGE_BIT)) return {};
  for (const auto& image : ring->images) {
    image->resting = VK_IMAGE_LAYOUT_GENERAL;
    if (image->rest() != VK_SUCCESS) return {};
  }
  return from_image(ring);
}

/// The first of the three that is given.
Source choose_storage(const vk_storage_image* storage, const TextureData* texture, const GpuRenderTarget* target,
                      size_t color_index) {
  return as_storage(storage   ? storage->image
                    : texture ? image_of(texture)
                              : RenderTargetData_vk::color_of(target, color_index));
}

Source from_scene_image(const vk_raytracing_data* scene) {
  return scene ? from_image(scene->resources.storage_image) : Source{};
}

/// All buffers of the pushed geometries, if each has one.
int add_all(vk_descriptor_set* set, std::vector<Descriptor> vk_descriptor_set::*list, size_t binding, int stages) {
  if (!set || (set->*list).empty() || std::ranges::any_of(set->*list, [](const Descriptor& d) { return !d.buffer; }) ||
      !takes_binding(set, binding))
    return -1;
  return set->add(make_entry(kStorageBuffer, set->*list, binding, stages));
}

}  // namespace

int VulkanPLugin::descriptorset_create(RendererGpu* gpu) {
  vk_logical_device* device = device_of(gpu);
  if (!device) return 0;
  auto set = std::make_unique<vk_descriptor_set>(*device);
  const int id = set->id;
  descriptor_sets_.add(id, std::move(set));
  return id;
}

int VulkanPLugin::descriptorset_kill(int set) { return descriptor_sets_.erase(set); }

int VulkanPLugin::descriptorset_add_resource_gpu_buffer(int set, GpuBufferData* buffer, size_t binding, int stages) {
  const bool storage = buffer && buffer->type == GPU_BUFFER_SHADER_STORAGE;
  return add(descriptor_sets_.find(set), storage ? kStorageBuffer : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
             from_buffer(buffer), binding, stages);
}

int VulkanPLugin::descriptorset_update_resource_gpu_buffer(int set, size_t entry, GpuBufferData* buffer, size_t binding,
                                                           int stages) {
  return replace(descriptor_sets_.find(set), entry, kStorageBuffer, from_buffer(buffer), binding, stages) ||
         replace(descriptor_sets_.find(set), entry, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, from_buffer(buffer), binding,
                 stages);
}

int VulkanPLugin::descriptorset_add_resource_vertex_buffer(int set, GeometryCore* geometry, size_t binding,
                                                           int stages) {
  return add(descriptor_sets_.find(set), kStorageBuffer, from_stream(up_to_date(geometry), &vk_vertex_buffer::vertices),
             binding, stages);
}

int VulkanPLugin::descriptorset_add_resource_index_buffer(int set, GeometryCore* geometry, size_t binding, int stages) {
  return add(descriptor_sets_.find(set), kStorageBuffer, from_stream(up_to_date(geometry), &vk_vertex_buffer::indices),
             binding, stages);
}

void VulkanPLugin::descriptorset_push_geometry_core(int set, GeometryCore* geometry) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  if (!found || !geometry) return;
  const vk_vertex_buffer* part = up_to_date(geometry);
  if (part && &part->device != &found->device) part = nullptr;
  found->vertex_buffers.push_back(from_stream(part, &vk_vertex_buffer::vertices).descriptor);
  found->index_buffers.push_back(from_stream(part, &vk_vertex_buffer::indices).descriptor);
}

int VulkanPLugin::descriptorset_add_all_geometry_cores_vertices(int set, size_t binding, int stages) {
  return add_all(descriptor_sets_.find(set), &vk_descriptor_set::vertex_buffers, binding, stages);
}

int VulkanPLugin::descriptorset_add_all_geometry_cores_indices(int set, size_t binding, int stages) {
  return add_all(descriptor_sets_.find(set), &vk_descriptor_set::index_buffers, binding, stages);
}

int VulkanPLugin::descriptorset_add_resource_texture(int set, TextureData* texture, TextureSampler* sampler,
                                                     size_t binding, int stages) {
  return descriptorset_add_resource_texture_array(set, &texture, 1, sampler, binding, stages);
}

int VulkanPLugin::descriptorset_update_resource_texture(int set, size_t entry, TextureData* texture,
                                                        TextureSampler* sampler, size_t binding, int stages) {
  return replace(descriptor_sets_.find(set), entry, kSampledImage,
                 from_image(image_of(texture), samplers_.find(sampler)), binding, stages);
}

int VulkanPLugin::descriptorset_add_resource_texture_array(int set, TextureData** textures, size_t count,
                                                           TextureSampler* sampler, size_t binding, int stages) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  if (!textures || count == 0 || !takes_binding(found, binding)) return -1;
  std::vector<Descriptor> elements;
  for (const TextureData* texture : std::span(textures, count)) {
    const Source source = from_image(image_of(texture), samplers_.find(sampler));
    if (!fits(found, source)) return -1;
    elements.push_back(source.descriptor);
  }
  return found->add(make_entry(kSampledImage, std::move(elements), binding, stages));
}

int VulkanPLugin::descriptorset_add_empty_texture_array(int set, unsigned count, size_t binding, int stages) {
  constexpr unsigned kLongestArray = 1 << 20;  // Some drivers state no limit; this stops a script's -1.
  vk_descriptor_set* found = descriptor_sets_.find(set);
  if (!found || !takes_binding(found, binding)) return -1;
  if (count > kLongestArray) {
    found->device.log.tracef_error(
        "descriptorset (id => %d) - binding %zu: an array of %u textures is longer than any GPU takes.", found->id,
        binding, count);
    return -1;
  }
  return found->add(make_entry(kSampledImage, std::vector<Descriptor>(count), binding, stages));
}

int VulkanPLugin::descriptorset_update_texture_array(int set, size_t entry, size_t element, TextureData* texture,
                                                     TextureSampler* sampler) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  const Source source = from_image(image_of(texture), samplers_.find(sampler));
  return fits(found, source) && found->entry(entry) && found->entry(entry)->type == kSampledImage &&
         found->replace_element(entry, element, source.descriptor);
}

int VulkanPLugin::descriptorset_add_resource_rt_color(int set, GpuRenderTarget* target, size_t color_index,
                                                      TextureSampler* sampler, size_t binding, int stages) {
  const Source source = from_image(RenderTargetData_vk::color_of(target, color_index), samplers_.find(sampler));
  return add(descriptor_sets_.find(set), kSampledImage, source, binding, stages);
}

int VulkanPLugin::descriptorset_update_resource_rt_color(int set, size_t entry, GpuRenderTarget* target,
                                                         size_t color_index, TextureSampler* sampler, size_t binding,
                                                         int stages) {
  Source source = from_image(RenderTargetData_vk::color_of(target, color_index), samplers_.find(sampler));
  if (source.device && !source.descriptor.sampler) source.descriptor.sampler = source.device->default_sampler();
  return replace(descriptor_sets_.find(set), entry, kSampledImage, source, binding, stages);
}

int VulkanPLugin::descriptorset_add_resource_storage_image(int set, int storage_image, TextureData* texture,
                                                           GpuRenderTarget* target, size_t color_index, size_t binding,
                                                           int stages) {
  const Source source = choose_storage(storage_images_.find(storage_image), texture, target, color_index);
  return add(descriptor_sets_.find(set), kStorageImage, source, binding, stages);
}

int VulkanPLugin::descriptorset_update_storage_image(int set, size_t entry, int storage_image, TextureData* texture,
                                                     GpuRenderTarget* target, size_t color_index, size_t binding,
                                                     int stages) {
  const Source source = choose_storage(storage_images_.find(storage_image), texture, target, color_index);
  return replace(descriptor_sets_.find(set), entry, kStorageImage, source, binding, stages);
}

int VulkanPLugin::descriptorset_add_raytracing_storage_image(int set, size_t raytracing, size_t binding, int stages) {
  return add(descriptor_sets_.find(set), kStorageImage, from_scene_image(raytracing_get(raytracing)), binding, stages);
}

int VulkanPLugin::descriptorset_update_raytracing_storage_image(int set, size_t entry, size_t raytracing,
                                                                size_t binding, int stages) {
  return replace(descriptor_sets_.find(set), entry, kStorageImage, from_scene_image(raytracing_get(raytracing)),
                 binding, stages);
}

int VulkanPLugin::descriptorset_add_raytracing_acceleration_structure(int set, size_t raytracing, size_t binding,
                                                                      int stages) {
  const vk_raytracing_data* scene = raytracing_get(raytracing);
  const Source source = scene ? Source{&scene->device, {.top_level = scene->resources.top_level}} : Source{};
  return add(descriptor_sets_.find(set), VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR, source, binding, stages);
}

int VulkanPLugin::descriptorset_add_push_constant_range(int set, size_t size, size_t offset, int stages) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  return found && found->add_push_constant_range(size, offset, stages);
}

int VulkanPLugin::descriptorset_build(int set) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  return found && found->build();
}

int VulkanPLugin::descriptorset_update(int set) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  return found && found->update();
}

int VulkanPLugin::descriptorset_bind(int set) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  return found && found->device.active && found->bind(*found->device.active, VK_PIPELINE_BIND_POINT_GRAPHICS);
}

int VulkanPLugin::descriptorset_bind_raytracing(GpuCommandList* list, int set) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  vk_command_buffer* commands = found && found->device.abilities.ray_tracing ? recording(found->device, list) : nullptr;
  return commands && found->bind(*commands, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR);
}

void VulkanPLugin::descriptorset_push_constants(GpuCommandList* list, int set, const void* data, size_t size,
                                                size_t offset, int stages) {
  vk_descriptor_set* found = descriptor_sets_.find(set);
  vk_command_buffer* commands = found && data ? recording(found->device, list) : nullptr;
  if (commands) found->push_constants(*commands, {static_cast<const std::byte*>(data), size}, offset, stages);
}

}  // namespace tvc::vulkan
