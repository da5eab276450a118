// The Vulkan demos must show what their OpenGL twins do. The rig runs them under the validation layer.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

#include "core/render/renderer.h"
#include "sdk/demos/fur/pyrotex.h"
#include "sdk/demos/tessellation/facetron.h"
#include "sdk/demos/tessellation/vulkan/rock.frag.spv.h"
#include "sdk/demos/tessellation/vulkan/rock.tesc.spv.h"
#include "sdk/demos/vulkan_material.h"
#include "sdk/runtime/assets.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using Picture = std::vector<Rgb>;

/// The mean difference of a channel, from 0 to 255.
double difference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sum += std::abs(a[i].r - b.at(i).r) + std::abs(a[i].g - b.at(i).g) + std::abs(a[i].b - b.at(i).b);
  }
  return sum / (3 * a.size());
}

double brightness(const Picture& picture) { return difference(picture, Picture(picture.size())); }

class VulkanDemo : public testing::Test, public DemoRig {
 protected:
  static constexpr int kWidth = 250, kHeight = 100;

  VulkanDemo() {
    QZ.render_osi = false;
    params.clear_color = {0.2f, 0.2f, 0.2f, 1};  // The OpenGL triangle's.
    params.pyrotex_mesh_type = "sphere";         // The only one whose load can be lowered.
    params.pyrotex_num_render_passes = 6;
    params.pyrotex_num_noise_textures = 3;
    params.pyrotex_background_type = kBackgroundNone;
    params.tessellation_level = 2;
  }

  /// The picture of a demo at a time, once `prepare` has changed its options.
  template <class Demo = QZ_Demo>
  Picture shoot(
      const std::string& code, double time, void (*prepare)(Demo&) = [](Demo&) {}) {
    if (!start(code.c_str(), kWidth, kHeight)) {
      ADD_FAILURE() << code << " does not start";
      return Picture(kWidth * kHeight);
    }
    prepare(static_cast<Demo&>(demo()));
    frame(time);
    frame(time);  // The tessellation test's background follows the camera one frame late.
    return picture();
  }

  static Picture upside_down(Picture picture) {
    std::ranges::reverse(picture);
    for (auto row = picture.begin(); row != picture.end(); row += kWidth) std::reverse(row, row + kWidth);
    return picture;
  }

  QZ_DemoParams& params = QZ.demo_params;
};

TEST_F(VulkanDemo, EveryFrameInFlightShowsTheTriangleAndTheLogo) {
  QZ.app_logo_img = add_image("logo.png", 1, {{255, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 80, 128}, {0, 0, 0, 255}});
  QZ.app_logo_width = QZ.app_logo_height = 60;
  QZ.app_logo_pos_offset_x = 10;
  QZ.demo_vulkan_max_concurrent_frames = 9;  // More than the swapchain has images.
  const Picture expected = shoot("triangle-gl", 0);
  ASSERT_TRUE(start("triangle-vk", kWidth, kHeight));
  for (int i = 0; i < 10; ++i) {
    frame();
    EXPECT_LT(difference(picture(), expected), 0.5) << i;
  }
  EXPECT_EQ(pixel(20, kHeight - 45), kRed) << "the logo's top";
}

TEST_F(VulkanDemo, TheFurIsThatOfOpenGLWithALittleLessAmbientLight) {
  params.clear_color = {0, 0, 0, 1};
  params.pyrotex_cull_backfaces = true;
  // Fewer textures than the shader's array has entries, as many, and more.
  for (const auto& [textures, shells] : {std::pair(3, 6), {20, 20}, {40, 5}}) {
    params.pyrotex_num_noise_textures = textures;
    params.pyrotex_num_render_passes = shells;
    const Picture expected = shoot("pyrotex-gl", 2), fur = shoot("pyrotex-vk", 2);
    const double tolerance = 0.12 * brightness(expected);
    EXPECT_NEAR(brightness(fur), brightness(expected), tolerance) << textures;
    // With some textures left out, single hairs are in other places.
    EXPECT_TRUE(textures > 20 || difference(fur, expected) < tolerance) << textures;
  }
}

TEST_F(VulkanDemo, BothSmoothTheFurAlikeWithMultisampling) {
  params.clear_color = {0, 0, 0, 1};
  const Picture gl = shoot("pyrotex-gl", 2), vulkan = shoot("pyrotex-vk", 2);
  // The software drivers have no two samples: each draws 2X with the next count it has.
  for (const char* mode : {"2X MSAA", "4X MSAA"}) {
    SCOPED_TRACE(mode);
    QZ.msaa_text = mode;
    const Picture smooth_gl = shoot("pyrotex-gl", 2), smooth_vulkan = shoot("pyrotex-vk", 2);
    EXPECT_GT(difference(smooth_vulkan, vulkan), 0.1);
    // Unless the draws turn multisampling on, OpenGL fills all samples of a pixel alike.
    EXPECT_GT(difference(smooth_gl, gl), 0.5 * difference(smooth_vulkan, vulkan));
    EXPECT_LT(difference(smooth_vulkan, smooth_gl), 0.12 * brightness(smooth_gl));
  }
}

TEST_F(VulkanDemo, ABenchmarkCullsTheBackFacesAsOpenGLDoes) {
  params.clear_color = {0, 0, 0, 1};
  params.pyrotex_cull_backfaces = false;
  const Picture whole = shoot("pyrotex-vk", 2);
  params.pyrotex_cull_backfaces = true;
  const Picture culled = shoot("pyrotex-vk", 2);
  ASSERT_GT(difference(whole, culled), 0.3);
  QZ.benchmark.enabled = true;
  EXPECT_EQ(difference(shoot("pyrotex-vk", 2), culled), 0);
}

TEST_F(VulkanDemo, TheFurBackgroundsAreThoseOfOpenGL) {
  params.pyrotex_render_furry_object = false;
  params.pyrotex_bkg_tint_color = {0, 1, 0.5f, 0.5f};
  params.pyrotex_bkg_img =
      add_image("flag.png", 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
  const auto show = [&](const char* code, double time) {
    std::vector<Picture> pictures;
    EXPECT_TRUE(start(code, kWidth, kHeight));
    for (int type = kBackgroundNone; type <= kBackgroundTunnel + 1; ++type) {
      static_cast<QZ_Demo_Pyrotex&>(demo()).bkg_type = type;
      frame(type == kBackgroundCave ? 0 : time);  // Later, the cave has turned the other way.
      pictures.push_back(picture());
    }
    return pictures;
  };
  const std::vector<Picture> gl = show("pyrotex-gl", 3), vulkan = show("pyrotex-vk", 3);
  EXPECT_LT(difference(vulkan[kBackgroundPicture], gl[kBackgroundPicture]), 1);
  // These are computed from a pixel's row, which Vulkan counts from the top.
  for (int type : {kBackgroundCave, kBackgroundTunnel})
    EXPECT_LT(difference(upside_down(vulkan[type]), gl[type]), 1) << type;
  for (int type : {int(kBackgroundMarble), kBackgroundTunnel + 1})
    EXPECT_EQ(difference(vulkan[type], gl[kBackgroundNone]), 0) << type;

  // The vortex's dark centre wanders the same way on both.
  const auto darkest_row = [](const Picture& picture) {
    std::vector<int> green(kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 60; x < 82; ++x) green[y] += picture[y * kWidth + x].g;
    }
    return std::ranges::min_element(green) - green.begin();
  };
  EXPECT_NEAR(darkest_row(vulkan[kBackgroundVortex]), darkest_row(gl[kBackgroundVortex]), 5);
  EXPECT_GT(difference(vulkan[kBackgroundVortex], gl[kBackgroundNone]), 10);
}

TEST_F(VulkanDemo, APresetsBackgroundIsNotTinted) {
  params.pyrotex_bkg_tint_color = {0, 0, 1, 1};
  params.pyrotex_background_type = kBackgroundCave;
  QZ.benchmark.enabled = QZ.benchmark.preset_mode = true;
  const Picture cave = shoot<QZ_Demo>("pyrotex-vk", 0, [](QZ_Demo& demo) { demo.hud.osi_enabled = false; });
  EXPECT_GT(cave.front().r, 0);
  EXPECT_EQ(cave.front().b, 0);
}

TEST_F(VulkanDemo, TheRockIsThatOfOpenGLAlsoAsAWireframe) {
  const Picture solid = shoot("facetron-gl", 10);
  EXPECT_LT(difference(shoot("facetron-vk", 10), solid), 0.5);

  // A window this small has no gaps between the lines of a finer mesh.
  params.tessellation_level = 1;
  const auto wires = [](QZ_Demo_Facetron& demo) { demo.wireframe = true; };
  for (const char* code : {"facetron-gl", "facetron-vk"}) {
    EXPECT_GT(difference(shoot<QZ_Demo_Facetron>(code, 0, wires), shoot(code, 0)), 1) << code;
  }
}

TEST_F(VulkanDemo, EachFollowsAResizeWithMultisamplingAndTheDisplay) {
  QZ.msaa_text = "4X MSAA";
  QZ.app_logo_img = "data/textures/20260406-pyrotex-logo-01.png";
  params.pyrotex_background_type = kBackgroundVortex;
  for (const char* code : {"triangle-vk", "pyrotex-vk", "facetron-vk"}) {
    SCOPED_TRACE(code);
    QZ.render_osi = false;
    const Picture expected = shoot(code, 1);
    ASSERT_TRUE(start(code, 120, 150));
    frame(1);
    resize(kWidth, kHeight);
    frame(1);
    EXPECT_LT(difference(picture(), expected), 0.1);
    QZ.render_osi = true;
    for (int i = 0; i < 2; ++i) frame(1);
    EXPECT_GT(difference(picture(), expected), 10);
  }
}

TEST_F(VulkanDemo, OffScreenTheTargetGetsThePictureAndTheWindowStaysBlack) {
  params.clear_color = {0, 0, 0, 1};
  for (const char* code : {"triangle-vk", "pyrotex-vk", "facetron-vk"}) {
    SCOPED_TRACE(code);
    QZ.offscreen = false;
    QZ.msaa_text = "Off";
    const Picture expected = shoot(code, 1);
    QZ.offscreen = true;
    QZ.msaa_text = "4X MSAA";  // Of the window only.
    EXPECT_EQ(brightness(shoot(code, 1)), 0);

    std::vector<unsigned char> rgb(3 * expected.size());
    ASSERT_TRUE(demo().renderer->gpu_render_target_read_color_pixmap_rgb_u8(demo().offscreen.target(), rgb.data()));
    Picture drawn;
    for (size_t i = 0; i < rgb.size(); i += 3) drawn.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    EXPECT_LT(difference(drawn, expected), 0.1);
    resize(300, 200);
    frame(1);
  }
}

TEST_F(VulkanDemo, NoneStartsOnOpenGLAndTheTriangleNotWithoutItsShaders) {
  for (const char* code : {"triangle-vk", "pyrotex-vk", "facetron-vk"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start(new_demo(code), kWidth, kHeight));
    EXPECT_THAT(test::captured_stderr_lines(), testing::HasSubstr("requires Vulkan"));
  }
  qz_zip_assets_terminate();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(start("triangle-vk", kWidth, kHeight));
  EXPECT_THAT(test::captured_stderr_lines(), testing::HasSubstr("triangle-vk : init failed (PROG)."));
}

TEST_F(VulkanDemo, APipelineThatCannotBeBuiltLeavesNoMaterial) {
  ASSERT_TRUE(start("facetron-vk", kWidth, kHeight));
  testing::internal::CaptureStderr();
  // Stages that no pipeline can run: a tessellation control stage without a vertex stage.
  const VulkanMaterial* material = demo().resources.vulkan_material_create({
      .name = "headless",
      .modules = {{tvc::GPU_SHADER_TESS_CONTROL, embedded::rock_tesc_spv},
                  {tvc::GPU_SHADER_PIXEL, embedded::rock_frag_spv}},
      .uniform_stages = kControlStage | kPixelStage,
  });
  EXPECT_EQ(material, nullptr);
  EXPECT_THAT(test::captured_stderr_lines(), testing::HasSubstr("facetron-vk : init failed (PIPELINE)."));
}

}  // namespace
}  // namespace test
