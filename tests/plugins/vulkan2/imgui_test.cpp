#include <imgui.h>

#include "tests/plugins/vulkan2/scene.h"

namespace test::vulkan {
namespace {

class ImGuiDrawing : public testing::Test {
 protected:
  ImGuiDrawing() {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().DisplaySize = {250, 100};
  }
  ~ImGuiDrawing() override { ImGui::DestroyContext(); }

  /// Makes one UI frame of what `draw` adds to the back and the front list.
  void render(const std::function<void(ImDrawList&, ImDrawList&)>& draw) {
    ImGui::NewFrame();
    draw(*ImGui::GetBackgroundDrawList(), *ImGui::GetForegroundDrawList());
    ImGui::Render();
    vk->imgui_render_draw_lists(ImGui::GetDrawData());
  }

  Scene scene{"4X MSAA"};
  VulkanWindow& vk = scene.vk;
};

TEST_F(ImGuiDrawing, ShowsShapesPicturesAndText) {
  ASSERT_TRUE(vk->imgui_initialize(vk.window()));
  tvc::TextureData* picture = scene.texture({0, 0, 1, 1});
  const int white = scene.set_showing(scene.texture({1, 1, 1, 1}));
  vk.frame([&] {
    render([&](ImDrawList& back, ImDrawList& front) {
      back.AddImage(picture->backend.get(), {0, 0}, {20, 20});
      back.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
      front.PushClipRect({-9, -9}, {30, 20});
      front.AddRectFilled({20, 0}, {40, 20}, IM_COL32(255, 0, 0, 255));
      front.PopClipRect();
      front.AddText({0, 50}, IM_COL32_WHITE, "Tarvon");
      std::swap(front.CmdBuffer[0], front.CmdBuffer[1]);  // As a modal window's dimming does.
    });
    // A second UI frame, with a new font, must not disturb the first, which has yet to run.
    vk->imgui_build_fonts_texture();
    render([](ImDrawList& back, ImDrawList&) { back.AddRectFilled({60, 0}, {80, 20}, IM_COL32(0, 255, 0, 128)); });
    vk->set_viewport(nullptr, 200, 0, 50, 50);
    scene.draw_quad(white);
  });
  EXPECT_EQ(vk.pixel(10, 10), kBlue);
  EXPECT_EQ(vk.pixel(25, 10), kRed);
  EXPECT_EQ(vk.pixel(35, 10), kBlack) << "clipped";
  EXPECT_EQ(vk.pixel(70, 10), (Pixel{0, 128, 0, 255}));
  EXPECT_EQ(vk.pixel(225, 10), kWhite);
  int lit = 0;
  for (int x = 0; x < 42; ++x) lit += vk.pixel(x, 57) == kWhite;
  EXPECT_TRUE(lit > 5 && lit < 30) << lit;
}

TEST_F(ImGuiDrawing, ShowsARenderTargetAsItIsDrawnEachFrame) {
  ASSERT_TRUE(vk->imgui_initialize(vk.window()));
  tvc::GpuRenderTarget* target =
      vk->gpu_render_target_create_2d(vk.gpu(), 30, 20, tvc::PIXEL_FORMAT_RGBA_U8, 1, true, true, true, 0, false);
  tvc::TextureData texture;
  ASSERT_TRUE(vk->texture_2d_init_from_color_render_target(vk.gpu(), &texture, target, 0));
  for (int frame = 1; frame <= 6; ++frame) {
    vk.frame([&] {
      vk->clear_color_buffer(0, frame / 255.0f, 1, 1);
      ASSERT_TRUE(vk->gpu_render_target_bind(target));
      EXPECT_TRUE(vk->gpu_render_target_unbind(target) && vk->vk_gpu_render_target_submit(target));
      render([&](ImDrawList& back, ImDrawList&) { back.AddImage(texture.backend.get(), {0, 0}, {30, 20}); });
    });
    EXPECT_EQ(vk.pixel(15, 10), (Pixel{0, frame, 255, 255})) << frame;
  }
  EXPECT_TRUE(vk->gpu_render_target_kill(vk.gpu(), target));
}

TEST_F(ImGuiDrawing, FollowsAResize) {
  ASSERT_TRUE(vk->imgui_initialize(vk.window()));
  const auto corner = [](ImDrawList& back, ImDrawList&) {
    back.AddRectFilled({290, 160}, {301, 177}, IM_COL32(255, 0, 0, 255));
  };
  ImGui::GetIO().DisplaySize = {301, 177};
  vk.resize(301, 177);
  for (int i = 0; i < 3; ++i) vk.frame([&] { render(corner); });
  EXPECT_EQ(std::pair(vk.pixel(300, 176), vk.pixel(280, 176)), std::pair(kRed, kBlack));
}

TEST_F(ImGuiDrawing, RecordsOnlyInAnOpenPass) {
  const auto cover = [](ImDrawList& back, ImDrawList&) { back.AddRectFilled({0, 0}, {250, 100}, IM_COL32_WHITE); };
  ASSERT_TRUE(vk->imgui_initialize(vk.window()));
  render(cover);
  vk->render_frame_begin(vk.gpu(), vk.window());
  render(cover);
  vk->vk_frame_command_buffer_begin(nullptr, true, false, false);
  render(cover);
  vk->render_window_display_framebuffer(vk.gpu(), vk.window());
  EXPECT_EQ(vk.pixel(9, 9), kBlack);

  vk.frame([&] {
    render(cover);
    EXPECT_TRUE(vk->imgui_terminate());
  });
  EXPECT_EQ(vk.pixel(9, 9), kWhite);
}

}  // namespace
}  // namespace test::vulkan
