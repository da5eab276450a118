// The tessellation test on both APIs, with plain maps whose effect can be calculated.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "sdk/demos/tessellation/facetron.h"
#include "sdk/runtime/assets.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

class Tessellation : public testing::TestWithParam<const char*>, public DemoRig {
 protected:
  static constexpr int kSize = 160;
  static constexpr double kTime = 10;  ///< The camera is far enough to see all of the rock.

  Tessellation() {
    qz_zip_assets_terminate();
    QZ.render_osi = false;
    QZ.demo_params.tessellation_level = 2;
  }

  void add_map(const std::string& name, tvc::vec4u8 color) {
    add_image("data/textures/Rocks001_4K/Rocks001_4K_" + name + ".jpg", 1, {color});
  }
  void add_required_maps() {
    add_map("Color", {0, 255, 0, 255});
    add_map("Normal", {128, 128, 255, 255});
  }

  QZ_Demo_Facetron& facetron() const { return static_cast<QZ_Demo_Facetron&>(demo()); }

  /// Shows the rock in white ambient light alone.
  void show() {
    ASSERT_TRUE(start(GetParam(), kSize, kSize));
    facetron().light_ambient = {1, 1, 1, 1};
    facetron().light_diffuse = {0, 0, 0, 1};
    for (int i = 0; i < 2; ++i) frame(kTime);
  }

  /// Of the ball that would cover as many pixels as are green.
  double radius() const {
    const auto area = std::ranges::count_if(picture(), [](Rgb c) { return c.g > std::max(c.r, c.b) + 10; });
    const double distance =
        std::hypot(4 * std::cos(0.3 * kTime), 1 + std::cos(0.25 * kTime), 5 * std::sin(0.15 * kTime));
    return distance * std::sin(std::atan(std::sqrt(area / M_PI) / (kSize / 2) * std::tan(M_PI / 6)));
  }

  /// Without the grey of a highlight.
  int green_in_the_middle() const {
    const Rgb color = pixel(kSize / 2, kSize / 2);
    return color.g - color.r;
  }
};

TEST_P(Tessellation, TheOptionalMapsDisplaceAndDarkenTheBall) {
  add_required_maps();
  ASSERT_NO_FATAL_FAILURE(show());
  EXPECT_NEAR(radius(), 2, 0.03);
  EXPECT_NEAR(green_in_the_middle(), 0.9 * 255, 2);
  const Rgb sky = pixel(2, 2), floor = pixel(2, kSize - 2);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(floor.r, floor.b + 30);

  add_map("Displacement", {255, 255, 255, 255});
  add_map("AmbientOcclusion", {128, 128, 128, 255});
  ASSERT_NO_FATAL_FAILURE(show());
  EXPECT_NEAR(radius(), 2.5, 0.03);
  EXPECT_NEAR(green_in_the_middle(), 0.9 * 128, 2);

  facetron().displ_factor = 0.2f;
  facetron().uv_tiling_u = facetron().uv_tiling_v = 0;
  frame(kTime);
  EXPECT_NEAR(radius(), 2.2, 0.03);
  EXPECT_NEAR(green_in_the_middle(), 0.9 * 128, 2);
}

TEST_P(Tessellation, TheFactorMakesTheVerticesThatTheMapDisplaces) {
  // With this tiling, the sphere's own vertices all lie where the map repeats, with a ridge between each two.
  add_required_maps();
  const tvc::vec4u8 flat{128, 128, 128, 255}, ridge{255, 255, 255, 255};
  add_image("data/textures/Rocks001_4K/Rocks001_4K_Displacement.jpg", 4, {flat, ridge, ridge, flat});
  ASSERT_NO_FATAL_FAILURE(show());
  facetron().uv_tiling_u = 80;
  facetron().tess_factor = 1;
  frame(kTime);
  EXPECT_NEAR(radius(), 2, 0.03);
  facetron().tess_factor = 2;
  frame(kTime);
  EXPECT_GT(radius(), 2.3);
}

TEST_P(Tessellation, ItNeedsTwoMapsAndABenchmarkHasAFixedFactor) {
  add_map("Color", {0, 255, 0, 255});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(start(GetParam(), kSize, kSize));
  EXPECT_THAT(test::captured_stderr_lines(), testing::HasSubstr(" : textures init failed."));

  add_required_maps();
  QZ.benchmark.enabled = true;
  ASSERT_TRUE(start(GetParam(), kSize, kSize));
  EXPECT_EQ(facetron().tess_factor, 32);
}

INSTANTIATE_TEST_SUITE_P(Apis, Tessellation, testing::Values("facetron-gl", "facetron-vk"),
                         [](const auto& info) { return info.index == 0 ? "OpenGL" : "Vulkan"; });

}  // namespace
}  // namespace test
