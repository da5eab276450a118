#include "plugins/vulkan2/descriptor_set.h"

#include <spirv/unified1/spirv.hpp>

#include <map>
#include <tuple>
#include <utility>

#include <spirv/unified1/spirv.hpp>

#include "core/runtime/text.h"
#include "plugins/vulkan2/command_buffer.h"
#include "plugins/vulkan2/descriptor_limits.h"

namespace tvc::vulkan {
namespace {

constexpr uint32_t kDescriptorsPerType = 256;
constexpr size_t kPushConstantUnit = 4;

/// The part of a descriptor that can change without an update.
struct Target {
  explicit Target(const Descriptor& descriptor) {
    if (descriptor.image) {
      object = descriptor.image->current();
      layout = descriptor.image->current()->resting;
    } else if (descriptor.top_level) {
      object = descriptor.top_level->current;
    }
  }
  bool operator==(const Target&) const = default;

  std::shared_ptr<const void> object;
  VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
};

const vk_sampler& sampler_for(const vk_logical_device& device, const Descriptor& descriptor) {
  const vk_sampler& wanted = descriptor.sampler ? *descriptor.sampler : *device.default_sampler();
  const VkFormat format = descriptor.image->current()->spec().format;
  const bool possible =
      !wanted.filters || device.gpu.format_supports(format, VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT);
  return possible ? wanted : device.nearest_sampler();
}

/// False, with nothing written, if an element that was never filled cannot be shown the placeholder.
bool write_descriptor(vk_logical_device& device, VkDescriptorSet set, const DescriptorEntry& entry, uint32_t element,
                      const Placeholder& placeholder) {
  const Descriptor& descriptor = entry.elements[element];
  VkWriteDescriptorSet write{
      VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET, nullptr, set, entry.binding, element, 1, entry.type};
  VkDescriptorBufferInfo buffer{};
  VkDescriptorImageInfo image{};
  VkAccelerationStructureKHR structure = VK_NULL_HANDLE;
  const VkWriteDescriptorSetAccelerationStructureKHR structures{
      VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET_ACCELERATION_STRUCTURE_KHR, nullptr, 1, &structure};
  if (descriptor.buffer) {
    const VkPhysicalDeviceLimits& limits = device.gpu.properties.limits;
    const uint32_t longest =
        entry.type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER ? limits.maxUniformBufferRange : limits.maxStorageBufferRange;
    buffer = {descriptor.buffer->buffer.get(), 0, std::min<VkDeviceSize>(descriptor.buffer->size, longest)};
    write.pBufferInfo = &buffer;
  } else if (descriptor.image) {
    image = {sampler_for(device, descriptor).handle.get(), descriptor.image->current()->view(),
             descriptor.image->current()->resting};
    write.pImageInfo = &image;
  } else if (descriptor.top_level && descriptor.top_level->current) {
    structure = descriptor.top_level->current->handle.get();
    write.pNext = &structures;
  } else if (entry.type == VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER) {
    // An element of an array that was declared empty: drivers read whatever an unwritten descriptor holds.
    const DeviceImage* shown = device.placeholder_image(placeholder);
    if (!shown) return false;
    // Integer formats cannot be filtered.
    image = {device.nearest_sampler().handle.get(), shown->view(), shown->resting};
    write.pImageInfo = &image;
  } else {
    return true;
  }
  device.vk.vkUpdateDescriptorSets(device.handle(), 1, &write, 0, nullptr);
  return true;
}

bool has_duplicate_binding(std::span<const VkDescriptorSetLayoutBinding> bindings) {
  std::set<uint32_t> seen;
  return std::ranges::any_of(bindings, [&](const auto& binding) { return !seen.insert(binding.binding).second; });
}

bool same_binding(const VkDescriptorSetLayoutBinding& a, const VkDescriptorSetLayoutBinding& b) {
  return a.binding == b.binding && a.descriptorType == b.descriptorType && a.descriptorCount == b.descriptorCount &&
         a.stageFlags == b.stageFlags;
}

bool same_range(const VkPushConstantRange& a, const VkPushConstantRange& b) {
  return a.stageFlags == b.stageFlags && a.offset == b.offset && a.size == b.size;
}

}  // namespace

bool is_stage_mask(VkShaderStageFlags stages) {
  constexpr VkShaderStageFlags kStages = VK_SHADER_STAGE_ALL_GRAPHICS | VK_SHADER_STAGE_COMPUTE_BIT |
                                         VK_SHADER_STAGE_TASK_BIT_EXT | VK_SHADER_STAGE_MESH_BIT_EXT |
                                         VK_SHADER_STAGE_RAYGEN_BIT_KHR | VK_SHADER_STAGE_ANY_HIT_BIT_KHR |
                                         VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR | VK_SHADER_STAGE_MISS_BIT_KHR |
                                         VK_SHADER_STAGE_INTERSECTION_BIT_KHR | VK_SHADER_STAGE_CALLABLE_BIT_KHR;
  return stages == VK_SHADER_STAGE_ALL || (stages & ~kStages) == 0;
}

bool SetLayout::is_served_by(const SetLayout* bound) const {
  if (bound == this || bindings.empty()) return true;
  return bound && std::ranges::equal(bindings, bound->bindings, same_binding) &&
         std::ranges::equal(ranges, bound->ranges, same_range);
}

VkResult DescriptorPools::allocate(const SetLayout& layout, Set& out) {
  for (const auto& pool : pools_) {
    const VkResult result = allocate_from(pool.get(), layout, out);
    if (result != VK_ERROR_OUT_OF_POOL_MEMORY && result != VK_ERROR_FRAGMENTED_POOL) return result;
  }
  const VkResult result = add_pool(layout);
  return result == VK_SUCCESS ? allocate_from(pools_.back().get(), layout, out) : result;
}

VkResult DescriptorPools::allocate_from(VkDescriptorPool pool, const SetLayout& layout, Set& out) const {
  const VkDescriptorSetLayout set_layout = layout.set_layout.get();
  const VkDescriptorSetAllocateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO, nullptr, pool, 1, &set_layout};
  VkDescriptorSet set = VK_NULL_HANDLE;
  const VkResult result = device_.vk.vkAllocateDescriptorSets(device_.handle(), &info, &set);
  if (result == VK_SUCCESS) out = Set(set, {&device_, pool});
  return result;
}

/// The new pool has room for `layout`, however large, and for the usual number of each type beside it.
VkResult DescriptorPools::add_pool(const SetLayout& layout) {
  std::map<VkDescriptorType, uint32_t> needed{{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 0},
                                              {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 0},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 0},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 0}};
  if (device_.abilities.ray_tracing) needed[VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR] = 0;
  for (const auto& binding : layout.bindings) needed[binding.descriptorType] += binding.descriptorCount;
  std::vector<VkDescriptorPoolSize> sizes;
  for (const auto& [type, count] : needed) sizes.push_back({type, count + kDescriptorsPerType});
  const VkDescriptorPoolCreateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                        .flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT,
                                        .maxSets = kDescriptorsPerType * count_of(sizes),
                                        .poolSizeCount = count_of(sizes),
                                        .pPoolSizes = sizes.data()};
  Owned<VkDescriptorPool> pool;
  const VkResult result =
      device_.create(device_.vk.vkCreateDescriptorPool, device_.vk.vkDestroyDescriptorPool, info, pool);
  if (result == VK_SUCCESS) pools_.push_back(std::move(pool));
  return result;
}

/// A written Vulkan set, and everything that it refers to.
struct vk_descriptor_set::Version {
  bool is_current() const {
    auto target = targets.begin();
    for (const DescriptorEntry& entry : *entries) {
      for (const Descriptor& descriptor : entry.elements) {
        if (Target(descriptor) != *target++) return false;
      }
    }
    return true;
  }

  std::shared_ptr<const SetLayout> layout;
  std::shared_ptr<const Entries> entries;
  std::vector<Target> targets;  ///< One for each element of each entry.
  DescriptorPools::Set set;
};

int vk_descriptor_set::add(DescriptorEntry entry) {
  if (layout_ || !accepts_stages(entry)) return -1;
  entries_.push_back(std::move(entry));
  return static_cast<int>(entries_.size()) - 1;
}

bool vk_descriptor_set::accepts_stages(const DescriptorEntry& entry) const {
  if (is_stage_mask(entry.stages)) return true;
  device.log.tracef_error("descriptorset (id => %d) - binding %u: invalid shader stages 0x%X.", id, entry.binding,
                          entry.stages);
  return false;
}

bool vk_descriptor_set::add_push_constant_range(size_t size, size_t offset, VkShaderStageFlags stages) {
  const size_t limit = device.gpu.properties.limits.maxPushConstantsSize;
  if (size == 0 || (size | offset) % kPushConstantUnit != 0 || size > limit || offset > limit - size || stages == 0 ||
      !is_stage_mask(stages)) {
    device.log.tracef_error(
        "descriptorset (id => %d) - invalid push constant range (offset: %zu, size: %zu, stages: 0x%X, limit: %zu "
        "bytes).",
        id, offset, size, stages, limit);
    return false;
  }
  // Vulkan lets a stage have one range only.
  for (const VkPushConstantRange& range : ranges_) {
    if (range.stageFlags & stages) {
      device.log.tracef_error(
          "descriptorset (id => %d) - invalid push constant range (offset: %zu, size: %zu, stages: 0x%X): stages 0x%X "
          "already have the range of %u bytes at offset %u.",
          id, offset, size, stages, range.stageFlags & stages, range.size, range.offset);
      return false;
    }
  }
  ranges_.push_back({stages, static_cast<uint32_t>(offset), static_cast<uint32_t>(size)});
  return true;
}

bool vk_descriptor_set::replace(size_t index, const DescriptorEntry& entry) {
  if (index >= entries_.size() || entries_[index].type != entry.type) return false;
  DescriptorEntry& old = entries_[index];
  const auto takes_entry = [&](const VkDescriptorSetLayoutBinding& binding) {
    return binding.binding == entry.binding && binding.descriptorType == entry.type &&
           binding.descriptorCount >= old.elements.size();
  };
  if (layout_ && std::ranges::none_of(layout_->bindings, takes_entry)) return false;
  if (entry.stages != 0 && !accepts_stages(entry)) return false;
  if (old.elements.empty()) return replace_element(index, 0, {});  // Refused, with the array's length.
  old.binding = entry.binding;
  if (entry.stages != 0) old.stages = entry.stages;
  Descriptor descriptor = entry.elements[0];
  if (!descriptor.sampler) descriptor.sampler = old.elements[0].sampler;
  return replace_element(index, 0, std::move(descriptor));
}

bool vk_descriptor_set::replace_element(size_t index, size_t element, Descriptor descriptor) {
  if (index >= entries_.size()) return false;
  if (const size_t length = entries_[index].elements.size(); element >= length) {
    // A script's -1 reads as the largest size_t.
    device.log.tracef_error("descriptorset (id => %d) - binding %u: element %td is not one of the array's %zu.", id,
                            entries_[index].binding, static_cast<ptrdiff_t>(element), length);
    return false;
  }
  entries_[index].elements[element] = std::move(descriptor);
  needs_update_ = true;
  return true;
}

std::string vk_descriptor_set::show_placeholders_to(const char* stage, std::span<const spirv::Resource> resources) {
  using spirv::Numbers;
  const auto has_unfilled = [](const DescriptorEntry& entry, uint32_t binding) {
    return entry.binding == binding && entry.type == VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER &&
           std::ranges::any_of(entry.elements, [](const Descriptor& element) { return !element.image; });
  };
  for (const spirv::Resource& resource : resources) {
    if (!resource.image) continue;
    const auto unfilled = [&](const DescriptorEntry& entry) { return has_unfilled(entry, resource.binding); };
    if (std::ranges::none_of(entries_, unfilled) && (!committed_ || std::ranges::none_of(*committed_, unfilled)))
      continue;
    const spirv::ImageUse& use = *resource.image;
    if (use.dim != spv::Dim2D || use.multisampled) {
      return utils::format(
          "the %s shader samples binding %u as %s images, and the descriptor set's array there has elements that "
          "were never filled",
          stage, resource.binding, use.multisampled ? "multisampled" : spirv::describe_dim(use.dim));
    }
    const Placeholder wanted{.format = use.numbers == Numbers::kSigned     ? VK_FORMAT_R8G8B8A8_SINT
                                       : use.numbers == Numbers::kUnsigned ? VK_FORMAT_R8G8B8A8_UINT
                                                                           : VK_FORMAT_R8G8B8A8_UNORM,
                             .array = use.arrayed};
    Placeholder& shown = placeholders_[resource.binding];
    if (shown == wanted) continue;
    shown = wanted;
    versions_.clear();  // The next bind writes the placeholder anew; command buffers keep the versions they hold.
  }
  return {};
}

bool vk_descriptor_set::build() {
  if (layout_) return true;
  const DeviceCommands& vk = device.vk;
  auto layout = std::make_shared<SetLayout>();
  layout->ranges = ranges_;
  for (const DescriptorEntry& entry : entries_) {
    layout->bindings.push_back({entry.binding, entry.type, count_of(entry.elements), entry.stages});
  }
  // In a fixed order, so that layouts that Vulkan takes for the same compare equal.
  std::ranges::sort(layout->bindings, {}, &VkDescriptorSetLayoutBinding::binding);
  std::ranges::sort(layout->ranges, {}, [](const VkPushConstantRange& range) {
    return std::tuple(range.offset, range.size, range.stageFlags);
  });
  if (const std::string why = beyond_limits(device.gpu.properties.limits, layout->bindings); !why.empty()) {
    device.log.tracef_error("descriptorset (id => %d) - %s. Descriptor set build failed.", id, why.c_str());
    return false;
  }
  const VkDescriptorSetLayoutCreateInfo set_info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                                 .bindingCount = count_of(layout->bindings),
                                                 .pBindings = layout->bindings.data()};
  VkResult result = has_duplicate_binding(layout->bindings)
                        ? VK_ERROR_INITIALIZATION_FAILED
                        : device.create(vk.vkCreateDescriptorSetLayout, vk.vkDestroyDescriptorSetLayout, set_info,
                                        layout->set_layout);
  if (result != VK_SUCCESS) {
    device.log.tracef_error("descriptorset - unable to create a descriptor set layout - err: %s.",
                            vk_err_to_str(result));
    return false;
  }
  const VkDescriptorSetLayout set_layout = layout->set_layout.get();
  const VkPipelineLayoutCreateInfo pipeline_info{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                                 .setLayoutCount = 1,
                                                 .pSetLayouts = &set_layout,
                                                 .pushConstantRangeCount = count_of(layout->ranges),
                                                 .pPushConstantRanges = layout->ranges.data()};
  result = device.create(vk.vkCreatePipelineLayout, vk.vkDestroyPipelineLayout, pipeline_info, layout->pipeline_layout);
  if (result != VK_SUCCESS) {
    device.log.tracef_error("descriptorset (id => %d) - unable to create a pipeline layout - err: %s.", id,
                            vk_err_to_str(result));
    return false;
  }
  layout_ = std::move(layout);
  device.log.tracef_debug("descriptorset (id => %d) successfully built", id);
  return true;
}

bool vk_descriptor_set::update() {
  if (!needs_update_) return true;
  if (!layout_) return false;
  committed_ = std::make_shared<const Entries>(entries_);
  versions_.clear();
  needs_update_ = !current_version();
  return !needs_update_;
}

std::shared_ptr<const vk_descriptor_set::Version> vk_descriptor_set::current_version() {
  for (const auto& version : versions_) {
    if (version->is_current()) return version;
  }
  auto version = std::make_shared<Version>(layout_, committed_);
  if (const VkResult result = device.descriptor_pools().allocate(*layout_, version->set); result != VK_SUCCESS) {
    device.log.tracef_error("descriptorset (id => %d) - unable to allocate memory - err: %s.", id,
                            vk_err_to_str(result));
    return nullptr;
  }
  // A round of the longest ring comes back to its first version; anything older shows images that are gone.
  size_t round = 1;
  for (const DescriptorEntry& entry : *committed_) {
    for (uint32_t element = 0; element < entry.elements.size(); ++element) {
      const Descriptor& descriptor = entry.elements[element];
      const auto placeholder = placeholders_.find(entry.binding);
      if (!write_descriptor(device, version->set.get(), entry, element,
                            placeholder != placeholders_.end() ? placeholder->second : Placeholder{}))
        return nullptr;
      version->targets.emplace_back(descriptor);
      if (descriptor.image) round = std::max(round, descriptor.image->images.size());
    }
  }
  if (versions_.size() >= round) versions_.erase(versions_.begin());
  return versions_.emplace_back(std::move(version));
}

bool vk_descriptor_set::bind(vk_command_buffer& commands, VkPipelineBindPoint bind_point) {
  if (!layout_ || (!committed_ && !update())) return false;
  for (const DescriptorEntry& entry : *committed_) {
    for (const Descriptor& descriptor : entry.elements) {
      if (descriptor.image && descriptor.image->current()->rest() != VK_SUCCESS) return false;
      if (descriptor.top_level && !descriptor.top_level->current) return false;
    }
  }
  auto version = current_version();
  if (!version) return false;
  const VkDescriptorSet set = version->set.get();
  device.vk.vkCmdBindDescriptorSets(commands.handle(), bind_point, layout_->pipeline_layout.get(), 0, 1, &set, 0,
                                    nullptr);
  if (bind_point == VK_PIPELINE_BIND_POINT_GRAPHICS) {
    commands.bound.descriptors = layout_.get();
    commands.bound.entries = version->entries.get();
    commands.bound.set = set;
    commands.bound.set_layout = layout_->pipeline_layout.get();
  } else {
    commands.bound.ray_descriptors = layout_.get();
  }
  commands.keep(std::move(version));
  return true;
}

void vk_descriptor_set::push_constants(vk_command_buffer& commands, std::span<const std::byte> bytes, size_t offset,
                                       VkShaderStageFlags stages) {
  // Once for each set: a script may repeat the mistake in every frame.
  const auto refuse = [&](const char* why) {
    if (!std::exchange(refused_push_, true))
      device.log.tracef_error("descriptorset (id => %d) - push constants %s are not pushed.", id, why);
  };
  if (!layout_) return refuse("of a set that is not built");
  const auto outside = [&] { refuse("that no range of the set holds for the stages given"); };
  if (bytes.empty() || (bytes.size() | offset) % kPushConstantUnit != 0) return outside();
  // Vulkan wants exactly the stages of the ranges that the bytes touch, each of which must hold them all.
  VkShaderStageFlags touched = 0;
  for (const VkPushConstantRange& range : layout_->ranges) {
    const size_t end = range.offset + range.size;
    if (offset >= end || (offset < range.offset && bytes.size() <= range.offset - offset)) continue;
    if (offset < range.offset || bytes.size() > end - offset) return outside();
    touched |= range.stageFlags;
  }
  if ((touched & stages) == 0) return outside();
  commands.fill_push_constants(*layout_);
  device.vk.vkCmdPushConstants(commands.handle(), layout_->pipeline_layout.get(), touched,
                               static_cast<uint32_t>(offset), count_of(bytes), bytes.data());
  commands.note_push(bytes, offset);
  commands.keep(layout_);
}

}  // namespace tvc::vulkan
