#pragma once

// Lifetimes on a device. Whatever the GPU may still read (buffers, images, samplers, pipelines, descriptor sets)
// is held by shared pointers, and a command buffer holds one to everything that it has recorded until it is
// recorded again. Killing an object is therefore safe at any time, and never waits.

#include <array>
#include <functional>
#include <map>
#include <set>

#include "core/render/memory_budget.h"
#include "core/render/renderer_types.h"
#include "plugins/vulkan2/physical_device.h"
#include "plugins/vulkan2/spirv_features.h"

namespace tvc::vulkan {

class Attachment;
class DescriptorPools;
class DeviceImage;
class ImGuiBackend;
class Presenter;
class vk_command_buffer;
struct vk_sampler;

/// What the next pass clears its attachments to.
/// What an element of a texture array that was never filled shows: the format and view that the shaders that read
/// it sample.
struct Placeholder {
  auto operator<=>(const Placeholder&) const = default;

  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
  bool array = false;  ///< Viewed as an array of one layer.
};

struct ClearValues {
  VkClearColorValue color{{0.0f, 0.0f, 0.0f, 1.0f}};
  VkClearDepthStencilValue depth_stencil{1.0f, 0};
};

/// The optional things that are enabled on a device.
struct DeviceAbilities {
  bool buffer_addresses = false;
  bool dynamic_polygon_mode = false;
  bool dynamic_rendering = false;
  bool mesh_shaders = false;
  bool ray_tracing = false;
  bool spirv_1_4 = false;  ///< SPIR-V 1.4 on a Vulkan 1.1 device.
  ShaderSupport shaders;
};

struct QueueFamilies {
  uint32_t graphics = 0;
  uint32_t present = 0;
};

/// Creates a device with every core feature and each optional extension that the GPU has, plus those of
/// `extra_extensions` that it has.
VkResult create_device(const vk_physical_device& gpu, QueueFamilies families,
                       std::span<const std::string> extra_extensions, const Report& report, VkDevice& device,
                       DeviceAbilities& abilities);

/// Makes all that was written before visible to all that follows, the host included.
void full_barrier(const DeviceCommands& vk, VkCommandBuffer commands);

/// An initialised GPU.
class vk_logical_device {
 public:
  /// Takes over `handle`. `log` and `clear` are borrowed.
  vk_logical_device(const vk_physical_device& gpu, VkDevice handle, QueueFamilies families, DeviceAbilities abilities,
                    Plugin& log, const ClearValues& clear);
  /// Waits for the GPU and takes every Attachment off its resource.
  ~vk_logical_device();

  /// Makes the pools and what else every user of the device needs. Logs a failure.
  bool initialize();

  VkDevice handle() const { return handle_.get(); }
  VkCommandPool command_pool() const { return command_pool_.get(); }
  DescriptorPools& descriptor_pools() { return *descriptor_pools_; }
  /// Linear and clamped, for render targets and for images that come without a sampler.
  const std::shared_ptr<const vk_sampler>& default_sampler() const { return default_sampler_; }
  /// Takes the place of any sampler for formats that the GPU cannot filter, as is common for depth.
  const vk_sampler& nearest_sampler() const { return *nearest_sampler_; }
  /// One transparent black pixel of a format, viewed as a 2D image or as an array of one, for what shaders may
  /// sample before a script fills it; made at the first call for each. Null, logged, if it cannot be made.
  const DeviceImage* placeholder_image(const Placeholder& kind);

  template <typename Create, typename Info, typename T>
  VkResult create(Create create_command, decltype(Destroy<VkDevice, T>::command) destroy_command, const Info& info,
                  Owned<T>& out) const {
    return create_owned(handle(), create_command, destroy_command, info, out);
  }

  /// Has `record` fill a command buffer, runs it after everything submitted so far and waits for it.
  VkResult run_once(const std::function<void(VkCommandBuffer)>& record);
  VkResult wait_idle() const { return vk.vkDeviceWaitIdle(handle()); }

  /// The live Attachment at this address, or null.
  Attachment* find_attachment(const void* address) const;

  /// Logs a mistake that a caller may repeat in every frame, the first time only. `text` is a literal.
  void complain_once(const char* text);

  const vk_physical_device& gpu;
  const DeviceCommands vk;
  const QueueFamilies families;
  const DeviceAbilities abilities;
  Plugin& log;
  const ClearValues& clear;
  VkQueue graphics_queue = VK_NULL_HANDLE;
  VkQueue present_queue = VK_NULL_HANDLE;

  /// Where draws and binds record: the frame's buffer or a bound render target's. Null or recording.
  vk_command_buffer* active = nullptr;
  /// The id of the list that is open, or was made current.
  int current_command_list = 0;
  /// The last one set: x, y, width, height.
  std::array<int, 4> viewport{};
  /// What GPU buffers may take of the heap that holds their memory.
  MemoryBudget buffer_budget;
  /// Null without a window.
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<ImGuiBackend> imgui;

 private:
  friend class Attachment;

  Handle<VkDevice, DestroyRoot<VkDevice>> handle_;
  Owned<VkCommandPool> command_pool_;
  std::unique_ptr<DescriptorPools> descriptor_pools_;
  std::shared_ptr<const vk_sampler> default_sampler_;
  std::shared_ptr<const vk_sampler> nearest_sampler_;
  std::map<Placeholder, std::shared_ptr<DeviceImage>> placeholder_images_;
  std::unique_ptr<vk_command_buffer> one_shot_;
  std::set<Attachment*, std::less<>> attachments_;
  std::set<std::string_view> complaints_;
};

/// The Vulkan side of a texture, buffer, program, geometry or render target. The resource owns it, but may
/// outlive the device and the plug-in's code, so a device that goes calls `detach` on each.
class Attachment : public BackendData {
 public:
  explicit Attachment(vk_logical_device& device) : device(device) { device.attachments_.insert(this); }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  ~Attachment() override { device.attachments_.erase(this); }

  /// Returns the resource to its unloaded state, which destroys this object.
  virtual void detach() = 0;

  vk_logical_device& device;
};

/// The Vulkan side of a resource; null if the resource is null, unloaded or another renderer's.
template <typename Part, typename Resource>
Part* part_of(const Resource* resource) {
  return resource ? dynamic_cast<Part*>(resource->backend.get()) : nullptr;
}

}  // namespace tvc::vulkan
