#pragma once

// What the plug-in keeps behind the renderer interface's pointers and ids.

#include <map>

#include "core/render/command_list.h"
#include "core/render/gpu_buffer_data.h"
#include "core/render/pipeline_state.h"
#include "core/render/render_target.h"
#include "core/render/texture_sampler.h"
#include "plugins/vulkan2/choices.h"
#include "plugins/vulkan2/pipeline.h"
#include "plugins/vulkan2/presenter.h"

namespace tvc::vulkan {

/// The renderer data of a RendererGpu.
struct Gpu : BackendData {
  std::unique_ptr<vk_physical_device> physical;
  std::unique_ptr<vk_logical_device> device;  ///< Null while the GPU is not initialised.
  bool cleaned_up = false;                    ///< Its feature and limit lists then read as empty.
};

/// Null for a GPU that is null or stands for no Vulkan device.
inline Gpu* record_of(const RendererGpu* gpu) { return gpu ? dynamic_cast<Gpu*>(gpu->getrdata()) : nullptr; }

/// The renderer data of a RenderWindow.
struct RenderWindowVK : BackendData {
  Surface surface;
};

// Objects that the plug-in owns. `handle` is what callers get a pointer to.

struct CommandList {
  vk_logical_device& device;
  GpuCommandList handle{};
  std::shared_ptr<vk_command_buffer> commands{};  ///< Null after a clean-up.
  unsigned swapchain_image = 0;
};

struct Sampler {
  vk_logical_device& device;
  TextureSampler handle{};
  std::shared_ptr<const vk_sampler> sampler{};
};

struct RayPipeline {
  std::shared_ptr<const SetLayout> layout;
  Owned<VkPipeline> handle;
  /// The stage of each shader group, in the pipeline's order.
  std::vector<VkShaderStageFlagBits> groups;
};

/// Holds at most one of the two pipelines.
struct vk_pipeline {
  vk_logical_device& device;
  GpuPipelineStateData handle{};
  std::shared_ptr<GraphicsPipeline> graphics{};
  std::shared_ptr<const RayPipeline> rays{};
  bool refused = false;  ///< Whether the last graphics build was refused.
};

struct vk_storage_image {
  vk_logical_device& device;
  std::shared_ptr<ImageRing> image;
};

/// Owns the records of one kind, by id. Ids only grow, so their order is that of creation.
template <typename Record>
class Registry {
 public:
  Record* add(int id, std::unique_ptr<Record> record) { return (records_[id] = std::move(record)).get(); }
  bool erase(int id) { return records_.erase(id) != 0; }
  void erase_all(const vk_logical_device* device) {
    std::erase_if(records_, [&](const auto& entry) { return &entry.second->device == device; });
  }

  Record* find(int id) const {
    const auto found = records_.find(id);
    return found != records_.end() ? found->second.get() : nullptr;
  }
  template <typename Public>
  Record* find(const Public* handle) const {
    return handle ? find(handle->getid()) : nullptr;
  }
  std::vector<Record*> of(const vk_logical_device* device) const {
    std::vector<Record*> found;
    for (const auto& [id, record] : records_) {
      if (&record->device == device) found.push_back(record.get());
    }
    return found;
  }
  Record* at(const vk_logical_device* device, size_t index) const {
    const auto all = of(device);
    return index < all.size() ? all[index] : nullptr;
  }

 private:
  std::map<int, std::unique_ptr<Record>> records_;
};

auto* handle_of(auto* record) { return record ? &record->handle : nullptr; }

// The Vulkan sides of the core library's resources.

struct vk_gpu_buffer final : Attachment {
  vk_gpu_buffer(vk_logical_device& device, GpuBufferData& owner) : Attachment(device), owner(owner) {}
  ~vk_gpu_buffer() override;
  void detach() override;

  GpuBufferData& owner;
  std::shared_ptr<vk_buffer_memory> buffer;
};

struct vk_gpu_program final : Attachment {
  vk_gpu_program(vk_logical_device& device, GpuProgramData& owner) : Attachment(device), owner(owner) {}
  void detach() override;

  GpuProgramData& owner;
  std::vector<ShaderStage> stages;
};

struct vk_texture final : Attachment {
  vk_texture(vk_logical_device& device, TextureData& owner, std::shared_ptr<ImageRing> image)
      : Attachment(device), owner(owner), image(std::move(image)) {}
  void detach() override;

  TextureData& owner;
  std::shared_ptr<ImageRing> image;           ///< Its own, or a render target's.
  std::shared_ptr<vk_buffer_memory> staging;  ///< Made by the first update or read-back.
  std::unique_ptr<vk_descriptor_set> ui_set;  ///< Made when the UI first shows the texture.
};

/// Hands the part to its texture, which is loaded from then on.
void attach(std::unique_ptr<vk_texture> part);

/// The vertices or the indices of a geometry.
struct GeometryStream {
  std::shared_ptr<vk_buffer_memory> buffer;  ///< What is drawn from; null until allocated.
  bool filled = false;
  /// Where the CPU writes: what a dynamic geometry is drawn from, and any other is copied from.
  BufferPool host;
};

struct vk_vertex_buffer final : Attachment {
  vk_vertex_buffer(vk_logical_device& device, GeometryCore& owner) : Attachment(device), owner(owner) {}
  void detach() override;

  GeometryCore& owner;
  GeometryStream vertices;
  GeometryStream indices;
};

struct RenderTargetData_vk final : Attachment {
  struct Frame {
    Owned<VkFramebuffer> framebuffer;
    std::unique_ptr<vk_command_buffer> commands;
  };

  RenderTargetData_vk(vk_logical_device& device, GpuRenderTarget& owner) : Attachment(device), owner(owner) {}
  void detach() override { owner.vk.reset(); }

  /// Null for a target that is null or has no Vulkan side.
  static RenderTargetData_vk* of(const GpuRenderTarget* target) {
    return target ? dynamic_cast<RenderTargetData_vk*>(target->vk.get()) : nullptr;
  }
  /// Likewise, and for an index past the end.
  static std::shared_ptr<ImageRing> color_of(const GpuRenderTarget* target, size_t index) {
    const RenderTargetData_vk* data = of(target);
    return data && index < data->colors.size() ? data->colors[index] : nullptr;
  }

  GpuRenderTarget& owner;
  Pass pass;
  Owned<VkRenderPass> render_pass;
  std::vector<std::shared_ptr<ImageRing>> colors;  ///< Each has an image for every frame.
  std::shared_ptr<ImageRing> depth;                ///< One image, shared by the frames.
  std::shared_ptr<vk_buffer_memory> pixels;        ///< Made by the first read-back.
  std::vector<Frame> frames;
};

/// A scene to trace rays in.
struct vk_raytracing_data {
  struct Geometry {
    std::shared_ptr<const vk_buffer_memory> vertices;
    std::shared_ptr<const vk_buffer_memory> indices;
    uint32_t vertex_count;
    uint32_t triangle_count;
    VkIndexType index_type;
  };

  struct Instance {
    VkAccelerationStructureInstanceKHR record;
    size_t bottom_level;
  };

  /// All that `vk_raytracing_cleanup_resources` releases.
  struct Resources {
    std::vector<Geometry> geometries;
    std::vector<std::shared_ptr<const AccelerationStructure>> bottom_levels;
    std::shared_ptr<TopLevel> top_level = std::make_shared<TopLevel>();
    size_t built_instances = 0;
    std::shared_ptr<vk_buffer_memory> instance_buffer;
    std::shared_ptr<vk_buffer_memory> scratch;
    std::shared_ptr<vk_buffer_memory> binding_table;
    BindingTableLayout regions{};  ///< With device addresses.
    std::shared_ptr<ImageRing> storage_image;
  };

  vk_logical_device& device;
  std::vector<Instance> instances{};
  uint32_t recursion_depth = 1;
  Resources resources{};
};

/// Resolves PIXEL_FORMAT_SWAPCHAIN too, which is VK_FORMAT_UNDEFINED on a device without a window.
VkFormat attachment_format(const vk_logical_device& device, PIXEL_FORMAT format);

/// A cleared image in the general layout. Logs and returns null on failure.
std::shared_ptr<DeviceImage> create_storage_image(vk_logical_device& device, VkExtent2D extent, PIXEL_FORMAT format);

}  // namespace tvc::vulkan
