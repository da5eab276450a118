// Textures, render targets and storage images.

#include <cstring>

#include "core/render/texture_mgr.h"
#include "tests/plugins/vulkan2/scene.h"
#include "tests/plugins/vulkan2/two_targets.frag.spv.h"

namespace test::vulkan {
namespace {

using tvc::vec4;

tvc::GpuRenderTarget* create_target(VulkanWindow& vk, int width, int height, tvc::PIXEL_FORMAT format,
                                    size_t colors = 1, int samples = 0) {
  return vk->gpu_render_target_create_2d(vk.gpu(), width, height, format, colors, true, true, true, samples, false);
}

void draw_into(
    VulkanWindow& vk, tvc::GpuRenderTarget* target, const vec4& clear, const std::function<void()>& draw = [] {}) {
  vk->clear_color_buffer(clear);
  ASSERT_TRUE(vk->gpu_render_target_bind(target));
  draw();
  EXPECT_TRUE(vk->gpu_render_target_unbind(target) && vk->vk_gpu_render_target_submit(target));
}

Pixel pixel_of(VulkanWindow& vk, tvc::GpuRenderTarget* target, int x, int y) {
  const unsigned char* pixels = vk->gpu_render_target_get_color_pixmap_rgba_u8(target);
  if (!pixels) return {-1};
  pixels += 4 * (y * target->width + x);
  return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

TEST(Textures, EveryFormatShowsItsColour) {
  Scene scene;
  const std::pair<tvc::PIXEL_FORMAT, Pixel> cases[] = {
      {tvc::PIXEL_FORMAT_RGB_U8, {255, 255, 0, 255}},
      {tvc::PIXEL_FORMAT_RGBA_U8, {255, 255, 0, 0}},
      {tvc::PIXEL_FORMAT_RGB_F32, {255, 255, 0, 255}},
      {tvc::PIXEL_FORMAT_RGBA_F32, {255, 255, 0, 0}},
      {tvc::PIXEL_FORMAT_RG_U8, {255, 255, 0, 255}},
      {tvc::PIXEL_FORMAT_R_U8, kRed},
      {tvc::PIXEL_FORMAT_R_F32, kRed},
  };
  for (const auto& [format, expected] : cases) {
    EXPECT_EQ(scene.show(scene.set_showing(scene.texture(5, 3, format, {1, 1, 0, 0}))), expected) << format;
  }
  tvc::TextureData bgr, without_pixels;
  bgr.image.create(1, 1, 1, tvc::PIXEL_FORMAT_BGR_U8, true);
  bgr.image.get_u8_ptr()[0] = 255;
  without_pixels.image.create(8, 8, 1, tvc::PIXEL_FORMAT_RGBA_U8, false, false);
  ASSERT_TRUE(scene.vk->texture_load(nullptr, &bgr, 0) && scene.vk->texture_load(nullptr, &without_pixels, 0));
  EXPECT_EQ(scene.show(scene.set_showing(&bgr)), kBlue);
  EXPECT_EQ(scene.show(scene.set_showing(&without_pixels)), kNothing);
}

TEST(Textures, PixelsComeBackAsTheyWent) {
  VulkanWindow vk;
  for (const auto format : {tvc::PIXEL_FORMAT_RGB_U8, tvc::PIXEL_FORMAT_BGRA_U8}) {
    for (const int width : {4, 250}) {
      tvc::TextureData texture;
      texture.image.create(width, 4, 1, format);
      std::vector<unsigned char> sent(texture.image.get_size_in_bytes());
      for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<unsigned char>(i % 251);
      texture.image.update_pixmap(format, sent.data());
      ASSERT_TRUE(vk->texture_load(nullptr, &texture, 0));
      texture.image.create(width, 4, 1, format, false, false);
      const bool rgb = format == tvc::PIXEL_FORMAT_RGB_U8;
      EXPECT_EQ(vk->texture_2d_read_pixmap_rgb_u8(&texture), rgb);
      EXPECT_EQ(vk->texture_2d_read_pixmap_rgba_u8(&texture), !rgb);
      EXPECT_TRUE(vk->texture_unload(&texture));
      EXPECT_EQ(std::memcmp(texture.image.get_pixels(), sent.data(), sent.size()), 0) << format << ", " << width;
    }
  }
}

TEST(Textures, AnUpdateRemakesTheMipmaps) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  tvc::TextureData* texture = scene.texture(64, 64, tvc::PIXEL_FORMAT_RGBA_U8, {1, 0, 0, 1});
  const int set = scene.set_showing(texture);
  for (int i = 0; i < 64 * 64; ++i) texture->image.set_pixel(i, {0, i % 64 < 16 ? 255.0f : 0.0f, 0, 255});
  EXPECT_TRUE(vk->texture_2d_update(texture, 0, 0, 64, 64, true));
  vk.frame([&] {
    vk->set_viewport(nullptr, 0, 0, 1, 1);
    scene.draw_quad(set);
  });
  EXPECT_EQ(vk.pixel(0, 0)[0], 0);
  EXPECT_NEAR(vk.pixel(0, 0)[1], 64, 2) << "the smallest level is the average";

  texture->image.create(128, 64, 1, tvc::PIXEL_FORMAT_RGBA_U8);
  EXPECT_FALSE(vk->texture_2d_update(texture, 0, 0, 128, 64, true));
}

TEST(Textures, ArraysLoadAndOversizedOnesDoNot) {
  VulkanWindow vk;
  tvc::TextureData array, huge;
  array.type = tvc::TEXTURE_TYPE_2D_ARRAY;
  array.layers.resize(3);
  for (int i = 0; i < 3; ++i) array.layers[i].create(i < 2 ? 250 : 2, 4, 1, tvc::PIXEL_FORMAT_RGB_U8, true);
  EXPECT_TRUE(vk->texture_load(nullptr, &array, 0));
  EXPECT_TRUE(vk.log().contains("texture 2D array loaded ok (#layers=3 - size=250x4)"));
  huge.image.create(1 << 20, 1, 1, tvc::PIXEL_FORMAT_R_U8, true);
  EXPECT_FALSE(vk->texture_load(nullptr, &huge, 0));
  EXPECT_FALSE(huge.loaded_in_gpu || huge.backend);
}

// While a device draws into a window, the images that the texture manager decodes are held to its largest 2D image,
// named as Vulkan names it, and cube maps are refused, since no cube texture is taken here; once it is gone, neither
// holds. One started for its reports alone holds nothing.
TEST(Textures, TheDevicesLargestImagesBoundWhatIsDecoded) {
  {
    VulkanPlugin headless;
    ASSERT_TRUE(headless->initialize());
    ASSERT_TRUE(headless->renderer_gpu_initialize(headless->renderer_gpu_get_current(), nullptr));
    EXPECT_EQ(tvc::TextureMgr::get()->get_texture_limits().side_2d.texels, 0u);
  }
  {
    VulkanWindow vk;
    const tvc::TextureMgr::TextureLimits limits = tvc::TextureMgr::get()->get_texture_limits();
    EXPECT_EQ(limits.side_2d.texels, static_cast<size_t>(vk->get_max_texture_size()));
    EXPECT_STREQ(limits.side_2d.name, "maxImageDimension2D");
    EXPECT_FALSE(limits.cube_maps);
  }
  EXPECT_EQ(tvc::TextureMgr::get()->get_texture_limits().side_2d.texels, 0u);
  EXPECT_TRUE(tvc::TextureMgr::get()->get_texture_limits().cube_maps);
}

TEST(RenderTargets, ReadBackPackedInRgbOrder) {
  Scene scene("4X MSAA");
  VulkanWindow& vk = scene.vk;
  const int white = scene.set_showing(scene.texture({1, 1, 1, 1}));
  for (const auto format :
       {tvc::PIXEL_FORMAT_RGB_U8, tvc::PIXEL_FORMAT_RGBA_U8, tvc::PIXEL_FORMAT_RGB_F32, tvc::PIXEL_FORMAT_SWAPCHAIN}) {
    tvc::GpuRenderTarget* target = create_target(vk, 250, 3, format);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(pixel_of(vk, target, 0, 0), kNothing) << "never drawn";
    draw_into(vk, target, {0, 0, 1, 1}, [&] {
      vk->set_scissor(nullptr, 249, 2, 1, 1);
      scene.draw_quad(white, {1, 0, 0, 1});  // With the pipeline of the multisampled window.
    });
    std::vector<unsigned char> rgb(250 * 3 * 3);
    EXPECT_TRUE(vk->gpu_render_target_read_color_pixmap_rgb_u8(target, rgb.data()));
    EXPECT_EQ(std::vector(rgb.end() - 6, rgb.end()), (std::vector<unsigned char>{0, 0, 255, 255, 0, 0})) << format;
    EXPECT_EQ(pixel_of(vk, target, 249, 2), kRed) << format;
    EXPECT_TRUE(vk->gpu_render_target_kill(vk.gpu(), target));
  }
}

TEST(RenderTargets, ASetWrittenOnceShowsEveryFrame) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  tvc::GpuRenderTarget* target = create_target(vk, 30, 20, tvc::PIXEL_FORMAT_SWAPCHAIN);
  const int direct = scene.empty_set();
  vk->descriptorset_add_resource_rt_color(direct, target, 0, nullptr, 0, kPixelStage);
  scene.finish(direct);
  tvc::TextureData texture;
  ASSERT_TRUE(vk->texture_2d_init_from_color_render_target(vk.gpu(), &texture, target, 0));
  const int through_texture = scene.set_showing(&texture);

  for (int frame = 1; frame <= 7; ++frame) {
    if (frame == 4) {
      EXPECT_TRUE(vk->gpu_render_target_resize(target, 50, 9));
    }
    vk->render_frame_begin(vk.gpu(), vk.window());
    draw_into(vk, target, {frame / 255.0f, 0, 1, 1});
    EXPECT_EQ(scene.show(frame % 3 ? direct : through_texture), (Pixel{frame, 0, 255, 255}));
  }
  EXPECT_EQ(scene.show(direct), (Pixel{7, 0, 255, 255})) << "not drawn in this frame";
  EXPECT_TRUE(vk->gpu_render_target_kill(vk.gpu(), target));
  ASSERT_TRUE(vk->texture_2d_read_pixmap_rgba_u8(&texture));
  EXPECT_EQ(texture.get_width(), 50u);
}

TEST(RenderTargets, HaveSeveralColoursAndADepth) {
  // Targets are single-sampled, whatever the window is.
  for (const char* msaa : {"Off", "4X MSAA"}) {
    SCOPED_TRACE(msaa);
    Scene scene(msaa);
    VulkanWindow& vk = scene.vk;
    tvc::GpuRenderTarget* target = create_target(vk, 8, 8, tvc::PIXEL_FORMAT_RGBA_U8, 2);
    const int set = scene.finish(scene.empty_set());
    tvc::GpuPipelineStateData* state = scene.state(embedded::quad_vert_spv, embedded::two_targets_frag_spv);
    state->depth_test = true;
    ASSERT_TRUE(vk->pipeline_state_init_v3(state, set, target->getid()));
    draw_into(vk, target, {}, [&] { scene.draw_quad(state, set, {1, 0, 0, 1}); });

    tvc::TextureData first, second, depth, third;
    ASSERT_TRUE(vk->texture_2d_init_from_color_render_target(vk.gpu(), &first, target, 0));
    ASSERT_TRUE(vk->texture_2d_init_from_color_render_target(vk.gpu(), &second, target, 1));
    ASSERT_TRUE(vk->texture_2d_init_from_depth_render_target(vk.gpu(), &depth, target));
    EXPECT_FALSE(vk->texture_2d_init_from_color_render_target(vk.gpu(), &third, target, 2));
    EXPECT_FALSE(vk->texture_2d_init_from_depth_render_target(vk.gpu(), &third, nullptr));
    EXPECT_EQ(scene.show(scene.set_showing(&first)), kRed);
    EXPECT_EQ(scene.show(scene.set_showing(&second)), kBlue);
    EXPECT_NEAR(scene.show(scene.set_showing(&depth))[0], 128, 1);
  }
}

TEST(RenderTargets, CopiesAndLayoutChangesKeepThePixels) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  tvc::GpuRenderTarget* large = create_target(vk, 250, 10, tvc::PIXEL_FORMAT_SWAPCHAIN);
  tvc::GpuRenderTarget* small = create_target(vk, 4, 20, tvc::PIXEL_FORMAT_RGBA_U8);
  EXPECT_TRUE(vk->gpu_render_target_copy_color(large, small, 0)) << "both fresh";
  draw_into(vk, large, {1, 0, 0, 1});
  draw_into(vk, small, {0, 1, 0, 1});
  constexpr int kUndefined = 0, kGeneral = 1, kTransferSource = 6;
  EXPECT_TRUE(vk->gpu_render_target_update_color_layout(large, 0, kGeneral));
  EXPECT_TRUE(vk->gpu_render_target_update_color_layout_v4(small, 0, kUndefined, kTransferSource, 0, 0x800, 0, 0x1000));
  EXPECT_FALSE(vk->gpu_render_target_update_color_layout_v2(small, 0, kGeneral, kUndefined));
  EXPECT_TRUE(vk->gpu_render_target_copy_color(large, small, 0));
  EXPECT_EQ(std::pair(pixel_of(vk, small, 3, 9), pixel_of(vk, small, 3, 10)), std::pair(kRed, kGreen));

  // An image that shaders may write can still be drawn into and sampled.
  const int storage = vk->vk_create_storage_image(nullptr, 2, 40, tvc::PIXEL_FORMAT_RGBA_U8);
  tvc::TextureData* texture = scene.texture({1, 1, 1, 1});
  const int sampling = scene.set_showing(texture), writing = scene.empty_set();
  EXPECT_EQ(vk->descriptorset_add_resource_storage_image(writing, storage, nullptr, nullptr, 0, 0, kPixelStage), 0);
  EXPECT_EQ(vk->descriptorset_add_resource_storage_image(writing, 0, texture, nullptr, 0, 1, kPixelStage), 1);
  EXPECT_EQ(vk->descriptorset_add_resource_storage_image(writing, 0, nullptr, small, 0, 2, kPixelStage), 2);
  scene.finish(writing);
  draw_into(vk, small, {}, [&] { scene.draw_quad(sampling); });
  EXPECT_TRUE(vk->gpu_render_target_copy_from_storage_image(small, 0, storage));
  EXPECT_EQ(std::pair(pixel_of(vk, small, 1, 19), pixel_of(vk, small, 2, 19)), std::pair(kNothing, kWhite));
  EXPECT_TRUE(vk->texture_2d_copy_from_storage_image(nullptr, texture, storage));
  vk.frame([&] { scene.draw_quad(sampling); });
  EXPECT_EQ(std::pair(vk.pixel(9, 50), vk.pixel(240, 50)), std::pair(kNothing, kWhite));
}

TEST(RenderTargets, RefuseStepsOutOfOrder) {
  VulkanWindow vk;
  EXPECT_EQ(create_target(vk, 0, 4, tvc::PIXEL_FORMAT_RGBA_U8), nullptr);
  EXPECT_EQ(create_target(vk, -4, 4, tvc::PIXEL_FORMAT_RGBA_U8), nullptr);
  draw_into(vk, create_target(vk, 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 0), {});
  draw_into(vk, create_target(vk, 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 12), {});
  tvc::GpuRenderTarget* target = create_target(vk, 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 1, 4);
  EXPECT_EQ(vk->gpu_render_target_get_color_pixmap_rgba_u8(target), nullptr) << "multisampled";
  EXPECT_FALSE(vk->gpu_render_target_unbind(target) || vk->vk_gpu_render_target_submit(target) ||
               vk->gpu_render_target_bind_v2(target, 2));
  for (int i = 0; i < 4; ++i) {
    vk.frame([&] {
      EXPECT_TRUE(vk->gpu_render_target_bind(target)) << "the frame before left it bound";
      EXPECT_FALSE(vk->gpu_render_target_bind(target) || vk->vk_gpu_render_target_submit(target));
    });
  }
  EXPECT_TRUE(vk->gpu_render_target_bind(target) && vk->gpu_render_target_kill(vk.gpu(), target));
  vk->draw_triangles(3, 0);
}

TEST(RenderTargets, NeedNoWindow) {
  VulkanPlugin vk;
  vk->vk_initialize_all_gpus_at_init();
  ASSERT_TRUE(vk->initialize());
  tvc::GpuRenderTarget* target = vk->gpu_render_target_create_2d(
      vk->renderer_gpu_get_current(), 1, 1, tvc::PIXEL_FORMAT_RGBA_U8, 1, true, true, true, 0, false);
  vk->clear_color_buffer(0, 1, 0, 1);
  ASSERT_TRUE(vk->gpu_render_target_bind(target) && vk->gpu_render_target_unbind(target) &&
              vk->vk_gpu_render_target_submit(target));
  EXPECT_EQ(vk->gpu_render_target_get_color_pixmap_rgba_u8(target)[1], 255);
  EXPECT_FALSE(vk->imgui_initialize(nullptr));
}

}  // namespace
}  // namespace test::vulkan
