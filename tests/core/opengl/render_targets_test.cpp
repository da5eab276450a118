#include "tests/core/opengl/gl_test.h"

namespace test {
namespace {

class RenderTargets : public AnyProfileTest {
 protected:
  GpuRenderTarget* target_2d(int size, PIXEL_FORMAT format = PIXEL_FORMAT_RGBA_U8, int samples = 0) {
    return r.gpu_render_target_create_2d(nullptr, size, size, format, 1, true, true, true, samples, false);
  }

  /// Red, with a green upper right quarter at depth 0.25; what lies behind that is hidden if there is a depth buffer.
  void paint(GpuRenderTarget* target) {
    r.gpu_render_target_bind(target);
    r.set_viewport(nullptr, 0, 0, target->width, target->height);
    r.clear_color_depth_buffers(kRed4, 1);
    shade();
    draw(quads({{0, 0, 1, 1, -0.5f, kGreen4}, {0, 0, 1, 1, 0, kBlue4}}));
    r.gpu_render_target_unbind(target);
    r.set_viewport(nullptr, 0, 0, kSize, kSize);
  }

  /// The lower left and the upper right of the window, covered with a GLSL expression.
  std::pair<Rgb, Rgb> show(const std::string& color, const std::string& declarations) {
    shade(color, declarations);
    fill();
    return corners();
  }
  std::pair<Rgb, Rgb> show_2d() { return show("texture2D(map, uv)", "uniform sampler2D map;"); }
  std::pair<Rgb, Rgb> corners() const { return {pixel(kLow, kLow), pixel(kHigh, kHigh)}; }

  static constexpr std::pair<Rgb, Rgb> kPainted{kRed, kGreen}, kPaintedDepth{kRed, {64, 0, 0}};
};
INSTANTIATE_TEST_SUITE_P(In, RenderTargets, every_profile(), ::testing::PrintToStringParamName());

TEST_P(RenderTargets, TextureTargetsInEveryFormatBeforeAndAfterAResize) {
  for (int format : {1, 2, 3, 4, 5, 6, 9, 11, 12}) {
    SCOPED_TRACE(format);
    GpuRenderTarget* target =
        r.gpu_render_target_create_2d(nullptr, 8, 8, PIXEL_FORMAT(format), 1, false, true, true, 0, true);
    ASSERT_TRUE(target);
    for (int size : {8, 300}) {
      ASSERT_TRUE(r.gpu_render_target_resize(target, size, size));
      paint(target);
      r.gpu_render_target_bind_color_tex(target, 0, 0);
      EXPECT_EQ(show_2d(), kPainted);
      r.gpu_render_target_bind_depth_tex(target, 0);
      EXPECT_EQ(show("vec4(texture2D(map, uv).r, 0, 0, 1)", "uniform sampler2D map;"), kPaintedDepth);
    }
    EXPECT_FALSE(r.gpu_render_target_resize(target, 1 << 20, 1));
    r.gpu_render_target_kill(nullptr, target);
  }
}

TEST_P(RenderTargets, ReadBackTakesTheTargetsOwnTextureOrRefuses) {
  GpuRenderTarget* rectangle =
      r.gpu_render_target_create_rect(nullptr, 3, 3, PIXEL_FORMAT_RGB_U8, 1, true, true, false, 0);
  for (GpuRenderTarget* target : {target_2d(3), rectangle}) {
    paint(target);
    std::vector<unsigned char> rgb(3 * 3 * 3);
    ASSERT_TRUE(r.gpu_render_target_read_color_pixmap_rgb_u8(target, rgb.data()));
    EXPECT_EQ(std::pair(Rgb{rgb[0], rgb[1], rgb[2]}, Rgb{rgb[24], rgb[25], rgb[26]}), kPainted);
  }
  unsigned char rgba[3 * 3 * 4];
  for (GpuRenderTarget* target :
       {target_2d(3, PIXEL_FORMAT_RGBA_U8, 4),
        r.gpu_render_target_create_rb(nullptr, 3, 3, PIXEL_FORMAT_RGBA_U8, true, 1, true, 0),
        r.gpu_render_target_create_cube(nullptr, 3, PIXEL_FORMAT_RGBA_U8, true, DEPTH_NONE, true, true),
        r.gpu_render_target_create_2d_array(nullptr, 2, false, 3, 3, PIXEL_FORMAT_RGBA_U8, DEPTH_NONE, true, true),
        r.gpu_render_target_create_depth_rect(nullptr, 3, 3, true, true)}) {
    ASSERT_TRUE(target);
    EXPECT_FALSE(r.gpu_render_target_read_color_pixmap_rgba_u8(target, rgba));
  }
}

TEST_P(RenderTargets, MultisampledTargetsResolveToSmoothEdges) {
  GpuRenderTarget* resolved = target_2d(kSize);
  r.enable_state("GL_MULTISAMPLE");
  shade();
  // More samples than the driver has are cut down.
  for (GpuRenderTarget* target :
       {target_2d(8, PIXEL_FORMAT_RGBA_U8, 1000),
        r.gpu_render_target_create_rb(nullptr, 8, 8, PIXEL_FORMAT_BGRA_U8, true, 1, true, 4)}) {
    ASSERT_TRUE(target);
    r.gpu_render_target_resize(target, kSize, kSize);
    r.gpu_render_target_bind(target);
    clear();
    draw(quads({{.right = 1.0f / kSize}}));  // Ends in the middle of a pixel.
    r.gpu_render_target_unbind(target);
    ASSERT_TRUE(
        r.fbo_resolve_multisampling(target->gl.framebuffer, kSize, kSize, resolved->gl.framebuffer, kSize, kSize));
    clear();
    ASSERT_TRUE(r.fbo_blit(resolved->gl.framebuffer, 0, 0, kSize, kSize, 0, 0, 0, kSize, kSize, true, false));
    EXPECT_EQ(corners(), std::pair(kWhite, kBlack));
    EXPECT_EQ(pixel(), (Rgb{128, 128, 128}));
  }
}

TEST_P(RenderTargets, CubeFacesWithADepthCubeAfterAResize) {
  GpuRenderTarget* cube =
      r.gpu_render_target_create_cube(nullptr, 4, PIXEL_FORMAT_RGB_U8, true, DEPTH_LAYERED_TEXTURE, false, true);
  ASSERT_TRUE(cube);
  r.gpu_render_target_resize(cube, 32, 32);
  r.gpu_render_target_bind(cube);
  ASSERT_TRUE(r.gpu_render_target_cubemap_set_draw_face(cube, CUBEMAP_NEGATIVE_Z));
  r.gpu_render_target_unbind(cube);
  paint(cube);
  r.gpu_render_target_bind_color_cubemap(cube, 0);
  EXPECT_EQ(show("textureCube(map, vec3(1 - 2 * uv, -1))", "uniform samplerCube map;"), kPainted);
  r.gpu_render_target_bind_depth_cubemap(cube, 0);
  EXPECT_EQ(show("vec4(textureCube(map, vec3(1 - 2 * uv, -1)).r, 0, 0, 1)", "uniform samplerCube map;"), kPaintedDepth);
}

TEST_P(RenderTargets, BindingsNestAndAKilledTargetLeavesTheStack) {
  GpuRenderTarget *a = target_2d(4), *b = target_2d(4), *c = target_2d(4);
  for (GpuRenderTarget* target : {a, b, c}) r.gpu_render_target_bind(target);
  r.gpu_render_target_kill(nullptr, b);
  EXPECT_EQ(r.gpu_render_target_get_current(), c);
  r.gpu_render_target_unbind(a);  // The top goes, whatever is named.
  EXPECT_EQ(r.gpu_render_target_get_current(), a);
  EXPECT_EQ(unsigned(r.fbo_get_current_bound()), a->gl.framebuffer);
  r.gpu_render_target_kill(nullptr, a);
  EXPECT_EQ(r.gpu_render_target_get_current(), nullptr);
  EXPECT_EQ(r.fbo_get_current_bound(), 0);
}

TEST_P(RenderTargets, ImpossibleTargetsAreRefusedAndLogged) {
  const LogCapture log;
  EXPECT_EQ(target_2d(0), nullptr);
  EXPECT_TRUE(log.contains("GPU render target - FBO creation error: 8CD6"));
  EXPECT_FALSE(
      r.gpu_render_target_create_2d_array(nullptr, 12, true, 4, 4, PIXEL_FORMAT_RGBA_U8, DEPTH_NONE, true, true));
  EXPECT_TRUE(log.contains("number of layers limited to 8"));
}

TEST_P(RenderTargets, ShadowPass) {
  // The light looks along z like the camera, but from half a window further left.
  mat4 light_view;
  light_view.m[12] = 1;
  GpuRenderTarget* shadow_map = r.gpu_render_target_create_depth_2d(nullptr, kSize, kSize, false, true);
  ASSERT_TRUE(shadow_map);
  r.gpu_render_target_bind(shadow_map);
  r.shadow_mapping_enable_zpass_states();
  shade();
  draw(quads({{.left = 0, .top = 0, .z = -0.5f}}));
  r.shadow_mapping_disable_zpass_states();
  r.gpu_render_target_unbind(shadow_map);

  const std::string lookup = "(map, (tve3d_TextureMatrix * vec4(2 * uv - 1, 0, 1)).xyz)";
  GpuProgramData& lit =
      shade("vec4(vec3(" + (profile_ == GlProfile::kLegacy ? "shadow2D" : std::string("texture")) + lookup + "), 1)",
            "uniform sampler2DShadow map; uniform mat4 tve3d_TextureMatrix;");
  lit.set_uniform_1i("map", 2);
  r.shadow_mapping_prepare_light_pass(shadow_map, 2, mat4(), light_view, &lit);
  r.shadow_mapping_finish_light_pass(nullptr, 2);
  r.set_color_buffer_writing_state(false);
  fill();  // The light pass draws only where an earlier pass left the same depth.
  r.set_color_buffer_writing_state(true);
  r.shadow_mapping_prepare_light_pass(shadow_map, 2, mat4(), light_view, &lit);
  draw(quads({{}, {.z = -0.9f}}));
  r.shadow_mapping_finish_light_pass(shadow_map, 2);
  EXPECT_EQ(pixel(kLow, kLow), kBlack);
  EXPECT_EQ(pixel(kLow, kHigh), kWhite);
}

class ShaderRenderTargets : public RenderTargets {};
INSTANTIATE_TEST_SUITE_P(In, ShaderRenderTargets, ::testing::Values(GlProfile::kCore),
                         ::testing::PrintToStringParamName());

TEST_P(ShaderRenderTargets, ArrayLayersAfterAResize) {
  GpuRenderTarget* array =
      r.gpu_render_target_create_2d_array(nullptr, 3, false, 4, 4, PIXEL_FORMAT_RGB_U8, DEPTH_TEXTURE_2D, false, true);
  ASSERT_TRUE(array);
  r.gpu_render_target_resize(array, 32, 16);
  r.gpu_render_target_bind(array);
  EXPECT_FALSE(r.gpu_render_target_texture_2d_array_set_draw_layer(array, 3));
  EXPECT_TRUE(r.gpu_render_target_texture_2d_array_set_draw_layer(array, 2));
  r.gpu_render_target_unbind(array);
  paint(array);
  r.gpu_render_target_bind_color_tex(array, 0, 0);
  EXPECT_EQ(show("texture(map, vec3(uv, 2))", "uniform sampler2DArray map;"), kPainted);
}

TEST_P(ShaderRenderTargets, SeveralRectangleAttachments) {
  GpuRenderTarget* target =
      r.gpu_render_target_create_rect(nullptr, 4, 4, PIXEL_FORMAT_RGBA_F32, 12, false, true, false, 0);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->num_color_targets, 8u);
  r.gpu_render_target_bind(target);
  r.gpu_render_target_clear_color_buffer(target, 0, 1, 0, 0, 1);
  r.gpu_render_target_clear_color_buffer(target, 7, 0, 0, 1, 1);
  r.gpu_render_target_unbind(target);
  r.gpu_render_target_bind_color_tex(target, 7, 0);
  EXPECT_EQ(show("texture(map, uv * 4)", "uniform sampler2DRect map;").first, kBlue);
}

TEST_P(ShaderRenderTargets, IntegerFormatsHoldWholeNumbers) {
  for (int format = 13; format <= 30; ++format) {
    GpuRenderTarget* target = target_2d(4, PIXEL_FORMAT(format));
    ASSERT_TRUE(target) << format;
    const bool is_signed = (format - 13) / 3 % 2 == 1;
    const GLint value[4] = {100};
    r.gpu_render_target_bind(target);
    is_signed ? r.entry_points().glClearBufferiv(GL_COLOR, 0, value)
              : r.entry_points().glClearBufferuiv(GL_COLOR, 0, reinterpret_cast<const GLuint*>(value));
    r.gpu_render_target_unbind(target);
    r.gpu_render_target_bind_color_tex(target, 0, 0);
    EXPECT_EQ(show("vec4(texture(map, uv).r / 255.0, 0, 0, 1)",
                   is_signed ? "uniform isampler2D map;" : "uniform usampler2D map;")
                  .first,
              (Rgb{100, 0, 0}))
        << format;
  }
}

}  // namespace
}  // namespace test
