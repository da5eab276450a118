#pragma once

#include "plugins/vulkan2/command_buffer.h"
#include "plugins/vulkan2/pipeline.h"

struct ImDrawCmd;
struct ImDrawData;

namespace tvc::vulkan {

/// Draws Dear ImGui's output in a window's frames. A texture id is the address of a texture's back-end data; any
/// other id shows the font.
class ImGuiBackend {
 public:
  /// Needs a window and an ImGui context. Null on failure.
  static std::unique_ptr<ImGuiBackend> create(vk_logical_device& device);
  explicit ImGuiBackend(vk_logical_device& device) : device_(device) {}

  /// Keeps the old texture on failure.
  bool build_font_texture();
  /// Records into the frame's command buffer; nothing unless a pass is open there. Puts back the scene's pipeline,
  /// descriptor set, push constants, viewport and scissor, and the vertex and index buffers that the scene had bound.
  void render(const ImDrawData& data);

 private:
  struct Drawing;

  bool create_pipeline();
  std::unique_ptr<vk_descriptor_set> create_set(std::shared_ptr<const ImageRing> image);
  vk_descriptor_set* set_for(const void* texture_id);
  bool upload(Drawing& drawing);
  bool set_render_state(Drawing& drawing);
  void draw(Drawing& drawing, const ImDrawCmd& command);

  vk_logical_device& device_;
  std::shared_ptr<const vk_sampler> sampler_;
  std::unique_ptr<vk_descriptor_set> font_set_;
  std::shared_ptr<GraphicsPipeline> pipeline_;
  BufferPool geometry_;
  /// What the scene had set in the pass that render() draws into, kept here so that its room is reused.
  vk_command_buffer::SceneState scene_;
};

}  // namespace tvc::vulkan
