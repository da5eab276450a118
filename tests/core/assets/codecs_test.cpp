#include <gtest/gtest.h>

#include "core/assets/image_codecs.h"
#include "core/image/image.h"
#include "core/runtime/bytes.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

Bytes bytes_of(const Image& image) { return to_bytes({image.get_u8_ptr(), image.get_size_in_bytes()}); }

/// Of an odd width, so that rows need padding.
Image make_pattern(PIXEL_FORMAT format) {
  Image image;
  image.create(37, 11, 1, format);
  for (std::size_t i = 0; i < image.get_size_in_bytes(); ++i)
    image.get_u8_ptr()[i] = static_cast<std::uint8_t>(i * i / 3);
  return image;
}

/// The fixtures were written by ImageMagick: two orange pixels above two blue ones.
void expect_fixture_pixels(const Image& image) {
  ASSERT_EQ(std::pair(image.get_width(), image.get_height()), std::pair(2ul, 2ul));
  vec4 top, bottom;
  ASSERT_TRUE(image.get_f32_ptr() && image.get_pixel_2d(1, 0, top.ptr()) && image.get_pixel_2d(0, 1, bottom.ptr()));
  EXPECT_TRUE(top.get_vec3().is_equal({1, 0.5f, 0.25f}, 0.01f)) << top.x << ' ' << top.y << ' ' << top.z;
  EXPECT_TRUE(bottom.get_vec3().is_equal({0, 0, 1}, 0.01f));
}

class Codecs : public testing::Test {
 protected:
  std::string saved(Image image, const char* type, const char* options = nullptr) {
    return stb_.save_image_to_file(&image, path_.c_str(), type, options) ? test::read_file(path_) : "refused";
  }

  ImageCodecStb stb_;
  const test::TempDir dir_;
  const std::string path_ = dir_.path("image");
  Image loaded_;
};

TEST_F(Codecs, LosslessRoundTripsAreExact) {
  for (const char* type : {"png", "bmp", "tga"}) {
    for (const PIXEL_FORMAT format : {PIXEL_FORMAT_R_U8, PIXEL_FORMAT_RGB_U8, PIXEL_FORMAT_RGBA_U8}) {
      saved(make_pattern(format), type);
      ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), true, format));
      EXPECT_TRUE(bytes_of(loaded_) == bytes_of(make_pattern(format))) << type << ' ' << format;
    }
  }
}

TEST_F(Codecs, TheRequestedFormatChoosesTheChannels) {
  saved(make_pattern(PIXEL_FORMAT_RGBA_U8), "png");
  for (const auto& [wanted, got] : {std::pair{0, 1}, {2, 1}, {4, 1}, {9, 1}, {6, 6}, {7, 7}, {12, 12}}) {
    ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), false, static_cast<PIXEL_FORMAT>(wanted)));
    EXPECT_EQ(loaded_.get_pixel_format(), got) << wanted;
  }
}

TEST_F(Codecs, TypeAndQualityAreReadExactly) {
  Image image = make_pattern(PIXEL_FORMAT_RGB_U8);
  const std::string usual = saved(image, "jpg", "quality_90");
  EXPECT_TRUE(usual.starts_with("\xFF\xD8"));
  EXPECT_TRUE(saved(image, nullptr) == usual && saved(image, "", "quality_75") == usual);
  EXPECT_LT(saved(image, "jpg", "quality_10").size(), usual.size());
  EXPECT_EQ(saved(image, "PNG"), "refused");
  EXPECT_FALSE(stb_.save_image_to_file(&image, "/dev/full", "png", nullptr));
}

TEST_F(Codecs, FloatsAreWrittenAsBytesInTheTypeAskedFor) {
  Image image;
  image.create(1, 1, 1, PIXEL_FORMAT_RGBA_F32);
  image.fill_color_rgba_f32(1.2f, 0.5f, -1, 0.25f);
  EXPECT_TRUE(saved(image, "png").starts_with("\x89PNG"));
  ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_EQ(bytes_of(loaded_), (Bytes{255, 127, 0, 63}));
  EXPECT_EQ(saved(image, "gif"), "refused");
}

TEST_F(Codecs, HdrAndOpenExrFilesOfAnotherProgramLoad) {
  ASSERT_TRUE(stb_.load_hdr_image_from_file(&loaded_, test::source_path("tests/core/assets/data/two_rows.hdr").c_str(),
                                            false, PIXEL_FORMAT_RGB_U8));
  expect_fixture_pixels(loaded_);
  ASSERT_TRUE(ImageCodecTinyEXR().load_image_from_file(
      &loaded_, test::source_path("tests/core/assets/data/two_rows.exr").c_str(), false, PIXEL_FORMAT_RGB_U8));
  EXPECT_EQ(loaded_.get_pixel_format(), PIXEL_FORMAT_RGBA_F32);
  expect_fixture_pixels(loaded_);
}

TEST_F(Codecs, ABadFileLeavesTheImageAsItWas) {
  const test::LogCapture log;
  loaded_ = make_pattern(PIXEL_FORMAT_RGB_U8);
  const std::string cut_png = dir_.write("cut.png", saved(loaded_, "png").substr(0, 60));
  const std::string cut_exr =
      dir_.write("cut.exr", test::read_file(test::source_path("tests/core/assets/data/two_rows.exr")).substr(0, 200));
  EXPECT_FALSE(stb_.load_image_from_file(&loaded_, cut_png.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_FALSE(ImageCodecTinyEXR().load_image_from_file(&loaded_, cut_exr.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_TRUE(log.contains("[tinyexr] loading " + cut_exr + " failed"));
  EXPECT_TRUE(bytes_of(loaded_) == bytes_of(make_pattern(PIXEL_FORMAT_RGB_U8)));
}

}  // namespace
}  // namespace tvc
