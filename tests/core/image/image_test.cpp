#include "core/image/image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tvc {
namespace {

using Values = std::vector<float>;

Image make_image(std::size_t width, std::size_t height, PIXEL_FORMAT format, const Values& values) {
  Image image;
  image.create(width, height, 1, format);
  if (image.get_f32_ptr()) {
    std::ranges::copy(values, image.get_f32_ptr());
  } else {
    std::ranges::copy(values, image.get_u8_ptr());
  }
  return image;
}

Values values_of(const Image& image) {
  const std::size_t count = image.get_width() * image.get_height() * image.get_pixel_format_num_channels();
  if (const float* floats = image.get_f32_ptr()) return {floats, floats + count};
  return {image.get_u8_ptr(), image.get_u8_ptr() + count};
}

TEST(Image, ConvertsBetweenFormats) {
  const struct {
    PIXEL_FORMAT from;
    Values source;
    PIXEL_FORMAT to;
    Values expected;
  } kCases[] = {
      {PIXEL_FORMAT_RGB_U8, {1, 2, 3}, PIXEL_FORMAT_BGR_U8, {1, 2, 3}},
      {PIXEL_FORMAT_RGBA_U8, {1, 2, 3, 7}, PIXEL_FORMAT_BGRA_U8, {1, 2, 3, 7}},
      {PIXEL_FORMAT_R_U8, {9}, PIXEL_FORMAT_RGBA_U8, {9, 0, 0, 255}},
      {PIXEL_FORMAT_RGBA_U8, {1, 2, 3, 4}, PIXEL_FORMAT_RG_U8, {1, 2}},
      {PIXEL_FORMAT_RGBA_U8, {255, 51, 0, 7}, PIXEL_FORMAT_RGBA_F32, {1, 0.2f, 0, 1}},
      {PIXEL_FORMAT_RGBA_F32, {1.2f, 0.5f, -3, 0}, PIXEL_FORMAT_RGBA_U8, {255, 127, 0, 255}},
      {PIXEL_FORMAT_R_F32, {4}, PIXEL_FORMAT_RGB_F32, {4, 0, 0}},
  };
  for (const auto& [from, source, to, expected] : kCases) {
    Image image = make_image(1, 1, from, source);
    EXPECT_TRUE(image.update_pixel_format(to));
    EXPECT_EQ(image.get_pixel_format(), to);
    EXPECT_EQ(values_of(image), expected) << from << " to " << to;
  }
}

TEST(Image, HoldsOnlyABufferThatMatchesItsSizeAndFormat) {
  Image image = make_image(1, 1, PIXEL_FORMAT_RGB_U8, {1, 2, 3});
  EXPECT_FALSE(image.create(std::size_t{1} << 32, std::size_t{1} << 32, 1, PIXEL_FORMAT_R_U8));
  EXPECT_FALSE(image.create(1, 1, 1, PIXEL_FORMAT_RGBA_F16));
  EXPECT_FALSE(image.update_pixel_format(PIXEL_FORMAT_RGBA_F16));
  EXPECT_FALSE(image.fill_color_rgba_u8(0, 0, 0, 0));
  EXPECT_FALSE(image.update_pixmap_r_f32("four"));
  image = *&image;
  EXPECT_EQ(values_of(image), (Values{1, 2, 3}));

  const Image floats = make_image(1, 1, PIXEL_FORMAT_R_F32, {5});
  image = floats;
  EXPECT_EQ(image.get_u8_ptr(), nullptr);
  EXPECT_NE(image.get_f32_ptr(), floats.get_f32_ptr());
  EXPECT_EQ(image.get_r(0), 5);

  image.create(8, 8, 1, PIXEL_FORMAT_RGB_U8, false, false);
  EXPECT_TRUE(image.update_pixel_format(PIXEL_FORMAT_RGBA_F32));
  EXPECT_FALSE(image.has_pixels());
}

TEST(Image, FlipsWholePixelsAndLeavesACodecsAlone) {
  std::uint8_t decoded[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Image image;
  image.create(2, 3, 1, PIXEL_FORMAT_RG_U8, false, false);
  EXPECT_FALSE(image.flip_vertical());
  image.set_codec_ptr(decoded);
  EXPECT_TRUE(image.flip_vertical());
  EXPECT_EQ(values_of(image), (Values{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
  EXPECT_TRUE(image.flip_horizontal());
  EXPECT_EQ(values_of(image), (Values{11, 12, 9, 10, 7, 8, 5, 6, 3, 4, 1, 2}));
  EXPECT_EQ(decoded[0], 1);

  image.create(100, 100, 1, PIXEL_FORMAT_RG_U8, false, false);
  EXPECT_FALSE(image.has_pixels());
  EXPECT_EQ(image.get_codec_ptr(), decoded);
}

TEST(Image, BytePixelsAreWrittenIn255AndReadIn1) {
  Image image;
  image.create(2, 2, 1, PIXEL_FORMAT_RGB_U8, true);
  EXPECT_TRUE(image.set_pixel_2d(1, 1, {255, 128.7f, -1, 0}));
  vec4 pixel;
  EXPECT_TRUE(image.get_pixel(3, pixel.ptr()));
  EXPECT_EQ(pixel, vec4(1, 128 / 255.0f, 1, 1));
  EXPECT_FALSE(image.set_pixel(4, pixel));
  EXPECT_EQ(image.get_r(4), -1);
}

TEST(Image, AlphaTools) {
  Image image = make_image(2, 1, PIXEL_FORMAT_RGBA_U8, {10, 20, 31, 0, 200, 200, 200, 0});
  EXPECT_TRUE(image.update_alpha_channel_smooth(100));
  EXPECT_EQ(values_of(image), (Values{10, 20, 31, 20, 200, 200, 200, 255}));
  EXPECT_TRUE(image.update_alpha_channel_binary({198, 202, 200, 0}, 2));
  EXPECT_EQ(values_of(image), (Values{10, 20, 31, 255, 200, 200, 200, 0}));
  EXPECT_TRUE(image.convert_rgba_to_grey_alpha());
  EXPECT_EQ(values_of(image), (Values{10, 255, 200, 0}));

  const Image map = make_image(2, 1, PIXEL_FORMAT_R_F32, {0.5f, 1});
  const Image narrow = make_image(1, 1, PIXEL_FORMAT_R_F32, {0});
  EXPECT_TRUE(image.inject_opacity_map_to_alpha_channel(&map));
  EXPECT_FALSE(image.inject_opacity_map_to_alpha_channel(&narrow));
  EXPECT_EQ(values_of(image), (Values{10, 127, 200, 255}));
}

TEST(Image, NoiseDependsOnlyOnItsSeed) {
  const auto noise = [](unsigned seed) {
    Image image;
    image.create(16, 8, 1, PIXEL_FORMAT_RGB_U8);
    image.fill_with_noise(20, {0, 0, 0, 1}, {1, 0, 0, 1}, seed);
    return values_of(image);
  };
  EXPECT_EQ(noise(1), noise(1));
  EXPECT_NE(noise(1), noise(2));
  const auto dots = std::ranges::count(noise(1), 255);
  EXPECT_TRUE(dots > 10 && dots <= 20) << dots;
}

}  // namespace
}  // namespace tvc
