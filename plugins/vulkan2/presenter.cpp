#include "plugins/vulkan2/presenter.h"

namespace tvc::vulkan {

std::unique_ptr<Presenter> Presenter::create(vk_logical_device& device, Surface surface, const RenderWindowData& window,
                                             VkSampleCountFlagBits samples, uint32_t frame_count) {
  auto made = std::make_unique<Presenter>(device, surface, window, samples);
  made->swapchain_ = vk_swapchain::create(device, surface, window, samples, nullptr);
  if (!made->swapchain_) return nullptr;
  return made->create_frames(frame_count != 0 ? frame_count : count_of(made->swapchain_->images())) ? std::move(made)
                                                                                                    : nullptr;
}

bool Presenter::create_frames(uint32_t count) {
  std::vector<vk_frame> frames(count);
  for (uint32_t i = 0; i < count; ++i) {
    vk_frame& frame = frames[i];
    VkResult result = VK_SUCCESS;
    frame.commands = vk_command_buffer::create(device_, VK_COMMAND_BUFFER_LEVEL_PRIMARY, result);
    if (frame.commands) frame.closing = vk_command_buffer::create(device_, VK_COMMAND_BUFFER_LEVEL_PRIMARY, result);
    if (frame.closing) result = create_semaphore(device_, frame.image_available);
    if (result != VK_SUCCESS) {
      device_.log.tracef_error("unable to create a %s for frame %u (err: %s).",
                               frame.closing ? "semaphore" : "command buffer", i, vk_err_to_str(result));
      return false;
    }
  }
  frames_ = std::move(frames);
  return true;
}

void Presenter::set_frame_index(uint32_t index) {
  if (index < frames_.size()) frame_index_ = index;
}

bool Presenter::rebuild() {
  const int before = reset_counter_;
  if (turn_) present();
  return reset_counter_ != before || replace_swapchain();
}

bool Presenter::replace_swapchain() {
  device_.wait_idle();
  auto next = vk_swapchain::create(device_, surface_, window_, samples_, swapchain_.get());
  // New frames too: one whose submit failed has left its semaphore signalled.
  if (!next || !create_frames(frame_count())) return false;
  swapchain_ = std::move(next);
  stale_ = false;
  ++reset_counter_;
  frame_index_ = image_index_ = frames_since_rebuild_ = 0;
  last_frame_.reset();
  return true;
}

VkResult Presenter::acquire_image(vk_frame& frame) {
  // Either buffer may have carried the frame's fence.
  for (vk_command_buffer* commands : {frame.commands.get(), frame.closing.get()}) {
    if (const VkResult result = commands->reset(); result != VK_SUCCESS) return result;
  }
  return device_.vk.vkAcquireNextImageKHR(device_.handle(), swapchain_->handle(), UINT64_MAX,
                                          frame.image_available.get(), VK_NULL_HANDLE, &image_index_);
}

bool Presenter::acquire() {
  if (turn_ && !turn_->submitted) return true;
  if (turn_) present();
  VkResult result =
      stale_ || swapchain_->is_retired() ? VK_ERROR_OUT_OF_DATE_KHR : acquire_image(frames_[frame_index_]);
  if (result == VK_ERROR_OUT_OF_DATE_KHR && replace_swapchain()) result = acquire_image(frames_[frame_index_]);
  if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR) return false;
  stale_ = result == VK_SUBOPTIMAL_KHR;
  turn_ = Turn{&frames_[frame_index_], image_index_};
  return true;
}

bool Presenter::begin_recording(bool command_buffer, bool render_pass, bool dynamic_rendering) {
  if (!turn_ || turn_->submitted) return false;
  if (dynamic_rendering && !device_.abilities.dynamic_rendering) {
    device_.complain_once("dynamic rendering is not supported by this GPU.");
    return false;
  }
  vk_command_buffer& commands = *turn_->frame->commands;
  if (command_buffer) {
    if (turn_->begin_depth == 0 && commands.begin() != VK_SUCCESS) return false;
    // A nested begin only counts, but for the pass that nobody has begun yet: a host that opens the frame's commands
    // around a scene's script leaves the pass, and with it the clear values, to the script.
    const bool nested = ++turn_->begin_depth > 1;
    if (nested && (commands.in_pass() || commands.takes_secondaries() || (!render_pass && !dynamic_rendering)))
      return true;
    device_.active = &commands;
  }
  if (!render_pass && !dynamic_rendering) return true;
  const auto start = dynamic_rendering ? vk_swapchain::Start::kDynamicRendering : vk_swapchain::Start::kClear;
  if (!swapchain_->begin_pass(commands, turn_->image_index, start)) return false;
  device_.active = &commands;
  return true;
}

bool Presenter::end_recording(bool command_buffer, bool pass) {
  if (!turn_ || turn_->begin_depth == 0) return false;
  vk_command_buffer& commands = *turn_->frame->commands;
  if (command_buffer) return --turn_->begin_depth > 0 || commands.end() == VK_SUCCESS;
  return !pass || commands.end_pass();
}

vk_command_buffer* Presenter::open_pass() const {
  return turn_ && turn_->frame->commands->in_pass() ? turn_->frame->commands.get() : nullptr;
}

VkResult Presenter::execute(vk_command_buffer& list) {
  const bool in_frame = turn_ && !turn_->submitted;
  // An image that is not ours just now belongs to the window system, or to a swapchain that is gone.
  if (list.window_image && !(in_frame && list.window_image == image().color.get())) return VK_ERROR_OUT_OF_DATE_KHR;
  const VkResult result = list.submit({.wait = in_frame ? image_wait() : VK_NULL_HANDLE});
  if (result == VK_SUCCESS && in_frame) {
    turn_->awaited = true;
    turn_->drawn |= list.window_image != nullptr;
  }
  return result;
}

bool Presenter::record_closing(bool drawn, bool copy) {
  vk_command_buffer& closing = *turn_->frame->closing;
  if (closing.begin() != VK_SUCCESS) return false;
  if (!drawn) {
    swapchain_->begin_pass(closing, turn_->image_index, vk_swapchain::Start::kClear);
    closing.end_pass();
  }
  Failure failure;
  if (copy && !last_frame_)
    last_frame_ = DeviceImage::create(device_, {swapchain_->format(), swapchain_->extent()}, failure);
  if (copy && last_frame_) {
    last_frame_->resting = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    last_frame_->record_copy_from(closing.handle(), *image().color);
    closing.keep(last_frame_);
  }
  return closing.end() == VK_SUCCESS;
}

bool Presenter::submit() {
  if (!turn_ || turn_->submitted) return false;
  vk_command_buffer& commands = *turn_->frame->commands;
  vk_command_buffer& closing = *turn_->frame->closing;
  if (device_.active) device_.active->end();  // Perhaps a render target that was left bound.
  commands.end();
  turn_->begin_depth = 0;

  // Copying costs a benchmark time, so it stops once every image has held a frame, until somebody reads one.
  const bool warming_up = frames_since_rebuild_ < 2 * swapchain_->images().size();
  const bool copy = swapchain_->is_readable() && (copies_wanted_ || warming_up);
  if (warming_up) ++frames_since_rebuild_;
  if (!copy) last_frame_.reset();

  const bool drawn = turn_->drawn || commands.window_image;
  const bool closes = copy || !drawn || !commands.is_executable();
  image().color->layout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  vk_command_buffer& first = commands.is_executable() ? commands : closing;
  turn_->submitted = (!closes || record_closing(drawn, copy)) &&
                     first.submit({image_wait(), image().render_complete.get(),
                                   closes && &first != &closing ? &closing : nullptr}) == VK_SUCCESS;
  if (turn_->submitted) return true;
  // Only a new swapchain gives the image back.
  turn_.reset();
  last_frame_.reset();
  stale_ = true;
  return false;
}

bool Presenter::present() {
  if (!turn_ || (!turn_->submitted && !submit())) return false;
  const VkSemaphore rendered = image().render_complete.get();
  const VkSwapchainKHR swapchain = swapchain_->handle();
  const VkPresentInfoKHR info{
      VK_STRUCTURE_TYPE_PRESENT_INFO_KHR, nullptr, 1, &rendered, 1, &swapchain, &turn_->image_index};
  const VkResult result = device_.vk.vkQueuePresentKHR(device_.present_queue, &info);
  turn_.reset();
  if (result == VK_ERROR_OUT_OF_DATE_KHR || result == VK_SUBOPTIMAL_KHR) {
    stale_ = true;
  } else if (result != VK_SUCCESS) {
    return false;
  }
  if (stale_) return replace_swapchain();
  frame_index_ = (frame_index_ + 1) % frame_count();
  return true;
}

void Presenter::release_finished_frames() {
  for (vk_frame& frame : frames_) {
    if (turn_ && turn_->frame == &frame && !turn_->submitted) continue;
    frame.commands->reset();
    frame.closing->reset();
  }
}

/// Gets hold of an image that still shows one of the last few frames, and waits until it may be read.
DeviceImage* Presenter::await_undrawn_image() {
  if (!turn_ && !acquire()) return nullptr;
  if (const VkSemaphore available = turn_->submitted ? VK_NULL_HANDLE : image_wait()) {
    constexpr VkPipelineStageFlags kStages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    const VkSubmitInfo info{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, 1, &available, &kStages};
    if (device_.vk.vkQueueSubmit(device_.graphics_queue, 1, &info, VK_NULL_HANDLE) != VK_SUCCESS) return nullptr;
    turn_->awaited = true;
  }
  return image().color->layout != VK_IMAGE_LAYOUT_UNDEFINED ? image().color.get() : nullptr;
}

const std::byte* Presenter::read_last_frame() {
  copies_wanted_ = true;
  if (!swapchain_->is_readable() || frames_since_rebuild_ == 0) return nullptr;
  DeviceImage* source = last_frame_ ? last_frame_.get() : await_undrawn_image();
  return source && source->read_rgba8(pixels_) ? pixels_->mapped : nullptr;
}

}  // namespace tvc::vulkan
