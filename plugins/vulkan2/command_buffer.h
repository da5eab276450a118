#pragma once

#include <optional>

#include "plugins/vulkan2/render_pass.h"

namespace tvc::vulkan {

class DeviceImage;
class GraphicsPipeline;
struct DescriptorEntry;
struct ImageRing;
struct SetLayout;

/// A command buffer, its fence, and enough of its state to turn away what Vulkan would not survive: scripts
/// reach these operations in any order.
class vk_command_buffer {
 public:
  /// What is bound, as far as a draw or a ray dispatch depends on it.
  struct Bindings {
    std::shared_ptr<GraphicsPipeline> pipeline;
    /// Why the last pipeline bound has nothing to show, or none for this pass: the warning of the draws that follow.
    const char* no_pipeline = nullptr;
    const SetLayout* descriptors = nullptr;
    /// What the bound descriptor set shows, kept alive by the recording. Null with no set.
    const std::vector<DescriptorEntry>* entries = nullptr;
    /// The vertex buffer at binding 0, and the index buffer with its type, as the scene's draws bound them.
    VkBuffer vertices = VK_NULL_HANDLE;
    VkBuffer indices = VK_NULL_HANDLE;
    VkIndexType index_type = VK_INDEX_TYPE_UINT16;
    size_t index_count = 0;  ///< What the bound index buffer holds.
    bool ray_pipeline = false;
    const SetLayout* ray_descriptors = nullptr;
    /// The graphics descriptor set's handle, and the pipeline layout that it was bound with.
    VkDescriptorSet set = VK_NULL_HANDLE;
    VkPipelineLayout set_layout = VK_NULL_HANDLE;
  };

  /// What a scene has set for its next draws in the open pass. A drawing of the engine's own among them, such as the
  /// UI, takes it first and puts it back when it is done.
  struct SceneState {
    Bindings bound;
    VkViewport viewport{};
    VkRect2D scissor{};
    const SetLayout* pushed_for = nullptr;
    std::vector<std::byte> push_constants;
  };

  struct Submission {
    VkSemaphore wait = VK_NULL_HANDLE;  ///< Holds back the colour output.
    VkSemaphore signal = VK_NULL_HANDLE;
    const vk_command_buffer* followed_by = nullptr;  ///< Runs under this buffer's fence.
  };

  static std::unique_ptr<vk_command_buffer> create(vk_logical_device& device, VkCommandBufferLevel level,
                                                   VkResult& result);
  vk_command_buffer(vk_logical_device& device, VkCommandBufferLevel level) : device_(device), level_(level) {}
  vk_command_buffer(const vk_command_buffer&) = delete;
  ~vk_command_buffer();

  VkCommandBuffer handle() const { return handle_; }
  bool is_primary() const { return level_ == VK_COMMAND_BUFFER_LEVEL_PRIMARY; }
  bool is_recording() const { return state_ == State::kRecording; }
  bool is_executable() const { return state_ == State::kExecutable; }
  /// Whether a pass is open that takes commands from this buffer, or one that takes secondary buffers.
  bool in_pass() const { return pass_ && !takes_secondaries_; }
  bool takes_secondaries() const { return pass_ && takes_secondaries_; }

  /// Waits for the last submission and drops what was recorded.
  VkResult reset();
  /// Resets first. A secondary buffer continues the pass `inherited`. VK_NOT_READY if already recording.
  VkResult begin(const Pass* inherited = nullptr);
  /// Ends an open pass too. VK_NOT_READY if not recording.
  VkResult end();
  /// VK_NOT_READY unless this is a primary buffer that was recorded to its end.
  VkResult submit(const Submission& submission);
  VkResult submit_and_wait();
  VkResult wait();

  /// Keeps an object alive until the recording is dropped.
  void keep(std::shared_ptr<const void> object) { kept_.push_back(std::move(object)); }

  // A pass starts with the viewport and the scissor covering it. False if not recording or a pass is open.
  bool begin_pass(const Pass& pass, VkFramebuffer framebuffer, bool takes_secondaries = false);
  /// Dynamic rendering into a swapchain image, which the end of the pass makes ready to present.
  bool begin_rendering(const Pass& pass, const DeviceImage& image);
  bool end_pass();
  /// The open one, or null.
  const Pass* pass() const { return pass_ ? &*pass_ : nullptr; }

  /// Outside a pass, it takes effect with the next one. A null pipeline, of a state without one, leaves none bound,
  /// and draws are skipped with the warning `why_none` (a static text).
  bool bind(std::shared_ptr<GraphicsPipeline> pipeline, const char* why_none = nullptr);
  /// Overrides the pipelines' own until the pass ends.
  void set_polygon_mode(VkPolygonMode mode);
  /// Empty viewports are ignored, and scissors are cut at the origin.
  void set_viewport(int x, int y, int width, int height);
  void set_scissor(int x, int y, int width, int height);
  /// Whether all that the bound pipeline needs is there, and sets the push constants that were never pushed. Logs
  /// what is not there.
  bool can_draw();
  /// Has every byte of the push constant ranges of `layout` set, as Vulkan wants before a push or a draw with it:
  /// those that no push since the recording began has set, with a layout of the same ranges, become zeros.
  void fill_push_constants(const SetLayout& layout);
  /// Records the bytes that a push constant call sent, for restore().
  void note_push(std::span<const std::byte> bytes, size_t offset);

  /// Into `state`, whose room a caller in every frame reuses.
  void take_scene_state(SceneState& state) const;
  /// Binds again what `state` had bound, inside the pass that was open when it was taken.
  void restore(const SceneState& state);

  Bindings bound;
  /// The swapchain image that the recording draws into.
  const DeviceImage* window_image = nullptr;
  /// The images of the render target that the open pass draws into, which no draw of the pass may sample.
  std::vector<const ImageRing*> attachments;

 private:
  enum class State { kInitial, kRecording, kExecutable };

  void enter(const Pass& pass, bool takes_secondaries);
  bool apply_pipeline();
  /// Whether a draw with the bound pipeline would sample one of the pass's own attachments.
  bool samples_attachment() const;

  vk_logical_device& device_;
  const VkCommandBufferLevel level_;
  VkCommandBuffer handle_ = VK_NULL_HANDLE;
  Owned<VkFence> fence_;
  State state_ = State::kInitial;
  bool pending_ = false;
  std::optional<Pass> pass_;
  bool takes_secondaries_ = false;
  const DeviceImage* rendered_image_ = nullptr;
  std::optional<VkPolygonMode> polygon_mode_;
  // The layout, kept by the recording, whose ranges every byte of the push constants has been set for since it
  // began; null before the first push or draw that needs them.
  const SetLayout* pushed_for_ = nullptr;
  /// Pushes `bytes`, which cover the ranges of `layout`, in the pieces that Vulkan takes.
  void push_all(const SetLayout& layout, const std::byte* bytes);

  /// The push constants' bytes as the last pushes left them, over the ranges of pushed_for_.
  std::vector<std::byte> push_constants_;
  VkViewport viewport_{};
  VkRect2D scissor_{};
  std::vector<std::shared_ptr<const void>> kept_;
};

}  // namespace tvc::vulkan
