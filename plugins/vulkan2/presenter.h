#pragma once

#include "plugins/vulkan2/swapchain.h"

namespace tvc::vulkan {

/// A window's swapchain and its ring of frames in flight.
///
/// A frame is acquired, recorded, submitted and presented. Callers skip and repeat steps (a script that fails
/// half-way, a host that draws nothing), so each step first makes up for what is missing before it.
class Presenter {
 public:
  /// `frame_count` 0 means one frame for each swapchain image. Logs and returns null on failure.
  static std::unique_ptr<Presenter> create(vk_logical_device& device, Surface surface, const RenderWindowData& window,
                                           VkSampleCountFlagBits samples, uint32_t frame_count);
  Presenter(vk_logical_device& device, Surface surface, const RenderWindowData& window, VkSampleCountFlagBits samples)
      : device_(device), surface_(std::move(surface)), window_(window), samples_(samples) {}

  vk_swapchain& swapchain() const { return *swapchain_; }
  uint32_t frame_count() const { return count_of(frames_); }
  uint32_t frame_index() const { return frame_index_; }
  /// Ignores an index past the end.
  void set_frame_index(uint32_t index);
  /// The image that was acquired last, unless flip() has moved on from it.
  uint32_t image_index() const { return image_index_; }
  void flip() { image_index_ = (image_index_ + 1) % count_of(swapchain_->images()); }
  /// How often the swapchain was rebuilt.
  int reset_counter() const { return reset_counter_; }
  /// Whether it was rebuilt since the last call. True at the first.
  bool take_resized() { return std::exchange(reported_resets_, reset_counter_) < reset_counter_; }

  /// Waits for the frame's last turn and gets an image, rebuilding an out-of-date swapchain.
  bool acquire();
  /// Begins and ends of the command buffer nest; only the outermost do anything.
  bool begin_recording(bool command_buffer, bool render_pass, bool dynamic_rendering);
  bool end_recording(bool command_buffer, bool pass);
  /// The frame's command buffer while a pass is open in it, else null.
  vk_command_buffer* open_pass() const;
  /// Submits a command list, inside a frame as a part of it.
  VkResult execute(vk_command_buffer& list);
  /// Closes what is open, clears an image that nothing has drawn, and submits.
  bool submit();
  /// Then moves to the next frame, or rebuilds the swapchain if the surface has changed.
  bool present();
  /// Finishes a frame in progress first. False, keeping the old swapchain, for a minimised window.
  bool rebuild();

  /// Lets go of what finished frames hold. The device is idle.
  void release_finished_frames();
  /// The last finished frame as packed RGBA bytes, top row first, valid until the next call. Null if there is none.
  const std::byte* read_last_frame();

 private:
  struct vk_frame {
    std::unique_ptr<vk_command_buffer> commands;
    /// What the presenter itself adds after the callers' commands.
    std::unique_ptr<vk_command_buffer> closing;
    Owned<VkSemaphore> image_available;
  };

  /// The frame in progress.
  struct Turn {
    vk_frame* frame;
    uint32_t image_index;
    bool awaited = false;  ///< A submission has waited for the image.
    bool drawn = false;    ///< A command list has drawn it.
    bool submitted = false;
    int begin_depth = 0;
  };

  bool create_frames(uint32_t count);
  bool replace_swapchain();
  VkResult acquire_image(vk_frame& frame);
  const vk_swapchain::Image& image() const { return swapchain_->images()[turn_->image_index]; }
  VkSemaphore image_wait() const { return turn_->awaited ? VK_NULL_HANDLE : turn_->frame->image_available.get(); }
  bool record_closing(bool drawn, bool copy);
  DeviceImage* await_undrawn_image();

  vk_logical_device& device_;
  Surface surface_;
  RenderWindowData window_;
  VkSampleCountFlagBits samples_;
  std::shared_ptr<vk_swapchain> swapchain_;
  bool stale_ = false;
  int reset_counter_ = 0;
  int reported_resets_ = -1;

  // Read-back. A presented image cannot be read, so frames are copied before they go.
  bool copies_wanted_ = false;
  uint32_t frames_since_rebuild_ = 0;
  std::shared_ptr<DeviceImage> last_frame_;  ///< Null if the last frame was not copied.
  std::shared_ptr<vk_buffer_memory> pixels_;

  std::vector<vk_frame> frames_;
  uint32_t frame_index_ = 0;
  uint32_t image_index_ = 0;
  std::optional<Turn> turn_;
};

}  // namespace tvc::vulkan
