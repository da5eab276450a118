#include "core/render/command_list.h"
#include "tests/plugins/vulkan2/scene.h"

namespace test::vulkan {
namespace {

TEST(Frames, SurviveCallersThatSkipSteps) {
  VulkanWindow vk;
  const auto begin = [&] { EXPECT_TRUE(vk->render_frame_begin(vk.gpu(), vk.window())); };
  const auto record = [&] { EXPECT_TRUE(vk->vk_frame_command_buffer_begin(nullptr, true, true, false)); };
  const auto end = [&] { EXPECT_TRUE(vk->render_frame_end(vk.gpu(), vk.window())); };
  const auto present = [&] { EXPECT_TRUE(vk->render_window_display_framebuffer(vk.gpu(), vk.window())); };
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"draws nothing", [&] { begin(), end(), present(); }},
      {"fails inside nested begins", [&] { begin(), record(), record(), end(), present(); }},
      {"opens no pass",
       [&] { begin(), vk->vk_frame_command_buffer_begin(nullptr, true, false, false), end(), present(); }},
      {"begins twice", [&] { begin(), record(), begin(), end(), present(); }},
      {"never ends", [&] { begin(), record(), present(); }},
      {"never presents", [&] { begin(), end(), begin(), end(), present(); }},
      {"ends what it has not begun",
       [&] {
         begin();
         EXPECT_FALSE(vk->vk_frame_command_buffer_end(nullptr, true, true, false));
         vk.frame([] {});
       }},
  };
  int shade = 0;
  for (const auto& [name, frame] : cases) {
    for (int repeat = 0; repeat < 3; ++repeat) {
      vk->clear_color_buffer(++shade / 255.0f, 0, 1, 1);
      frame();
      EXPECT_EQ(vk.pixel(249, 99), (Pixel{shade, 0, 255, 255})) << name;
    }
  }
  EXPECT_FALSE(vk->vk_frame_command_buffer_begin(nullptr, true, true, false)) << "there is no image";
  EXPECT_FALSE(vk->render_frame_end(vk.gpu(), vk.window()));
  EXPECT_FALSE(vk->render_window_display_framebuffer(vk.gpu(), vk.window()));
}

TEST(Frames, GoRoundTheRing) {
  VulkanWindow vk;
  for (int i = 0; i < 5; ++i) vk.frame([] {});
  EXPECT_EQ(vk->vk_frame_get_current_frame_index(nullptr), 1);
  vk->vk_frame_set_active_command_buffer_index(nullptr, 2);
  vk->vk_frame_set_active_command_buffer_index(nullptr, -1);
  EXPECT_EQ(vk->vk_frame_get_active_command_buffer_index(nullptr), 1);

  vk->renderer_gpu_cleanup(vk.gpu(), vk.window());
  vk->vk_set_max_concurrent_frames(0);
  ASSERT_TRUE(vk->renderer_gpu_initialize(vk.gpu(), vk.window()));
  EXPECT_EQ(static_cast<int>(vk->vk_get_max_concurrent_frames()), vk->vk_swapchain_get_buffer_count(nullptr));
}

TEST(Frames, FollowAResize) {
  Scene scene("4X MSAA");
  VulkanWindow& vk = scene.vk;
  const int set = scene.set_showing(scene.texture({0, 1, 0, 1}));
  EXPECT_TRUE(vk->vk_swapchain_resized(nullptr));
  EXPECT_EQ(scene.show(set), kGreen);
  EXPECT_FALSE(vk->vk_swapchain_resized(nullptr));

  vk.resize(301, 177);
  scene.show(set);
  scene.show(set);
  EXPECT_EQ(std::pair(vk.window()->get_width(), vk.window()->get_height()), std::pair(301, 177));
  EXPECT_EQ(vk.pixel(300, 176), kGreen);
  EXPECT_TRUE(vk->vk_swapchain_resized(nullptr));

  vk.begin_frame();
  EXPECT_TRUE(vk->render_window_reset(vk.gpu(), vk.window()));
  EXPECT_EQ(vk->vk_swapchain_get_reset_counter(nullptr), 2);
  EXPECT_EQ(scene.show(set), kGreen);
}

TEST(Frames, ReadBackTheLastFinishedOne) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  const int white = scene.set_showing(scene.texture({1, 1, 1, 1}));
  EXPECT_EQ(vk.pixel(0, 0), kNothing);
  vk.frame([&] {
    vk->set_scissor(nullptr, 249, -5, 10, 6);
    scene.draw_quad(white, {1, 0, 0, 1});
  });
  vk->clear_color_buffer(0, 0, 1, 1);
  vk.frame([&] {
    std::vector<unsigned char> pixels(3 * 3 * 4, 7);
    vk->get_color_buffer_v2(pixels.data(), 248, -1, 3, 3);
    EXPECT_EQ(pixels, (std::vector<unsigned char>{0, 0, 0, 0,   0,   0, 0, 0,   0, 0, 0, 0,  //
                                                  0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0,  //
                                                  0, 0, 0, 255, 0,   0, 0, 255, 0, 0, 0, 0}));
  });
  EXPECT_EQ(vk.pixel(249, 0), kBlue);
}

TEST(Frames, TheFirstReadBackMayComeLate) {
  for (const bool inside_a_frame : {false, true}) {
    VulkanWindow vk;
    vk->clear_color_buffer(1, 0, 0, 1);
    for (int i = 0; i < 30; ++i) vk.frame([] {});
    vk->clear_color_buffer(0, 1, 0, 1);
    if (inside_a_frame) vk.begin_frame();
    EXPECT_EQ(vk.pixel(5, 5), kRed);
    if (!inside_a_frame) vk.begin_frame();
    vk.end_frame();
    EXPECT_EQ(vk.pixel(5, 5), kGreen);
  }
}

TEST(Frames, TakeCommandLists) {
  VulkanWindow vk;
  tvc::GpuCommandList* list = vk->command_list_get_by_index(nullptr, 0);
  tvc::GpuCommandList* secondary = vk->command_list_create(nullptr, tvc::GpuCommandList::kSecondary);
  EXPECT_FALSE(vk->command_list_execute(list)) << "never recorded";
  EXPECT_TRUE(vk->command_list_cleanup(secondary) && vk->command_list_init(secondary));
  EXPECT_TRUE(vk->command_list_open(secondary) && vk->command_list_close(secondary));

  for (int i = 0; i < 5; ++i) {
    const float clear[] = {0, i / 255.0f, 1, 1, 1};
    ASSERT_TRUE(vk->render_window_acquire_framebuffer(vk.gpu(), vk.window()));
    ASSERT_TRUE(vk->command_list_open(list));
    EXPECT_EQ(vk->command_list_get_current(nullptr), list);
    EXPECT_FALSE(vk->render_pass_begin_v2(list, 99, false));
    EXPECT_TRUE(vk->render_pass_begin_v3(list, clear, vk->vk_swapchain_get_current_buffer_index(nullptr), true));
    EXPECT_TRUE(vk->command_list_execute_all_secondary_cmds(list));
    EXPECT_TRUE(vk->render_pass_end(list) && vk->command_list_pipeline_barrier(list) && vk->command_list_close(list));
    EXPECT_TRUE(vk->command_list_execute(list));
    vk->clear_color_buffer(1, 0, 0, 1);
    EXPECT_TRUE(vk->render_window_display_framebuffer(vk.gpu(), vk.window()));
    EXPECT_EQ(vk.pixel(9, 9), (Pixel{0, i, 255, 255}));
  }
  EXPECT_FALSE(vk->command_list_execute(list)) << "its image has been presented";
  EXPECT_TRUE(vk->vk_command_buffer_begin(list) && vk->vk_command_buffer_end(list));
  EXPECT_TRUE(vk->command_list_execute(list) && vk->vk_command_buffer_submit(list));

  const int id = list->getid();
  vk->command_list_set_current(vk.gpu(), list);
  EXPECT_TRUE(vk->command_list_kill(list));
  EXPECT_EQ(vk->command_list_get(id), nullptr);
  EXPECT_EQ(vk->command_list_get_current(nullptr), nullptr);
}

}  // namespace
}  // namespace test::vulkan
