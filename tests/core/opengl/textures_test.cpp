#include <barrier>

#include "core/render/texture.h"
#include "core/render/texture_data.h"
#include "tests/core/opengl/gl_test.h"

namespace test {
namespace {

constexpr int kWidth = 3, kHeight = 5;  // Odd, so that wrongly padded rows show.

constexpr PIXEL_FORMAT kImageFormats[] = {PIXEL_FORMAT_RGB_U8,  PIXEL_FORMAT_BGR_U8,  PIXEL_FORMAT_RGBA_U8,
                                          PIXEL_FORMAT_BGRA_U8, PIXEL_FORMAT_RGB_F32, PIXEL_FORMAT_RGBA_F32,
                                          PIXEL_FORMAT_R_F32,   PIXEL_FORMAT_R_U8,    PIXEL_FORMAT_RG_U8};

/// Gives one pixel full red, wherever its format keeps red.
void make_red(Image& image, int x, int y) {
  const PIXEL_FORMAT format = image.get_pixel_format();
  const bool blue_first = format == PIXEL_FORMAT_BGR_U8 || format == PIXEL_FORMAT_BGRA_U8;
  const size_t index = (x + y * image.get_width()) * image.get_pixel_format_num_channels() + (blue_first ? 2 : 0);
  if (pixel_layout(format).is_float) {
    image.get_f32_ptr()[index] = 1;
  } else {
    image.get_u8_ptr()[index] = 255;
  }
}

class Textures : public AnyProfileTest {
 protected:
  TextureData& texture(TEXTURE_TYPE type) {
    TextureData& texture = textures_.emplace_back();
    texture.type = type;
    texture.generate_mipmaps = false;
    texture.filtering_mode = SAMPLER_FILTERING_NEAREST;
    return texture;
  }

  TextureData& texture_2d(PIXEL_FORMAT format, int width = kWidth, int height = kHeight) {
    TextureData& result = texture(TEXTURE_TYPE_2D);
    result.image.create(width, height, 1, format, true);
    return result;
  }

  /// The texels that show red when the bound program spreads a texture over the window, as "xy xy ...".
  std::string red_texels(int height = kHeight) {
    fill();
    std::string found;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb color = pixel((2 * x + 1) * kSize / (2 * kWidth), (2 * y + 1) * kSize / (2 * height));
        if (color.r > 200 && color.b == 0) found += (found.empty() ? "" : " ") + std::to_string(x) + std::to_string(y);
      }
    }
    return found;
  }

  void shade_2d() { shade("texture2D(map, uv)", "uniform sampler2D map;"); }

  std::deque<TextureData> textures_;
};
INSTANTIATE_TEST_SUITE_P(In, Textures, every_profile(), ::testing::PrintToStringParamName());

TEST_P(Textures, TwoDimensionalLoadsAndUpdatesInEveryFormat) {
  shade_2d();
  for (PIXEL_FORMAT format : kImageFormats) {
    for (bool use_pixel_buffer : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "format " << format << ", pixel buffer " << use_pixel_buffer);
      TextureData& map = texture_2d(format);
      map.use_pixel_buffer = use_pixel_buffer;
      make_red(map.image, 2, 4);
      ASSERT_TRUE(r.texture_load(nullptr, &map, 0));
      EXPECT_EQ(red_texels(), "24");

      make_red(map.image, 1, 3);
      make_red(map.image, 0, 0);  // Outside the rectangle.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
      EXPECT_TRUE(r.texture_2d_update(&map, 1, 2, 1, 2, true));
      EXPECT_FALSE(r.texture_2d_update(&map, 2, 0, 2, 1, true));
      EXPECT_EQ(red_texels(), "13 24");

      Image patch;
      patch.create(1, 2, 1, format, true);
      make_red(patch, 0, 1);
      EXPECT_TRUE(r.texture_2d_update_pixmap(&map, 2, 0, 1, 2, format, patch.get_pixels()));
      EXPECT_EQ(red_texels(), "21 13 24");
      EXPECT_TRUE(r.texture_unload(&map));
    }
  }
}

TEST_P(Textures, HalfFloatsTakeFloatPixels) {
  shade_2d();
  float reds[kWidth * kHeight] = {};
  TextureData& map = texture(TEXTURE_TYPE_2D);
  map.image.create(kWidth, kHeight, 1, PIXEL_FORMAT_R_F16, false, false);
  ASSERT_TRUE(r.texture_load(nullptr, &map, 0));
  reds[kWidth + 2] = 1;
  EXPECT_TRUE(r.texture_2d_update_pixmap(&map, 0, 0, kWidth, kHeight, PIXEL_FORMAT_R_F16, reds));
  EXPECT_EQ(red_texels(), "21");
}

TEST_P(Textures, OneDimensionalAndCubeLoadsAndUpdatesInEveryFormat) {
  for (PIXEL_FORMAT format : kImageFormats) {
    SCOPED_TRACE(format);
    shade("texture1D(map, uv.x)", "uniform sampler1D map;");
    TextureData& line = texture(TEXTURE_TYPE_1D);
    line.image.create(kWidth, 1, 1, format, true);
    make_red(line.image, 0, 0);
    ASSERT_TRUE(r.texture_load(nullptr, &line, 0));
    make_red(line.image, 2, 0);
    EXPECT_TRUE(r.texture_1d_update(&line, 1, 2));
    EXPECT_EQ(red_texels(1), "00 20");

    shade("textureCube(map, vec3(1 - 2 * uv, -1))", "uniform samplerCube map;");
    TextureData& cube = texture(TEXTURE_TYPE_CUBE);
    for (Image& face : cube.faces) face.create(kWidth, kWidth, 1, format, true);
    make_red(cube.faces[CUBEMAP_NEGATIVE_Z], 1, 2);
    ASSERT_TRUE(r.texture_load(nullptr, &cube, 0));
    EXPECT_EQ(red_texels(kWidth), "12");
    make_red(cube.faces[CUBEMAP_NEGATIVE_Z], 2, 1);
    EXPECT_TRUE(r.texture_cube_update(&cube));
    EXPECT_EQ(red_texels(kWidth), "21 12");
    make_red(cube.faces[CUBEMAP_NEGATIVE_Z], 0, 0);
    EXPECT_FALSE(r.texture_cube_update_face(&cube, 6));
    EXPECT_TRUE(r.texture_cube_update_face(&cube, CUBEMAP_NEGATIVE_Z));
    EXPECT_EQ(red_texels(kWidth), "00 21 12");
    cube.faces[CUBEMAP_POSITIVE_X].create(kWidth + 2, kWidth + 2, 1, format, true);
    EXPECT_FALSE(r.texture_cube_update(&cube)) << "A face of another size would overrun the texture.";
  }
}

TEST_P(Textures, MipmapsFollowThePixels) {
  shade("texture2D(map, uv * 1000)", "uniform sampler2D map;");
  TextureData& map = texture_2d(PIXEL_FORMAT_RGB_U8, 256, 256);
  map.generate_mipmaps = true;
  ASSERT_TRUE(r.texture_load(nullptr, &map, 0));
  EXPECT_EQ(map.mipmap_max_level, 9);
  EXPECT_EQ(map.filtering_mode, SAMPLER_FILTERING_TRILINEAR);
  EXPECT_EQ(map.gpu_memory_size, 3u * (4 * 256 * 256 - 1) / 3);

  for (int i = 0; i < 256 * 128; ++i) make_red(map.image, i, 0);
  r.texture_2d_update(&map, 0, 0, 256, 256, true);
  EXPECT_EQ(fill(), (Rgb{128, 0, 0}));
}

TEST_P(Textures, AddressingModes) {
  shade("texture2D(map, vec2(1.9, 0.5))", "uniform sampler2D map;");
  TextureData& map = texture_2d(PIXEL_FORMAT_RGB_U8, 2, 1);
  make_red(map.image, 0, 0);
  map.image.get_u8_ptr()[4] = 255;
  r.texture_load(nullptr, &map, 0);
  for (const auto& [mode, expected] : {std::pair{SAMPLER_ADDRESSING_MIRRORED_REPEAT, kRed},
                                       {SAMPLER_ADDRESSING_REPEAT, kGreen},
                                       {SAMPLER_ADDRESSING_CLAMP_TO_BORDER, kBlack},
                                       {SAMPLER_ADDRESSING_CLAMP_TO_EDGE, kGreen}}) {
    r.set_texture_addressing_mode(&map, mode);
    EXPECT_EQ(fill(), expected) << mode;
  }
}

TEST_P(Textures, Compression) {
  shade_2d();
  for (const auto& [name, bytes] : {std::pair{"RGB_S3TC_DXT1", 32u}, {"RGBA_S3TC_DXT5", 64u}, {"RED_RGTC1", 32u}}) {
    TextureData& map = texture_2d(PIXEL_FORMAT_RGBA_U8, 8, 8);
    map.image.fill_color_rgba_u8(255, 0, 0, 255);
    map.gpu_compression = true;
    map.compression_format = name;
    ASSERT_TRUE(r.texture_load(nullptr, &map, 0));
    EXPECT_EQ(map.gpu_memory_size_compressed, bytes) << name;
    EXPECT_EQ(fill(), kRed) << name;
  }
}

TEST_P(Textures, UnitsAreSeparateAndCanBeReset) {
  GpuProgramData& program = shade("texture2D(map, uv)", "uniform sampler2D map;");
  program.set_uniform_1i("map", 3);
  TextureData& map = texture_2d(PIXEL_FORMAT_RGB_U8);
  make_red(map.image, 1, 1);
  r.texture_load(nullptr, &map, 0);
  EXPECT_EQ(red_texels(), "");
  EXPECT_TRUE(r.texture_bind(&map, 3));
  EXPECT_FALSE(r.texture_bind(&map, 1000));
  EXPECT_EQ(red_texels(), "11");
  EXPECT_TRUE(r.reset_all_texture_units());
  EXPECT_EQ(red_texels(), "");
}

TEST_P(Textures, ReadBacksFitTheirDestination) {
  GpuRenderTarget* target =
      r.gpu_render_target_create_2d(nullptr, 2, 2, PIXEL_FORMAT_RGBA_U8, 1, true, false, true, 0, false);
  TextureData& view = texture(TEXTURE_TYPE_2D);
  ASSERT_TRUE(r.texture_2d_init_from_color_render_target(nullptr, &view, target, 0));
  ASSERT_TRUE(r.texture_2d_read_pixmap_rgba_u8(&view));
  r.gpu_render_target_resize(target, 9, 7);
  r.gpu_render_target_bind(target);
  r.clear_color_buffer(kRed4);
  r.set_scissor_state(true);
  r.set_scissor(nullptr, 8, 6, 1, 1);
  r.clear_color_buffer(kGreen4);
  r.gpu_render_target_unbind(target);

  EXPECT_FALSE(r.texture_2d_read_pixmap_rgb_u8(&view));
  ASSERT_TRUE(r.texture_2d_read_pixmap_rgba_u8(&view));
  EXPECT_EQ(view.image.get_size_in_bytes(), 9u * 7 * 4);
  TextureData& part = texture_2d(PIXEL_FORMAT_RGB_U8, 2, 1);
  EXPECT_FALSE(r.texture_2d_read_sub_pixmap(&view, &part, 8, 6, 2, 1));
  ASSERT_TRUE(r.texture_2d_read_sub_pixmap(&view, &part, 7, 6, 2, 1));
  const unsigned char* bytes = part.image.get_u8_ptr();
  EXPECT_EQ(std::vector<int>(bytes, bytes + 8), (std::vector{255, 0, 0, 255, 0, 255, 0, 255}));

  r.texture_unload(&view);
  EXPECT_TRUE(glIsTexture(target->gl_get_color_texture(0)));
}

TEST_P(Textures, ImpossibleSizesAreRefusedAndLogged) {
  const LogCapture log;
  EXPECT_FALSE(r.texture_load(nullptr, &texture(TEXTURE_TYPE_2D), 0));
  EXPECT_TRUE(log.contains("OpenGL renderer - unable to load a 2D texture with no size (0x0)"));
  EXPECT_FALSE(r.texture_load(nullptr, &texture_2d(PIXEL_FORMAT_R_U8, r.get_max_texture_size() + 1, 1), 0));
  EXPECT_TRUE(log.contains("2D texture loading failed"));
  TextureData& cube = texture(TEXTURE_TYPE_CUBE);
  for (Image& face : cube.faces) face.create(&face == &cube.faces[0] ? 8 : 2, 8, 1, PIXEL_FORMAT_RGB_U8);
  EXPECT_FALSE(r.texture_load(nullptr, &cube, 0));
}

class ShaderTextures : public Textures {};
INSTANTIATE_TEST_SUITE_P(In, ShaderTextures, ::testing::Values(GlProfile::kCore), ::testing::PrintToStringParamName());

TEST_P(ShaderTextures, ArraysAndRawRectangles) {
  shade("texture(map, vec3(uv, 1))", "uniform sampler2DArray map;");
  TextureData& array = texture(TEXTURE_TYPE_2D_ARRAY);
  array.layers.resize(2);
  for (Image& layer : array.layers) layer.create(kWidth, kHeight, 1, PIXEL_FORMAT_RGB_U8, true);
  make_red(array.layers[0], 0, 0);
  make_red(array.layers[1], 1, 4);
  ASSERT_TRUE(r.texture_load(nullptr, &array, 0));
  EXPECT_EQ(red_texels(), "14");

  shade("texture(map, uv * vec2(3, 5))", "uniform sampler2DRect map;");
  r.gl_texture_2d_rectangle_bind(
      r.gl_texture_2d_rectangle_create(kWidth, kHeight, PIXEL_FORMAT_RGB_U8, true, true, array.layers[1].get_pixels()),
      0);
  EXPECT_EQ(red_texels(), "14");
}

TEST_P(ShaderTextures, ComputeShadersWriteImages) {
  TextureData& map = texture(TEXTURE_TYPE_2D);
  map.image.create(kWidth, kHeight, 1, PIXEL_FORMAT_RGBA_F16, false, false);
  TextureData& rgb = texture_2d(PIXEL_FORMAT_RGB_U8);
  r.texture_load(nullptr, &rgb, 0);
  r.texture_load(nullptr, &map, 0);
  EXPECT_FALSE(r.image_texture_bind(&rgb, 0, DATA_ACCESS_WRITE_ONLY));
  ASSERT_TRUE(r.image_texture_bind(&map, 0, DATA_ACCESS_WRITE_ONLY));
  GpuProgramData& program = programs_.emplace_back();
  ASSERT_TRUE(load(program, GPU_SHADER_COMPUTE, R"(#version 430
      layout(local_size_x = 1) in; layout(rgba16f) writeonly uniform image2D map;
      void main() { ivec2 at = ivec2(gl_WorkGroupID); imageStore(map, at, vec4(at == ivec2(2, 3), 0, 0, 1)); })"));
  r.gpu_program_bind(&program);
  r.gpu_program_run_compute(&program, kWidth, kHeight, 1);
  r.memory_barrier_v2(GL_TEXTURE_FETCH_BARRIER_BIT);
  shade_2d();
  EXPECT_EQ(red_texels(), "23");
}

TEST_F(GlTest, TwoContextsThatBindATextureAtOnceSendEachEditOnce) {
  // Two windows draw with one texture, and both bind it in each of their frames, after the first has edited it.
  // Whichever binds first sends the edit; the last one shows.
  shade("texture2D(map, uv)", "uniform sampler2D map;");
  Texture texture;
  ASSERT_TRUE(texture.create_2d(1, 1, PIXEL_FORMAT_RGBA_U8, true));
  texture.get_data_ptr()->generate_mipmaps = false;
  // Loaded by the window that made it, before others draw with it.
  ASSERT_TRUE(texture.upload(&r, 0, false));
  constexpr int kFrames = 100;
  std::barrier frame(2);
  std::latch start(2);
  {
    const auto draw = [&](Renderer& renderer) {
      for (int i = 0; i < kFrames; ++i) {
        frame.arrive_and_wait();
        texture.bind(&renderer, 3);
        frame.arrive_and_wait();
      }
    };
    const std::jthread other = on_shared_context(window_, start, draw);
    start.arrive_and_wait();
    for (int i = 0; i < kFrames; ++i) {
      texture.set_texel_2d(0, 0, {0, i % 2 * 255.0f, (i + 1) % 2 * 255.0f, 255});
      frame.arrive_and_wait();
      texture.bind(&r, 0);
      frame.arrive_and_wait();
      ASSERT_FALSE(texture.get_data_ptr()->update_pending) << "frame " << i;
    }
  }
  texture.bind(&r, 0);
  EXPECT_EQ(fill(), kFrames % 2 ? kBlue : kGreen);
  texture.cleanup(&r);
}

}  // namespace
}  // namespace test
