// The drawing back end of the immediate-mode UI.

#include "plugins/vulkan2/imgui_backend.h"

#include <imgui.h>

#include <cstring>

#include "core/render/shader_check/shader_check.h"
#include "plugins/vulkan2/imgui.frag.spv.h"
#include "plugins/vulkan2/imgui.vert.spv.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr VkVertexInputAttributeDescription kAttributes[] = {
    {0, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(ImDrawVert, pos)},
    {1, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(ImDrawVert, uv)},
    {2, 0, VK_FORMAT_R8G8B8A8_UNORM, offsetof(ImDrawVert, col)},
};

constexpr VkPipelineColorBlendAttachmentState kOverBlend{
    VK_TRUE,         VK_BLEND_FACTOR_SRC_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
    VK_BLEND_OP_ADD, VK_BLEND_FACTOR_ONE,       VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
    VK_BLEND_OP_ADD};

/// The vertex shader's push constants.
struct Projection {
  ImVec2 scale;
  ImVec2 translation;
};

}  // namespace

/// One call of render().
struct ImGuiBackend::Drawing {
  VkDeviceSize index_offset() const { return data.TotalVtxCount * sizeof(ImDrawVert); }

  const ImDrawData& data;
  vk_command_buffer& commands;
  ImVec2 size;                                 ///< In pixels.
  std::shared_ptr<vk_buffer_memory> buffer{};  ///< All vertices, then all indices.
  const vk_descriptor_set* bound_set = nullptr;
  uint32_t first_vertex = 0;  ///< Of the list being drawn.
  uint32_t first_index = 0;
};

std::unique_ptr<ImGuiBackend> ImGuiBackend::create(vk_logical_device& device) {
  if (!device.presenter || !ImGui::GetCurrentContext()) return nullptr;
  auto made = std::make_unique<ImGuiBackend>(device);
  made->sampler_ = vk_sampler::create(device, SAMPLER_FILTERING_TRILINEAR, SAMPLER_ADDRESSING_REPEAT, 1.0f);
  return made->sampler_ && made->build_font_texture() && made->create_pipeline() ? std::move(made) : nullptr;
}

bool ImGuiBackend::create_pipeline() {
  ShaderStage vertex{VK_SHADER_STAGE_VERTEX_BIT}, fragment{VK_SHADER_STAGE_FRAGMENT_BIT};
  const auto create = [&](const auto& code, GPU_SHADER_TYPE type, ShaderStage& stage) {
    const std::vector<uint32_t> words = spirv::words_of(std::as_bytes(std::span(code)));
    stage.uses = spirv::read_entry_point(words, type, stage.entry_point).entry_point.value_or(spirv::EntryPoint{});
    return ShaderStage::create(device_, words, stage) == VK_SUCCESS;
  };
  if (!create(embedded::imgui_vert_spv, GPU_SHADER_VERTEX, vertex) ||
      !create(embedded::imgui_frag_spv, GPU_SHADER_PIXEL, fragment)) {
    return false;
  }
  // Every texture's set is laid out like the font's, so this layout serves them all.
  pipeline_ =
      std::make_shared<GraphicsPipeline>(device_, GraphicsPipeline::Description{.name = "ImGui",
                                                                                .layout = font_set_->layout(),
                                                                                .stages = {vertex, fragment},
                                                                                .vertex_stride = sizeof(ImDrawVert),
                                                                                .attributes = kAttributes,
                                                                                .blend = kOverBlend});
  return pipeline_->for_pass(device_.presenter->swapchain().pass()) != VK_NULL_HANDLE;
}

std::unique_ptr<vk_descriptor_set> ImGuiBackend::create_set(std::shared_ptr<const ImageRing> image) {
  auto set = std::make_unique<vk_descriptor_set>(device_);
  set->add({0,
            VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
            VK_SHADER_STAGE_FRAGMENT_BIT,
            {{.image = std::move(image), .sampler = sampler_}}});
  set->add_push_constant_range(sizeof(Projection), 0, VK_SHADER_STAGE_VERTEX_BIT);
  return set->build() && set->update() ? std::move(set) : nullptr;
}

bool ImGuiBackend::build_font_texture() {
  if (!ImGui::GetCurrentContext()) return false;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, pixel_size = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height, &pixel_size);

  Failure failure;
  const size_t size = static_cast<size_t>(width) * height * pixel_size;
  const ImageSpec spec{.extent = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)},
                       .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT};
  const auto image = DeviceImage::create(device_, spec, failure);
  const auto staging =
      image ? vk_buffer_memory::create(device_, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, MemoryUse::kHostWrites, failure)
            : nullptr;
  if (staging) std::memcpy(staging->mapped, pixels, size);
  if (!staging || !failure.passed(Failure::kFill, image->write(*staging))) {
    device_.log.tracef_error("unable to create the %dx%d ImGui font texture (err: %s).", width, height, failure.text());
    return false;
  }
  auto set = create_set(ImageRing::of(image));
  if (!set) return false;
  font_set_ = std::move(set);
  atlas.SetTexID(this);
  return true;
}

vk_descriptor_set* ImGuiBackend::set_for(const void* texture_id) {
  auto* texture = dynamic_cast<vk_texture*>(device_.find_attachment(texture_id));
  if (!texture || texture->image->current()->spec().array_layers != 0) return font_set_.get();
  if (!texture->ui_set) texture->ui_set = create_set(texture->image);
  return texture->ui_set.get();
}

bool ImGuiBackend::upload(Drawing& drawing) {
  Failure failure;
  drawing.buffer = geometry_.take(device_, drawing.index_offset() + drawing.data.TotalIdxCount * sizeof(ImDrawIdx),
                                  VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT, failure);
  if (!drawing.buffer) {
    device_.complain_once("unable to allocate the ImGui vertex buffer.");
    return false;
  }
  auto* vertices = reinterpret_cast<ImDrawVert*>(drawing.buffer->mapped);
  auto* indices = reinterpret_cast<ImDrawIdx*>(drawing.buffer->mapped + drawing.index_offset());
  for (const ImDrawList* list : std::span(drawing.data.CmdLists, drawing.data.CmdListsCount)) {
    vertices = std::copy(list->VtxBuffer.begin(), list->VtxBuffer.end(), vertices);
    indices = std::copy(list->IdxBuffer.begin(), list->IdxBuffer.end(), indices);
  }
  drawing.commands.keep(drawing.buffer);
  return true;
}

bool ImGuiBackend::set_render_state(Drawing& drawing) {
  vk_command_buffer& commands = drawing.commands;
  if (!commands.bind(pipeline_)) return false;
  const VkBuffer buffer = drawing.buffer->buffer.get();
  constexpr VkDeviceSize kVertexOffset = 0;
  device_.vk.vkCmdBindVertexBuffers(commands.handle(), 0, 1, &buffer, &kVertexOffset);
  device_.vk.vkCmdBindIndexBuffer(commands.handle(), buffer, drawing.index_offset(),
                                  sizeof(ImDrawIdx) == 2 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
  commands.set_viewport(0, 0, static_cast<int>(drawing.size.x), static_cast<int>(drawing.size.y));
  const ImDrawData& data = drawing.data;
  const ImVec2 scale(2.0f / data.DisplaySize.x, 2.0f / data.DisplaySize.y);
  const Projection projection{scale, {-1.0f - data.DisplayPos.x * scale.x, -1.0f - data.DisplayPos.y * scale.y}};
  font_set_->push_constants(commands, std::as_bytes(std::span(&projection, 1)), 0, VK_SHADER_STAGE_VERTEX_BIT);
  drawing.bound_set = nullptr;
  return true;
}

void ImGuiBackend::draw(Drawing& drawing, const ImDrawCmd& command) {
  const ImVec2 origin = drawing.data.DisplayPos, scale = drawing.data.FramebufferScale;
  const float left = std::max((command.ClipRect.x - origin.x) * scale.x, 0.0f);
  const float top = std::max((command.ClipRect.y - origin.y) * scale.y, 0.0f);
  const float right = std::min((command.ClipRect.z - origin.x) * scale.x, drawing.size.x);
  const float bottom = std::min((command.ClipRect.w - origin.y) * scale.y, drawing.size.y);
  if (!(left < right && top < bottom)) return;
  vk_descriptor_set* set = set_for(command.TextureId);
  if (!set || (set != drawing.bound_set && !set->bind(drawing.commands, VK_PIPELINE_BIND_POINT_GRAPHICS))) return;
  drawing.bound_set = set;
  drawing.commands.set_scissor(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                               static_cast<int>(bottom - top));
  device_.vk.vkCmdDrawIndexed(drawing.commands.handle(), command.ElemCount, 1, drawing.first_index + command.IdxOffset,
                              static_cast<int32_t>(drawing.first_vertex + command.VtxOffset), 0);
}

void ImGuiBackend::render(const ImDrawData& data) {
  vk_command_buffer* commands = device_.presenter->open_pass();
  const ImVec2 size(data.DisplaySize.x * data.FramebufferScale.x, data.DisplaySize.y * data.FramebufferScale.y);
  if (!commands || size.x < 1.0f || size.y < 1.0f || data.TotalVtxCount == 0) return;
  Drawing drawing{data, *commands, size};
  commands->take_scene_state(scene_);
  if (upload(drawing) && set_render_state(drawing)) {
    for (const ImDrawList* list : std::span(data.CmdLists, data.CmdListsCount)) {
      for (const ImDrawCmd& command : list->CmdBuffer) {
        if (command.UserCallback == ImDrawCallback_ResetRenderState) {
          set_render_state(drawing);
        } else if (command.UserCallback) {
          command.UserCallback(list, &command);
        } else {
          draw(drawing, command);
        }
      }
      drawing.first_vertex += list->VtxBuffer.Size;
      drawing.first_index += list->IdxBuffer.Size;
    }
  }
  commands->restore(scene_);
  scene_.bound = {};  // Keeps nothing of the recording alive past it.
}

int VulkanPLugin::imgui_initialize(RenderWindow*) {
  vk_logical_device* device = device_of(nullptr);
  if (device && !device->imgui) device->imgui = ImGuiBackend::create(*device);
  return device && device->imgui;
}

int VulkanPLugin::imgui_terminate() {
  if (vk_logical_device* device = device_of(nullptr)) device->imgui.reset();
  return 1;
}

void VulkanPLugin::imgui_build_fonts_texture() {
  const vk_logical_device* device = device_of(nullptr);
  if (device && device->imgui) device->imgui->build_font_texture();
}

void VulkanPLugin::imgui_render_draw_lists(void* draw_data) {
  const vk_logical_device* device = device_of(nullptr);
  if (device && device->imgui && draw_data) device->imgui->render(*static_cast<const ImDrawData*>(draw_data));
}

}  // namespace tvc::vulkan
