#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/id.h"
#include "plugins/vulkan2/image.h"

namespace tvc::vulkan {

/// An acceleration structure and the buffer that holds it.
struct AccelerationStructure {
  std::shared_ptr<vk_buffer_memory> storage;
  Owned<VkAccelerationStructureKHR> handle;
  VkDeviceAddress address = 0;
  /// Of a top level: the structures that its instances name.
  std::vector<std::shared_ptr<const AccelerationStructure>> bottom_levels;
};

/// A ray-tracing object's top level. Descriptors share it, and so follow when it is rebuilt.
struct TopLevel {
  std::shared_ptr<AccelerationStructure> current;
};

/// What one array element of a binding refers to: one of the first three, or nothing yet.
struct Descriptor {
  std::shared_ptr<const vk_buffer_memory> buffer;
  std::shared_ptr<const ImageRing> image;
  std::shared_ptr<const TopLevel> top_level;
  std::shared_ptr<const vk_sampler> sampler;  ///< Null for the device's default.
};

/// One binding of a set.
struct DescriptorEntry {
  uint32_t binding;
  VkDescriptorType type;
  VkShaderStageFlags stages;
  std::vector<Descriptor> elements;
};

/// Whether shaders of some stage can use a resource or a range with these stages: VK_SHADER_STAGE_ALL, or bits of
/// stages only (none at all included).
bool is_stage_mask(VkShaderStageFlags stages);

/// What building a set fixes, and pipelines are made for.
struct SetLayout {
  /// Whether pipelines made for this layout whose shaders read its descriptors can draw with a set of the layout
  /// `bound`, null for none. Vulkan wants the same bindings, each with the same type, length and stages, and the
  /// same push constant ranges; a layout without bindings takes any set, or none.
  bool is_served_by(const SetLayout* bound) const;

  std::vector<VkDescriptorSetLayoutBinding> bindings;  ///< By binding.
  std::vector<VkPushConstantRange> ranges;             ///< By offset, then size, then stages.
  Owned<VkDescriptorSetLayout> set_layout;
  Owned<VkPipelineLayout> pipeline_layout;
};

/// A device's descriptor pools. There is a further one whenever all are exhausted.
class DescriptorPools {
 public:
  struct Free {
    const vk_logical_device* device = nullptr;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    void operator()(VkDescriptorSet set) const { device->vk.vkFreeDescriptorSets(device->handle(), pool, 1, &set); }
  };
  using Set = Handle<VkDescriptorSet, Free>;

  explicit DescriptorPools(vk_logical_device& device) : device_(device) {}

  VkResult allocate(const SetLayout& layout, Set& out);

 private:
  VkResult allocate_from(VkDescriptorPool pool, const SetLayout& layout, Set& out) const;
  VkResult add_pool(const SetLayout& layout);

  vk_logical_device& device_;
  std::vector<Owned<VkDescriptorPool>> pools_;
};

/// A set of resources for shaders: filled, built once, then updated and bound any number of times.
///
/// A Vulkan set may not change while a command buffer holds it, so this object stands for a series of immutable
/// ones. An update starts a new one, as does a render target that moves on to another of its images; those of a
/// target's ring are kept and used again.
class vk_descriptor_set {
 public:
  explicit vk_descriptor_set(vk_logical_device& device) : device(device) {}

  /// The new entry's index; -1 once the set is built, or, logged, for stages that are none.
  int add(DescriptorEntry entry);
  /// Logs a refusal: a range that Vulkan would not take, or one for a stage that already has a range.
  bool add_push_constant_range(size_t size, size_t offset, VkShaderStageFlags stages);
  /// Null for an index past the end.
  const DescriptorEntry* entry(size_t index) const { return index < entries_.size() ? &entries_[index] : nullptr; }
  /// Replaces an entry of the same type, and keeps its other elements; stages 0 keep the entry's. False if the built
  /// layout has no such binding, or, logged, for stages that are none.
  bool replace(size_t index, const DescriptorEntry& entry);
  /// False for an index past the end, or, logged, for an element past the end of the entry's array.
  bool replace_element(size_t index, size_t element, Descriptor descriptor);
  /// Has the elements that were never filled, of the arrays that a stage's `resources` sample, show a placeholder
  /// of the format and view that the stage reads; float 2D images until a pipeline tells. Why no placeholder can
  /// serve the stage, or an empty text.
  std::string show_placeholders_to(const char* stage, std::span<const spirv::Resource> resources);

  /// Logs a failure.
  bool build();
  /// Null until built.
  const std::shared_ptr<const SetLayout>& layout() const { return layout_; }
  /// Has later binds show the entries as they are now.
  bool update();
  bool bind(vk_command_buffer& commands, VkPipelineBindPoint bind_point);
  /// Records nothing, with a warning the set's first time, for a set not yet built or bytes that lie outside the
  /// ranges of the stages given.
  void push_constants(vk_command_buffer& commands, std::span<const std::byte> bytes, size_t offset,
                      VkShaderStageFlags stages);

  vk_logical_device& device;
  const int id = utils::gen_id();
  /// The buffers of the geometries that were pushed, for the entries that take them all.
  std::vector<Descriptor> vertex_buffers, index_buffers;

 private:
  using Entries = std::vector<DescriptorEntry>;
  struct Version;

  std::shared_ptr<const Version> current_version();
  /// Logs a refusal.
  bool accepts_stages(const DescriptorEntry& entry) const;

  Entries entries_;
  std::vector<VkPushConstantRange> ranges_;
  std::map<uint32_t, Placeholder> placeholders_;  // by binding
  bool refused_push_ = false;                     // A refused push has been logged.
  bool needs_update_ = true;
  std::shared_ptr<const SetLayout> layout_;
  std::shared_ptr<const Entries> committed_;
  std::vector<std::shared_ptr<const Version>> versions_;
};

}  // namespace tvc::vulkan
