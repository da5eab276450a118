#include "core/render/texture_mgr.h"

#include <gmock/gmock.h>

#include "core/kernel/kernel.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

class TextureMgrTest : public testing::Test {
 protected:
  TextureMgrTest() { Kernel::get()->start(); }
  ~TextureMgrTest() override { Kernel::get()->stop(); }

  /// A file of the colour (255, 0, 51).
  std::string png(std::size_t width, std::size_t height) {
    Image image;
    image.create(width, height, 1, PIXEL_FORMAT_RGB_U8);
    image.fill_color_rgb_u8(255, 0, 51);
    const std::string path = folder.path(utils::format("%zux%zu.png", width, height));
    EXPECT_EQ(manager.write_image_to_file(&image, path.c_str(), "png", nullptr), 1);
    return path;
  }

  test::TempDir folder;
  test::LogCapture log;
  test::RecordingRenderer renderer;
  TextureMgr& manager = *TextureMgr::get();
};

TEST_F(TextureMgrTest, LoadingFallsBackToTheDefaultCodec) {
  log.clear();
  for (const char* codec : {"tinyexr", "no such codec", "stb"}) {
    manager.set_current_image_codec_name(codec);
    Texture* texture = manager.create_texture_2d_from_file(png(3, 2).c_str(), false, PIXEL_FORMAT_RGBA_U8);
    ASSERT_NE(texture, nullptr) << codec;
    const unsigned char* last = texture->get_pixmap_u8_ptr() + 20;
    EXPECT_THAT(std::vector(last, last + 4), testing::ElementsAre(255, 0, 51, 255));
  }
  EXPECT_FALSE(log.contains("tinyexr")) << "a file of another kind is no fault of the OpenEXR codec";
}

TEST_F(TextureMgrTest, ABadImageOrFontGives0AndALogLineAndChangesNothing) {
  Texture* texture = manager.create_texture_2d_rectangle(5, 5, PIXEL_FORMAT_R_U8, true);
  const std::string cut = test::read_file(png(8, 8)).substr(0, 40);
  for (const std::string& path : {folder.write("cut", cut), folder.write("empty", ""), folder.path("absent")}) {
    log.clear();
    EXPECT_EQ(manager.load_texture_2d_from_file(texture, path.c_str(), false, PIXEL_FORMAT_RGB_U8), 0);
    EXPECT_TRUE(log.contains(path));
    log.clear();
    EXPECT_EQ(manager.load_texture_2d_from_truetype_file(texture, path.c_str(), 16, 64, 64), 0);
    EXPECT_EQ(log.count(path), 1) << "one line, that names the file";
    EXPECT_EQ(manager.create_texture_2d_from_file(path.c_str(), false, PIXEL_FORMAT_RGB_U8), nullptr);
  }
  EXPECT_EQ(manager.load_texture_2d_from_memory(texture, as_bytes(cut).data(), cut.size(), false, PIXEL_FORMAT_RGB_U8),
            0);
  EXPECT_EQ(texture->get_width(), 5u);
  EXPECT_EQ(texture->get_type(), TEXTURE_TYPE_2D_RECTANGLE);
  EXPECT_EQ(manager.get_num_resources(), 1u);
}

TEST_F(TextureMgrTest, LayersAreConvertedAndMustHaveTheArraysSize) {
  Texture* array = manager.create_texture_2d_array(4, 2, 2, PIXEL_FORMAT_RGBA_U8, true);
  EXPECT_EQ(manager.load_texture_2d_array_layer_from_file(array, 1, png(2, 2).c_str(), false), 0);
  EXPECT_EQ(manager.load_texture_2d_array_layer_from_file(array, 2, png(4, 2).c_str(), false), 0);
  ASSERT_EQ(manager.load_texture_2d_array_layer_from_file(array, 1, png(4, 2).c_str(), false), 1);
  vec4 texel;
  array->get_texel_2d_array_v2(1, 3, 1, texel.ptr());
  EXPECT_EQ(texel, vec4(1, 0, 0.2f, 1));
}

TEST_F(TextureMgrTest, CubeFacesMustBeSquareAndAlike) {
  const std::string small = png(2, 2), large = png(4, 4), oblong = png(4, 2);
  std::vector<const char*> paths(6, large.c_str());
  Texture* cube = manager.create_texture_cube(2, PIXEL_FORMAT_RGBA_U8, true);
  EXPECT_EQ(manager.load_cubemap_face_from_file(cube, CUBEMAP_POSITIVE_Y, small.c_str(), false), 0);
  ASSERT_EQ(manager.load_texture_cube_from_files(cube, paths.data(), false), 1);
  EXPECT_EQ(cube->get_cubemap_size(), 4u);
  EXPECT_EQ(manager.load_cubemap_face_from_file(cube, CUBEMAP_FACE(6), large.c_str(), false), 0);

  for (const char* bad : {small.c_str(), oblong.c_str(), static_cast<const char*>(nullptr)}) {
    log.clear();
    paths[3] = bad;
    EXPECT_EQ(manager.create_texture_cube_from_files(paths.data(), false), nullptr);
    EXPECT_TRUE(log.contains("unable to load cubemap face 3 from file"));
  }
}

TEST_F(TextureMgrTest, AFileReachesTheGpuCopyOnlyInTheTexturesPixelSize) {
  // The renderer reads the pixels in the texture's format, so the two must agree.
  const std::string file = png(4, 2);
  for (const auto& [wanted, sent] : {std::pair{PIXEL_FORMAT_RGB_U8, 1},
                                     {PIXEL_FORMAT_RGBA_U8, 1},
                                     {PIXEL_FORMAT(0), 0},
                                     {PIXEL_FORMAT_RGBA_F16, 0}}) {
    Texture* texture = manager.create_texture_2d(4, 2, PIXEL_FORMAT_RGBA_U8, true);
    renderer.calls.clear();
    log.clear();
    EXPECT_EQ(manager.update_gpu_memory_from_file(&renderer, texture, file.c_str(), false, wanted), sent) << wanted;
    EXPECT_EQ(renderer.count("texture_2d_update_pixmap"), sent) << wanted;
    EXPECT_EQ(log.contains("do not fit its pixel format"), !sent) << wanted;
  }
}

TEST_F(TextureMgrTest, AScreenshotHoldsItsRectangleFlipped) {
  const std::string path = folder.path("shot");
  ASSERT_EQ(manager.do_screenshot_v2(&renderer, path.c_str(), 10, 20, 1, 2, true, "png", nullptr), 1);
  const unsigned char* pixels =
      manager.create_texture_2d_from_file(path.c_str(), false, PIXEL_FORMAT_RGB_U8)->get_pixmap_u8_ptr();
  EXPECT_THAT(std::vector(pixels, pixels + 6), testing::ElementsAre(10, 21, 0, 10, 20, 0));

  for (const auto& [width, height] : {std::pair{0, 1}, {1, -1}, {65536, 65536}}) {
    EXPECT_EQ(manager.do_screenshot_v2(&renderer, path.c_str(), 0, 0, width, height, false, "png", nullptr), 0);
    EXPECT_EQ(manager.do_screenshot_v4(&renderer, "stb", path.c_str(), 0, 0, width, height, false, "png", nullptr), 0);
  }
}

TEST_F(TextureMgrTest, StoppingSavesQueuedScreenshotsEachInItsOwnFormat) {
  const std::pair<const char*, const char*> types[] = {
      {"png", "\x89PNG"}, {"bmp", "BM"}, {nullptr, "BM"}, {"jpg", "\xFF\xD8"}};
  for (int i = 0; i < 4; ++i) {
    manager.do_screenshot_v4(&renderer, "stb", folder.path(std::to_string(i)).c_str(), 0, 0, 256, 256, false,
                             types[i].first, nullptr);
  }
  manager.stop(nullptr);
  EXPECT_EQ(manager.screenshot_get_num_image_saved(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(test::read_file(folder.path(std::to_string(i))).starts_with(types[i].second)) << i;
}

}  // namespace
}  // namespace tvc
