#include "plugins/vulkan2/command_buffer.h"

#include <algorithm>

#include "core/render/render_target.h"
#include "plugins/vulkan2/image.h"
#include "plugins/vulkan2/pipeline.h"

namespace tvc::vulkan {

std::unique_ptr<vk_command_buffer> vk_command_buffer::create(vk_logical_device& device, VkCommandBufferLevel level,
                                                             VkResult& result) {
  auto made = std::make_unique<vk_command_buffer>(device, level);
  const VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO, nullptr, device.command_pool(),
                                         level, 1};
  result = device.vk.vkAllocateCommandBuffers(device.handle(), &info, &made->handle_);
  if (result != VK_SUCCESS) return nullptr;
  result = device.create(device.vk.vkCreateFence, device.vk.vkDestroyFence,
                         VkFenceCreateInfo{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO}, made->fence_);
  return result == VK_SUCCESS ? std::move(made) : nullptr;
}

vk_command_buffer::~vk_command_buffer() {
  wait();
  if (device_.active == this) device_.active = nullptr;
  if (handle_) device_.vk.vkFreeCommandBuffers(device_.handle(), device_.command_pool(), 1, &handle_);
}

VkResult vk_command_buffer::wait() {
  if (!pending_) return VK_SUCCESS;
  const VkFence fence = fence_.get();
  const VkResult result = device_.vk.vkWaitForFences(device_.handle(), 1, &fence, VK_TRUE, UINT64_MAX);
  if (result != VK_SUCCESS) return result;
  pending_ = false;
  return device_.vk.vkResetFences(device_.handle(), 1, &fence);
}

VkResult vk_command_buffer::reset() {
  if (state_ == State::kInitial) return VK_SUCCESS;
  // A secondary buffer runs under the fences of whichever primaries name it.
  VkResult result = is_primary() ? wait() : device_.wait_idle();
  if (result == VK_SUCCESS) result = device_.vk.vkResetCommandBuffer(handle_, 0);
  if (result != VK_SUCCESS) return result;
  if (device_.active == this) device_.active = nullptr;
  state_ = State::kInitial;
  pass_.reset();
  rendered_image_ = window_image = nullptr;
  attachments.clear();
  polygon_mode_.reset();
  bound = {};
  pushed_for_ = nullptr;
  push_constants_.clear();
  kept_.clear();
  return VK_SUCCESS;
}

VkResult vk_command_buffer::begin(const Pass* inherited) {
  if (is_recording()) return VK_NOT_READY;
  if (const VkResult result = reset(); result != VK_SUCCESS) return result;
  VkCommandBufferInheritanceInfo inheritance{VK_STRUCTURE_TYPE_COMMAND_BUFFER_INHERITANCE_INFO};
  VkCommandBufferBeginInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  if (!is_primary()) {
    info.flags = VK_COMMAND_BUFFER_USAGE_SIMULTANEOUS_USE_BIT |
                 (inherited ? VK_COMMAND_BUFFER_USAGE_RENDER_PASS_CONTINUE_BIT : 0);
    info.pInheritanceInfo = &inheritance;
    if (inherited) inheritance.renderPass = inherited->handle;
  }
  const VkResult result = device_.vk.vkBeginCommandBuffer(handle_, &info);
  if (result == VK_SUCCESS) state_ = State::kRecording;
  return result;
}

VkResult vk_command_buffer::end() {
  if (!is_recording()) return VK_NOT_READY;
  end_pass();
  if (device_.active == this) device_.active = nullptr;
  const VkResult result = device_.vk.vkEndCommandBuffer(handle_);
  state_ = State::kExecutable;
  if (result != VK_SUCCESS) reset();
  return result;
}

VkResult vk_command_buffer::submit(const Submission& submission) {
  if (!is_executable() || !is_primary()) return VK_NOT_READY;
  if (const VkResult result = wait(); result != VK_SUCCESS) return result;
  constexpr VkPipelineStageFlags kWaitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  const VkCommandBuffer buffers[] = {handle_,
                                     submission.followed_by ? submission.followed_by->handle_ : VK_NULL_HANDLE};
  const VkSubmitInfo info{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
                          .waitSemaphoreCount = submission.wait ? 1u : 0u,
                          .pWaitSemaphores = &submission.wait,
                          .pWaitDstStageMask = &kWaitStage,
                          .commandBufferCount = submission.followed_by ? 2u : 1u,
                          .pCommandBuffers = buffers,
                          .signalSemaphoreCount = submission.signal ? 1u : 0u,
                          .pSignalSemaphores = &submission.signal};
  const VkResult result = device_.vk.vkQueueSubmit(device_.graphics_queue, 1, &info, fence_.get());
  pending_ = result == VK_SUCCESS;
  return result;
}

VkResult vk_command_buffer::submit_and_wait() {
  const VkResult result = submit({});
  return result == VK_SUCCESS ? wait() : result;
}

bool vk_command_buffer::begin_pass(const Pass& pass, VkFramebuffer framebuffer, bool takes_secondaries) {
  if (!is_recording() || !is_primary() || pass_) return false;
  const uint32_t colors = pass.format.color_count + (pass.format.samples != VK_SAMPLE_COUNT_1_BIT ? 1 : 0);
  VkClearValue clear[kMaxColorTargets + 1];
  std::fill_n(clear, colors, VkClearValue{.color = device_.clear.color});
  clear[colors] = {.depthStencil = device_.clear.depth_stencil};
  const VkRenderPassBeginInfo info{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
                                   .renderPass = pass.handle,
                                   .framebuffer = framebuffer,
                                   .renderArea = {{}, pass.extent},
                                   .clearValueCount = colors + 1,
                                   .pClearValues = clear};
  device_.vk.vkCmdBeginRenderPass(
      handle_, &info, takes_secondaries ? VK_SUBPASS_CONTENTS_SECONDARY_COMMAND_BUFFERS : VK_SUBPASS_CONTENTS_INLINE);
  enter(pass, takes_secondaries);
  return true;
}

bool vk_command_buffer::begin_rendering(const Pass& pass, const DeviceImage& image) {
  if (!is_recording() || pass_) return false;
  image.barrier(handle_, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
  const VkRenderingAttachmentInfo color{.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
                                        .imageView = image.view(),
                                        .imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                                        .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
                                        .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
                                        .clearValue = {.color = device_.clear.color}};
  const VkRenderingInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
                             .renderArea = {{}, pass.extent},
                             .layerCount = 1,
                             .colorAttachmentCount = 1,
                             .pColorAttachments = &color};
  device_.vk.vkCmdBeginRendering(handle_, &info);
  rendered_image_ = &image;
  enter(pass, false);
  return true;
}

void vk_command_buffer::enter(const Pass& pass, bool takes_secondaries) {
  pass_ = pass;
  takes_secondaries_ = takes_secondaries;
  if (takes_secondaries) return;
  const int width = static_cast<int>(pass.extent.width), height = static_cast<int>(pass.extent.height);
  set_viewport(0, 0, width, height);
  set_scissor(0, 0, width, height);
  if (bound.pipeline) apply_pipeline();
}

bool vk_command_buffer::end_pass() {
  if (!pass_) return false;
  if (const DeviceImage* image = std::exchange(rendered_image_, nullptr)) {
    device_.vk.vkCmdEndRendering(handle_);
    image->barrier(handle_, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  } else {
    device_.vk.vkCmdEndRenderPass(handle_);
  }
  pass_.reset();
  attachments.clear();
  polygon_mode_.reset();
  return true;
}

bool vk_command_buffer::bind(std::shared_ptr<GraphicsPipeline> pipeline, const char* why_none) {
  bound.no_pipeline = pipeline ? nullptr : why_none;
  if (!pipeline) {
    bound.pipeline.reset();
    return false;
  }
  keep(pipeline);
  bound.pipeline = std::move(pipeline);
  return !in_pass() || apply_pipeline();
}

bool vk_command_buffer::apply_pipeline() {
  const VkPipeline pipeline = bound.pipeline->for_pass(*pass_);
  if (!pipeline) {
    bound.pipeline.reset();
    bound.no_pipeline = "draw skipped: the pipeline that was bound last could not be made for this render pass.";
    return false;
  }
  const GraphicsPipeline::Description& description = bound.pipeline->description();
  device_.vk.vkCmdBindPipeline(handle_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
  if (description.dynamic_polygon_mode) {
    device_.vk.vkCmdSetPolygonModeEXT(handle_, polygon_mode_.value_or(description.polygon_mode));
  }
  return true;
}

void vk_command_buffer::set_polygon_mode(VkPolygonMode mode) {
  polygon_mode_ = mode;
  if (in_pass() && bound.pipeline) apply_pipeline();
}

void vk_command_buffer::set_viewport(int x, int y, int width, int height) {
  if (width <= 0 || height == 0) return;  // A negative height flips the picture.
  viewport_ = {
      static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
  device_.vk.vkCmdSetViewport(handle_, 0, 1, &viewport_);
}

void vk_command_buffer::set_scissor(int x, int y, int width, int height) {
  const auto length = [](int64_t start, int size) {
    const int64_t first = std::max<int64_t>(start, 0);
    return static_cast<uint32_t>(std::clamp<int64_t>(start + size, first, INT32_MAX) - first);
  };
  scissor_ = {{std::max(x, 0), std::max(y, 0)}, {length(x, width), length(y, height)}};
  device_.vk.vkCmdSetScissor(handle_, 0, 1, &scissor_);
}

bool vk_command_buffer::can_draw() {
  const char* missing = nullptr;
  if (!in_pass()) {
    missing = "draw skipped: no render pass is open.";
  } else if (!bound.pipeline) {
    missing = bound.no_pipeline ? bound.no_pipeline : "draw skipped: no pipeline is bound.";
  } else if (bound.pipeline->description().reads_descriptors() &&
             !bound.pipeline->description().layout->is_served_by(bound.descriptors)) {
    missing = bound.descriptors ? "draw skipped: the bound descriptor set differs from the pipeline's in its bindings, "
                                  "their stages or its push constant ranges."
                                : "draw skipped: the pipeline's descriptor set is not bound.";
  } else if (bound.vertices == VK_NULL_HANDLE && bound.pipeline->description().vertex_stride != 0) {
    missing = "draw skipped: the pipeline has a vertex binding, but no vertex buffer is bound.";
  } else if (samples_attachment()) {
    missing =
        "draw skipped: the shaders sample, through the bound descriptor set, the render target that they draw into.";
  }
  if (missing) {
    device_.complain_once(missing);
    return false;
  }
  fill_push_constants(*bound.pipeline->description().layout);
  return true;
}

bool vk_command_buffer::samples_attachment() const {
  if (attachments.empty() || !bound.entries) return false;
  const std::vector<ShaderStage>& stages = bound.pipeline->description().stages;
  for (const DescriptorEntry& entry : *bound.entries) {
    const auto shows_attachment = [&](const Descriptor& descriptor) {
      return descriptor.image && std::ranges::find(attachments, descriptor.image.get()) != attachments.end();
    };
    if (std::ranges::none_of(entry.elements, shows_attachment)) continue;
    for (const ShaderStage& stage : stages) {
      if (std::ranges::find(stage.uses.resources, entry.binding, &spirv::Resource::binding) !=
          stage.uses.resources.end())
        return true;
    }
  }
  return false;
}

void vk_command_buffer::fill_push_constants(const SetLayout& layout) {
  if (&layout == pushed_for_ || layout.ranges.empty()) return;
  const auto same = [](const VkPushConstantRange& a, const VkPushConstantRange& b) {
    return a.stageFlags == b.stageFlags && a.offset == b.offset && a.size == b.size;
  };
  if (!pushed_for_ || !std::ranges::equal(layout.ranges, pushed_for_->ranges, same)) {
    uint32_t end = 0;
    for (const VkPushConstantRange& range : layout.ranges) end = std::max(end, range.offset + range.size);
    push_constants_.assign(end, std::byte{0});
    push_all(layout, push_constants_.data());
  }
  pushed_for_ = &layout;
}

void vk_command_buffer::push_all(const SetLayout& layout, const std::byte* bytes) {
  // Vulkan wants each byte pushed for all the stages of the ranges that hold it, and for no others: ranges of
  // different stages may overlap, so the bytes go in the pieces that the ranges' ends cut them into.
  std::vector<uint32_t> ends;
  for (const VkPushConstantRange& range : layout.ranges)
    ends.insert(ends.end(), {range.offset, range.offset + range.size});
  std::ranges::sort(ends);
  for (size_t i = 1; i < ends.size(); ++i) {
    VkShaderStageFlags stages = 0;
    for (const VkPushConstantRange& range : layout.ranges) {
      if (range.offset <= ends[i - 1] && ends[i] <= range.offset + range.size) stages |= range.stageFlags;
    }
    if (stages != 0 && ends[i] > ends[i - 1]) {
      device_.vk.vkCmdPushConstants(handle_, layout.pipeline_layout.get(), stages, ends[i - 1], ends[i] - ends[i - 1],
                                    bytes + ends[i - 1]);
    }
  }
}

void vk_command_buffer::note_push(std::span<const std::byte> bytes, size_t offset) {
  if (offset + bytes.size() <= push_constants_.size()) std::ranges::copy(bytes, push_constants_.begin() + offset);
}

void vk_command_buffer::take_scene_state(SceneState& state) const {
  state.bound = bound;
  state.viewport = viewport_;
  state.scissor = scissor_;
  state.pushed_for = pushed_for_;
  state.push_constants.assign(push_constants_.begin(), push_constants_.end());
}

void vk_command_buffer::restore(const SceneState& state) {
  bound = state.bound;
  if (in_pass() && bound.pipeline) apply_pipeline();
  constexpr VkDeviceSize kStart = 0;
  if (bound.vertices != VK_NULL_HANDLE) device_.vk.vkCmdBindVertexBuffers(handle_, 0, 1, &bound.vertices, &kStart);
  if (bound.indices != VK_NULL_HANDLE) device_.vk.vkCmdBindIndexBuffer(handle_, bound.indices, 0, bound.index_type);
  if (bound.set != VK_NULL_HANDLE) {
    device_.vk.vkCmdBindDescriptorSets(handle_, VK_PIPELINE_BIND_POINT_GRAPHICS, bound.set_layout, 0, 1, &bound.set, 0,
                                       nullptr);
  }
  pushed_for_ = state.pushed_for;
  push_constants_ = state.push_constants;
  if (pushed_for_) push_all(*pushed_for_, push_constants_.data());
  viewport_ = state.viewport;
  scissor_ = state.scissor;
  if (viewport_.width > 0) device_.vk.vkCmdSetViewport(handle_, 0, 1, &viewport_);
  device_.vk.vkCmdSetScissor(handle_, 0, 1, &scissor_);
}

}  // namespace tvc::vulkan
