#include <gtest/gtest.h>

#include <cstdlib>

#include "core/render/gpu_buffer_data.h"
#include "tests/plugins/vulkan2/scene.h"
#include "tests/support/paths.h"
#include "tests/support/placeholders.h"

namespace test::vulkan {
namespace {

TEST(Start, WithoutALoader) {
  // The search path is read when a process starts, so the check runs in a new one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string folder = source_path("tests/plugins/vulkan2/no_loader");
  setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  const auto fails_cleanly = [] {
    VulkanPlugin vk;
    return !vk->initialize() && !vk->initialize() &&
           vk.log().count("[Vulkan2] unable to load Vulkan core library.") == 2;
  };
  EXPECT_EXIT(std::_Exit(fails_cleanly()), testing::ExitedWithCode(1), "");
  unsetenv("LD_LIBRARY_PATH");
}

TEST(Start, WithoutADriverAndThenWithOne) {
  VulkanPlugin vk;
  setenv("VK_DRIVER_FILES", "/nonexistent.json", 1);
  EXPECT_FALSE(vk->initialize());
  unsetenv("VK_DRIVER_FILES");
  EXPECT_TRUE(vk.log().contains("Vulkan instance creation failed (code: VK_ERROR_INCOMPATIBLE_DRIVER)."));
  EXPECT_STREQ(vk->get_renderer_model(), "");
  EXPECT_EQ(vk->sampler_create(nullptr, tvc::SAMPLER_FILTERING_LINEAR, tvc::SAMPLER_ADDRESSING_REPEAT, 1, 0), nullptr);
  EXPECT_FALSE(vk->vk_frame_command_buffer_begin(nullptr, true, true, false));
  vk->draw_triangles(3, 0);
  EXPECT_TRUE(vk->initialize());
}

TEST(Start, RestartsWithAnyNumberOfNames) {
  VulkanPlugin vk;
  vk->add_option("vulkan1.3 vulkan1.2 vulkan_legacy_detection");
  vk->vk_initialize_all_gpus_at_init();
  for (int i = 0; i < 100; ++i) {
    vk->vulkan_enable_instance_extension("VK_KHR_surface");
    vk->vulkan_enable_instance_layer("VK_LAYER_no_such_layer");
    vk->vulkan_enable_device_extension("VK_KHR_maintenance1", SIZE_MAX);
  }
  ASSERT_TRUE(vk->initialize());
  const size_t gpus = vk->renderer_gpu_get_num();
  EXPECT_TRUE(vk.log().contains("instance API version: 4202496 (Vulkan 1.2)"));
  EXPECT_TRUE(vk->wait_for_gpu(vk->renderer_gpu_get_current()));
  EXPECT_TRUE(vk->terminate());
  EXPECT_EQ(vk->renderer_gpu_get_current(), nullptr);
  ASSERT_TRUE(vk->initialize());
  EXPECT_EQ(vk->renderer_gpu_get_num(), gpus);
}

TEST(Start, OpenGlAndOtherPlatformsOperationsAnswerTheirConstants) {
  const VulkanWindow vk;
  tvc::RenderWindow* window = vk.window();
  expect_platform_placeholders(*vk.renderer(), window, vk.gpu());
  EXPECT_EQ(vk->build_opengl_extensions_list(window), 0);
  EXPECT_EQ(vk->get_num_opengl_extensions(window), 0u);
  EXPECT_EQ(vk->get_opengl_extension(window, 0), nullptr);
  EXPECT_EQ(vk->check_opengl_extension(window, "GL_ARB_vertex_buffer_object"), 0);
  EXPECT_EQ(vk->render_window_opengl_get_ctx(window), nullptr);
  EXPECT_EQ(vk->render_window_opengl_share_ctx(window, window), 0);
  EXPECT_EQ(vk->render_window_opengl_delay_before_swap(window, 0.001f), 0);
  EXPECT_EQ(vk->vertex_buffer_create(64, tvc::BUFFER_USAGE_STATIC_DRAW), 0);
  EXPECT_EQ(vk->vertex_buffer_map(1), nullptr);
}

TEST(Start, DescribesTheGpu) {
  VulkanPlugin vk;
  vk->enable_gpu_features_info(true);
  vk->enable_init_detailed_info(true);
  ASSERT_TRUE(vk->initialize());
  tvc::RendererGpu* gpu = vk->renderer_gpu_get_current();
  EXPECT_FALSE(vk->wait_for_gpu(gpu));
  EXPECT_TRUE(vk.log().contains("err: VK_NOT_READY (1)."));
  ASSERT_TRUE(vk->renderer_gpu_initialize(gpu, nullptr));
  for (const char* line : {"VK_KHR_surface (spec version:", "- Device type: VK_PHYSICAL_DEVICE_TYPE_", "subgroupSize",
                           "  - driver name  ", "--- GPU 0 initialized ok"}) {
    EXPECT_TRUE(vk.log().contains(line)) << line;
  }

  size_t count = 0, index = 0;
  unsigned value = 0, minor = 0;
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_feature_index(gpu, "multiview", &index));
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_feature_value(gpu, index, &value));
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_feature_vulkan_version(gpu, index, nullptr, &minor));
  EXPECT_EQ(std::pair(value, minor), std::pair(1u, 1u)) << "Vulkan 1.1 requires it";
  EXPECT_TRUE(vk->vk_renderer_gpu_get_feature_state(gpu, "robustBufferAccess"));
  EXPECT_FALSE(vk->vk_renderer_gpu_get_feature_state(gpu, "multiview"));

  int type = 0;
  unsigned listed[3] = {}, named[4] = {0, 0, 7, 7};
  EXPECT_TRUE(vk->vk_gpu_get_num_physical_device_limits(gpu, &count));
  EXPECT_EQ(count, 106u);
  EXPECT_FALSE(vk->vk_gpu_get_physical_device_limit_type(gpu, count, &type));
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_limit_index(gpu, "maxViewportDimensions", &index));
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_limit_type(gpu, index, &type));
  EXPECT_EQ(type, 5);
  EXPECT_TRUE(vk->vk_gpu_get_physical_device_limit_3u32(gpu, index, listed, listed + 1, listed + 2));
  EXPECT_TRUE(vk->vk_renderer_gpu_get_limit_4ui32(gpu, "maxViewportDimensions", named));
  EXPECT_GE(listed[1], 4096u);
  EXPECT_EQ((std::array{listed[0], listed[1], listed[2], 7u}), (std::array{named[0], named[1], 0u, named[2]}));
  EXPECT_GE(vk->vk_renderer_gpu_get_limit_ui32(gpu, "maxPushConstantsSize"), 128);
  EXPECT_EQ(vk->vk_renderer_gpu_get_limit_ui32(gpu, "framebufferColorSampleCounts"), 0);
  EXPECT_GT(vk->vk_gpu_get_memory_heap_size(0, 0, 0), 0u);
  EXPECT_EQ(vk->vk_gpu_get_memory_heap_size(0, 0, 99), 0u);

  char text[256] = {};
  int number = 0;
  EXPECT_TRUE(vk->vk_driver_properties_khr_get_value(gpu, "driverID_str", nullptr, text));
  EXPECT_TRUE(std::string_view(text).starts_with("VK_DRIVER_ID_"));
  EXPECT_TRUE(vk->vk_driver_properties_khr_get_value(gpu, "conformanceVersion_major", &number, nullptr));
  EXPECT_FALSE(vk->vk_driver_properties_khr_get_value(gpu, "conformanceVersion.major", &number, nullptr));
  EXPECT_TRUE(
      vk->vk_renderer_gpu_get_properties_VK_KHR_driver_properties(gpu, "conformanceVersion.major", &value, nullptr));
}

TEST(Start, CleaningUpAGpuUnloadsItsResources) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  tvc::TextureData* texture = scene.texture({0, 1, 0, 1});
  tvc::GpuBufferData buffer;
  ASSERT_TRUE(vk->gpu_buffer_alloc(nullptr, &buffer, tvc::GPU_BUFFER_UNIFORM, {}, 16, nullptr));
  ASSERT_NE(vk->gpu_buffer_map(&buffer, ""), nullptr);
  tvc::GpuRenderTarget* target =
      vk->gpu_render_target_create_2d(vk.gpu(), 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 1, true, true, true, 0, false);
  const int set = scene.set_showing(texture);
  vk.begin_frame();
  scene.draw_quad(set);

  EXPECT_TRUE(vk->render_window_cleanup(vk.window()));
  EXPECT_TRUE(vk->vk_terminate_all_gpus());
  EXPECT_FALSE(texture->loaded_in_gpu);
  EXPECT_EQ(buffer.get_mapped_ptr(), nullptr);
  EXPECT_FALSE(vk->gpu_render_target_bind(target));
  EXPECT_FALSE(vk->descriptorset_bind(set));
  EXPECT_FALSE(vk->render_frame_begin(vk.gpu(), vk.window()));

  ASSERT_TRUE(vk->renderer_gpu_initialize(vk.gpu(), vk.window()));
  EXPECT_TRUE(vk->texture_load(nullptr, texture, 0));
  vk.frame([] {});
}

}  // namespace
}  // namespace test::vulkan
