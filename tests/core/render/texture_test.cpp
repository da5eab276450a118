#include "core/render/texture.h"

#include <gmock/gmock.h>

#include "core/render/render_target.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

class TextureTest : public testing::Test {
 protected:
  test::RecordingRenderer renderer;
  Texture texture;
};

TEST_F(TextureTest, AnEditIsSentAtTheNextBindAndOnlyThen) {
  texture.create_2d(256, 128, PIXEL_FORMAT_RGBA_U8, true);
  EXPECT_EQ(texture.get_max_number_of_mipmaps(), 9);
  texture.upload(&renderer, 0, false);
  EXPECT_EQ(texture.set_texel_2d(0, 128, {}), 0);
  texture.bind(&renderer, 0);
  EXPECT_EQ(renderer.count("texture_2d_update"), 0);

  texture.set_texel_2d(1, 1, {});
  texture.bind(&renderer, 0);
  texture.bind(&renderer, 0);
  EXPECT_EQ(renderer.count("texture_2d_update"), 1);

  texture.set_texel_2d(1, 1, {});
  texture.flip_vertical(false);
  texture.bind(&renderer, 0);
  EXPECT_EQ(renderer.count("texture_2d_update"), 1);
}

TEST_F(TextureTest, ArraysRectanglesAndNewSizesAreLoadedAgain) {
  test::RecordingRenderer renderer(API3D_VULKAN);  // OpenGL updates arrays in place.
  const auto expect_reload = [&](int loads) {
    texture.bind(&renderer, 1);
    EXPECT_EQ(renderer.count("texture_load"), loads);
    EXPECT_EQ(renderer.count("texture_unload"), loads - 1);
    EXPECT_EQ(renderer.calls.back(), "texture_bind");
  };
  texture.create_2d_array(8, 4, 2, PIXEL_FORMAT_RGB_U8, true);
  texture.upload(&renderer, 0, false);
  EXPECT_EQ(texture.set_texel_2d_array_v1(2, 0, 0, {}), 0);
  EXPECT_EQ(texture.set_texel_2d_array_v1(1, 0, 0, {}), 1);
  expect_reload(2);
  texture.create_2d_rectangle(3, 3, PIXEL_FORMAT_RGB_U8, true);
  EXPECT_EQ(texture.get_width(), 3u);
  expect_reload(3);
  texture.set_texel_2d(0, 0, {});
  expect_reload(4);
  expect_reload(4);
}

TEST_F(TextureTest, ASharedRecordIsUnloadedByItsLastTexture) {
  texture.create_2d(2, 2, PIXEL_FORMAT_RGB_U8, true);
  texture.upload(&renderer, 0, false);
  EXPECT_EQ(texture.share_texture_data(&renderer, &texture), 1);
  Texture other;
  other.share_texture_data(&renderer, &texture);
  texture.cleanup(&renderer);
  EXPECT_EQ(renderer.count("texture_unload"), 0);
  EXPECT_NE(other.get_pixmap_u8_ptr(), nullptr);
  other.cleanup(&renderer);
  EXPECT_EQ(renderer.count("texture_unload"), 1);
}

TEST_F(TextureTest, StorageThatCannotBeHadGives0AndKeepsTheType) {
  EXPECT_EQ(texture.create_cubemap(4, PIXEL_FORMAT_RGBA_F16, true), 0);
  EXPECT_EQ(texture.create_2d_array(4, 4, SIZE_MAX, PIXEL_FORMAT_R_U8, true), 0);
  EXPECT_EQ(texture.get_type(), TEXTURE_TYPE_2D);
}

TEST_F(TextureTest, AReadBackNeverWritesIntoNarrowerFreedOrBorrowedPixels) {
  unsigned char borrowed[4 * 2 * 4] = {};
  const auto expect_read_back = [&] {
    ASSERT_EQ(texture.update_pixmap_rgba_u8_from_framebuffer(&renderer), 1);
    ASSERT_EQ(texture.get_pixel_format(), PIXEL_FORMAT_RGBA_U8);
    const unsigned char* last = texture.get_pixmap_u8_ptr() + 28;
    EXPECT_THAT(std::vector(last, last + 4), testing::ElementsAre(3, 1, 0, 255));
  };
  texture.create_2d(4, 2, PIXEL_FORMAT_R_U8, true);
  expect_read_back();
  texture.get_image_ptr()->cleanup();
  expect_read_back();
  texture.set_pixmap_u8_ptr(borrowed);
  expect_read_back();
  EXPECT_THAT(borrowed, testing::Each(0));
}

TEST_F(TextureTest, AnAttachmentIsMarkedAsTheRenderTargets) {
  GpuRenderTarget target;
  target.width = target.height = 16;
  target.gl.color_textures[1] = 77;
  texture.init_color_texture_from_render_target(&target, 1);
  texture.bind(&renderer, 0);
  EXPECT_EQ(texture.get_data_ptr()->gl_texture, 77u);
  EXPECT_TRUE(texture.get_data_ptr()->borrowed_from_render_target);
  EXPECT_THAT(renderer.calls, testing::ElementsAre("texture_bind"));
}

}  // namespace
}  // namespace tvc
