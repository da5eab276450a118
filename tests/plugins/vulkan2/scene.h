#pragma once

#include <gtest/gtest.h>

#include <list>

#include "core/render/gpu_program_data.h"
#include "core/render/pipeline_state.h"
#include "core/render/texture_data.h"
#include "tests/plugins/vulkan2/quad.frag.spv.h"
#include "tests/plugins/vulkan2/quad.vert.spv.h"
#include "tests/support/vulkan_window.h"

namespace test::vulkan {

using Pixel = VulkanWindow::Pixel;
inline constexpr Pixel kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kNothing{0, 0, 0, 0};
inline constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

inline constexpr int kVertexStage = 0x1, kPixelStage = 0x10;

/// A window, and what most tests draw in it: a tinted picture that covers the viewport. The programs and textures
/// are declared first and so outlive the plug-in, as an engine's may.
class Scene {
  std::list<tvc::GpuProgramData> programs_;
  std::list<tvc::TextureData> textures_;

 public:
  explicit Scene(const char* msaa = "Off", const char* options = "") : vk(250, 100, msaa, options) {}

  tvc::TextureData* texture(int width, int height, tvc::PIXEL_FORMAT format, const tvc::vec4& color) {
    tvc::TextureData& made = textures_.emplace_back();
    made.image.create(width, height, 1, format);
    const tvc::PixelLayout layout = tvc::pixel_layout(format);
    const float values[] = {color.x, color.y, color.z, color.w};
    for (int i = 0; i < width * height * layout.channels; ++i) {
      if (layout.is_float) {
        made.image.get_f32_ptr()[i] = values[i % layout.channels];
      } else {
        made.image.get_u8_ptr()[i] = tvc::float_to_byte(values[i % layout.channels]);
      }
    }
    EXPECT_TRUE(vk->texture_load(nullptr, &made, 0));
    return &made;
  }
  tvc::TextureData* texture(const tvc::vec4& color) { return texture(4, 4, tvc::PIXEL_FORMAT_RGBA_U8, color); }

  /// A set with the tint's push constants, not yet built.
  int empty_set() {
    const int set = vk->descriptorset_create(nullptr);
    EXPECT_TRUE(vk->descriptorset_add_push_constant_range(set, sizeof(tvc::vec4), 0, kVertexStage));
    return set;
  }
  int finish(int set) {
    EXPECT_TRUE(vk->descriptorset_build(set) && vk->descriptorset_update(set));
    return set;
  }
  int set_showing(tvc::TextureData* picture) {
    const int set = empty_set();
    EXPECT_EQ(vk->descriptorset_add_resource_texture(set, picture, nullptr, 0, kPixelStage), 0);
    return finish(set);
  }

  /// Not yet built.
  tvc::GpuPipelineStateData* state(std::string_view vertex = embedded::quad_vert_spv,
                                   std::string_view pixel = embedded::quad_frag_spv) {
    tvc::GpuProgramData& program = programs_.emplace_back();
    EXPECT_TRUE(vk->gpu_program_load_shader_module_from_memory(nullptr, &program, tvc::GPU_SHADER_VERTEX, vertex.data(),
                                                               vertex.size(), ""));
    EXPECT_TRUE(vk->gpu_program_load_shader_module_from_memory(nullptr, &program, tvc::GPU_SHADER_PIXEL, pixel.data(),
                                                               pixel.size(), "main"));
    tvc::GpuPipelineStateData* made = vk->pipeline_state_create(nullptr);
    made->gpu_program = &program;
    made->cull_mode = {};
    made->has_vertex_binding = vertex != embedded::quad_vert_spv;
    return made;
  }

  void draw_quad(tvc::GpuPipelineStateData* pipeline, int set, const tvc::vec4& tint = {1, 1, 1, 1}) {
    EXPECT_TRUE(vk->pipeline_state_bind(pipeline));
    EXPECT_TRUE(vk->descriptorset_bind(set));
    vk->descriptorset_push_constants(nullptr, set, &tint, sizeof tint, 0, kVertexStage);
    vk->draw_triangles(6, 0);
  }
  /// With a pipeline built for the window at the first call.
  void draw_quad(int set, const tvc::vec4& tint = {1, 1, 1, 1}) {
    if (!quad_) {
      quad_ = state();
      EXPECT_TRUE(vk->pipeline_state_init_v2(quad_, set));
    }
    draw_quad(quad_, set, tint);
  }
  /// The middle of a frame that shows the set.
  Pixel show(int set) {
    vk.frame([&] { draw_quad(set); });
    return vk.pixel(125, 50);
  }

  VulkanWindow vk;

 private:
  tvc::GpuPipelineStateData* quad_ = nullptr;
};

}  // namespace test::vulkan
