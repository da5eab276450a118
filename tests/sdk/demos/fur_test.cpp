// The pictures of the fur test.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/mesh/mesh.h"
#include "sdk/demos/fur/pyrotex.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using testing::HasSubstr;

class Fur : public testing::Test, public DemoRig {
 protected:
  static constexpr int kSize = 96;

  Fur() {
    QZ.render_osi = false;
    params.clear_color = {0, 0, 1, 1};
    params.pyrotex_background_type = kBackgroundNone;
  }

  /// The only mesh whose load can be lowered.
  void use_light_sphere() {
    params.pyrotex_mesh_type = "sphere";
    params.pyrotex_num_render_passes = 6;
    params.pyrotex_num_noise_textures = 3;
  }

  void show_background(int type, double time) {
    params.pyrotex_render_furry_object = false;
    static_cast<QZ_Demo_Pyrotex&>(demo()).bkg_type = type;
    frame(time);
  }

  /// Samples from all over the window.
  std::vector<Rgb> samples() const {
    std::vector<Rgb> result;
    for (int y = 4; y < kSize; y += 8) {
      for (int x = 4; x < kSize; x += 8) result.push_back(pixel(x, y));
    }
    return result;
  }

  /// How much of the blue backdrop is hidden on a circle around the middle, by fur without any blue.
  double cover_at(double radius) const {
    constexpr int kSamples = 90;
    double blue = 0;
    for (int i = 0; i < kSamples; ++i) {
      const double angle = 2 * M_PI * i / kSamples;
      blue += pixel(demo().width / 2 + radius * std::cos(angle), demo().height / 2 + radius * std::sin(angle)).b;
    }
    return 1 - blue / kSamples / 255;
  }

  QZ_DemoParams& params = QZ.demo_params;
};

TEST_F(Fur, TheDonutHasAHoleASolidCoatAndAFringeThatThinsOut) {
  params.pyrotex_fur_img = add_image("yellow.png", 1, {{255, 255, 0, 255}});
  params.pyrotex_zoom_out = true;
  ASSERT_TRUE(start("pyrotex-gl", 200, 200));
  frame(M_PI / 2 / 0.4);  // It faces the camera, but for a turn of 9 degrees.

  // The outline of a tube of this radius around the ring of radius 8, from 26 away with a view of 60 degrees.
  const auto outline = [](double tube) {
    return 100 * std::tan(std::atan(8.0 / 26) + std::asin(tube / std::hypot(8, 26))) / std::tan(M_PI / 6);
  };
  constexpr double kSkin = 4, kHair = 3.6 * 2 / 3;
  EXPECT_EQ(cover_at(3), 0);
  EXPECT_GT(cover_at(outline(0)), 0.97);
  EXPECT_GT(cover_at(outline(kSkin + 0.1 * kHair)), 0.85);
  EXPECT_THAT(cover_at(outline(kSkin + 0.6 * kHair)), testing::AllOf(testing::Gt(0.01), testing::Lt(0.5)));
  EXPECT_EQ(pixel(2, 2), kBlue);
  EXPECT_GT(pixel(100, 100 - outline(0)).r, 80) << "it is lit";
}

/// The whole product at its default load: one frame of each object with its own background, the display and the logo.
class FurAsShipped : public Fur, public testing::WithParamInterface<const char*> {
 protected:
  static constexpr int kWidth = 800, kHeight = 450;

  static double share_changed(const std::vector<Rgb>& before, const std::vector<Rgb>& after) {
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    return double(changed) / before.size();
  }

  /// Orange pixels where the logo lies, at the bottom left.
  int logo_pixels() const {
    int orange = 0;
    for (int y = kHeight - 256; y < kHeight; y += 2) {
      for (int x = 0; x < 256; x += 2) {
        const Rgb color = pixel(x, y);
        orange += color.r > 200 && color.g > 60 && color.b < 100;
      }
    }
    return orange;
  }
};

TEST_P(FurAsShipped, ShowsTheFurryObjectItsBackgroundTheDisplayAndTheLogo) {
  QZ.render_osi = true;
  QZ.app_logo_img = "data/textures/20260406-pyrotex-logo-01.png";
  params.pyrotex_background_type = kBackgroundByMesh;
  ASSERT_TRUE(start(GetParam(), kWidth, kHeight));
  frame(1);
  const std::vector<Rgb> everything = picture();
  EXPECT_EQ(pixel(340, 8), (Rgb{204, 102, 0})) << "the title of the panel";

  params.pyrotex_render_furry_object = false;
  frame(1);
  const std::vector<Rgb> background = picture();
  EXPECT_GT(share_changed(background, everything), 0.3) << "the fur";
  params.pyrotex_render_bkg = false;
  frame(1);
  EXPECT_GT(share_changed(picture(), background), 0.8) << "the background";
  EXPECT_GT(logo_pixels(), 500);

  QZ.app_logo_img.clear();
  ASSERT_TRUE(start(GetParam(), kWidth, kHeight));
  frame(1);
  EXPECT_LT(logo_pixels(), 50) << "the display has little orange there";
}

INSTANTIATE_TEST_SUITE_P(, FurAsShipped, testing::Values("pyrotex-gl", "pyrotex-knot-gl"),
                         [](const auto& code) { return code.param[8] == 'k' ? "Knot" : "Donut"; });

TEST_F(Fur, TheFactoryChoosesTheKnotWhateverTheParameterSays) {
  params.pyrotex_background_type = kBackgroundByMesh;
  ASSERT_TRUE(start("pyrotex-knot-gl", kSize, kSize));
  EXPECT_EQ(demo().resources.get_mesh(0)->get_type(), tvc::NodeType::kMeshPQTorus);
  EXPECT_EQ(params.pyrotex_background_type, kBackgroundCave);
}

TEST_F(Fur, WhatIsMissingStopsTheTestAndIsNamed) {
  const auto failure = [&](const char* code) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start(code, 16, 16));
    return test::captured_stderr_lines();
  };
  EXPECT_THAT(failure("pyrotex-krv-gl"), HasSubstr("pyrotex-krv-gl : mesh init failed."));
  use_light_sphere();
  params.pyrotex_num_noise_textures = -1;
  EXPECT_THAT(failure("pyrotex-gl"), HasSubstr("noise textures init failed."));
  params.pyrotex_fur_img = "absent.jpg";
  EXPECT_THAT(failure("pyrotex-gl"), HasSubstr("color textures init failed."));
  params.pyrotex_bkg_img = "absent.jpg";
  EXPECT_THAT(failure("pyrotex-gl"), HasSubstr("bkg texture init failed."));
}

TEST_F(Fur, TheTintAppliesExceptInAPreset) {
  use_light_sphere();
  params.clear_color = {0, 0, 0, 1};
  params.pyrotex_tint_color = {0, 1, 0, 1};
  for (bool preset : {false, true}) {
    QZ.benchmark.enabled = QZ.benchmark.preset_mode = preset;
    ASSERT_TRUE(start("pyrotex-gl", kSize, kSize));
    demo().demo_render_frame(0);
    int red = 0, green = 0;
    for (const Rgb& sample : samples()) red += sample.r, green += sample.g;
    EXPECT_GT(green, 0);
    EXPECT_EQ(red > 0, preset);
  }
}

TEST_F(Fur, TheVramTestReportsProgressAndReadsThreeCompressedTextures) {
  use_light_sphere();
  params.pyrotex_vram_test = params.pyrotex_compressed_textures = true;
  params.pyrotex_vram_test_size_gb = 3;  // Not a listed size, so the settings below hold.
  params.pyrotex_num_noise_textures = 32;
  params.pyrotex_noise_texsize = 256;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(start("pyrotex-gl", kSize, kSize));
  EXPECT_THAT(test::captured_stdout(),
              HasSubstr("compressing and uploading data in GPU mem: 100 % (VRAM load: 2.0 MB)"));
  frame();
  EXPECT_GT(cover_at(20), 0.5);
}

TEST_F(Fur, ThePictureBackgroundIsTheCustomImageUprightAndTinted) {
  use_light_sphere();
  params.pyrotex_bkg_img_custom = add_image("flag.png", 1, {{255, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 255, 0}});
  params.pyrotex_bkg_tint_color = {0, 0, 1, 0.5f};
  ASSERT_TRUE(start("pyrotex-gl", kSize, kSize));
  show_background(kBackgroundPicture, 0);
  EXPECT_EQ(pixel(10, kSize / 4), (Rgb{128, 0, 27}));
  EXPECT_EQ(pixel(10, kSize * 3 / 4), (Rgb{0, 128, 91}));
  show_background(kBackgroundTunnel + 1, 0);
  EXPECT_EQ(pixel(10, 10), kBlue);
}

struct Level {
  const char* version;
  GlslLevel glsl;
};

class FurAtLevel : public Fur, public testing::WithParamInterface<Level> {};

TEST_P(FurAtLevel, EveryShaderDrawsAndMoves) {
  setenv("MESA_GL_VERSION_OVERRIDE", GetParam().version, 1);
  QZ.demo_opengl_version_major = GetParam().version[0] - '0';
  QZ.demo_opengl_version_minor = GetParam().version[2] - '0';
  QZ.opengl_core_profile_set = GetParam().glsl != GlslLevel::k150;
  QZ.app_logo_img = add_image("logo.png", 1, {{255, 255, 255, 0}});
  QZ.app_logo_width = QZ.app_logo_height = 2;
  use_light_sphere();
  params.pyrotex_num_render_passes = 20;
  ASSERT_TRUE(start("pyrotex-gl", kSize, kSize));
  EXPECT_EQ(demo().glsl_level, GetParam().glsl);
  frame();
  EXPECT_GT(cover_at(20), 0.5);
  EXPECT_EQ(pixel(0, kSize - 1), kWhite) << "the logo";

  for (int type : {kBackgroundVortex, kBackgroundCave, kBackgroundMarble, kBackgroundTunnel}) {
    SCOPED_TRACE(type);
    show_background(type, 1);
    const std::vector<Rgb> earlier = samples();
    std::set<int> greens;
    for (const Rgb& sample : earlier) {
      greens.insert(sample.g);
      if (type == kBackgroundCave && sample.r < 255) {
        EXPECT_EQ(sample, (Rgb{sample.r, int(0.6 * sample.r + 0.5), 0}));
      }
      if (type == kBackgroundTunnel) {
        EXPECT_NEAR(sample.g, 255 * std::tanh(3 * std::atanh(sample.b / 255.0)), 3);
      }
    }
    EXPECT_GT(greens.size(), 20u);
    show_background(type, 3);
    EXPECT_NE(samples(), earlier);
  }
}

INSTANTIATE_TEST_SUITE_P(, FurAtLevel,
                         testing::Values(Level{"2.1", GlslLevel::k120}, Level{"3.0", GlslLevel::k130},
                                         Level{"3.1", GlslLevel::k140}, Level{"3.3", GlslLevel::k150}));

}  // namespace
}  // namespace test
