// The Julia set, the instancing test and the fractal flame.

#include <gmock/gmock.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>

#include "core/mesh/mesh.h"
#include "sdk/demos/flame/transforms.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using testing::HasSubstr;

class SmallDemo : public testing::Test, public DemoRig {
 protected:
  static constexpr int kSize = 64;
  static constexpr Rgb kGrey{51, 51, 51};

  SmallDemo() {
    QZ.render_osi = false;
    QZ.demo_params.lumora_num_instances = 2000;
    QZ.fractal_flame_points = 20'000;
  }

  void add_loose_files() { std::filesystem::create_symlink(build_path("bin/data"), QZ.app_dir + "data"); }

  /// What a start that has to fail tells on the standard error.
  std::string refusal_of(const char* code) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start(code, kSize, kSize));
    return test::captured_stderr_lines();
  }

  std::vector<Rgb> picture() const {
    std::vector<Rgb> pixels;
    for (int i = 0; i < kSize * kSize; ++i) pixels.push_back(pixel(i % kSize, i / kSize));
    return pixels;
  }
};

struct JuliaCase {
  const char *name, *code, *gl_version;
};

class Julia : public SmallDemo, public testing::WithParamInterface<JuliaCase> {};

TEST_P(Julia, IsBlackWherePointsStayAndGreyWhereTheyLeaveEarly) {
  setenv("MESA_GL_VERSION_OVERRIDE", GetParam().gl_version, 1);
  ASSERT_TRUE(start(GetParam().code, kSize, kSize));
  frame(2);

  const std::complex<double> c(0.238498 + 0.002 * std::cos(0.555), 0.519198 + 0.002 * std::sin(0.555));
  const std::complex<double> center(0.3 * std::cos(0.5), 0.3 * std::sin(1.0));
  const double size = 0.4 + 0.5 * (1 + std::cos(0.4)) / 2;
  int stayed = 0, left_early = 0, wrong = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      auto z = center + size * std::complex((x + 0.5) / kSize - 0.5, 0.5 - (y + 0.5) / kSize);
      int steps = 0;
      for (; steps < 120 && std::norm(z) <= 4; ++steps) z = z * z + c;
      if (steps >= 19 && steps < 120) continue;
      ++(steps == 120 ? stayed : left_early);
      const double grey = 255 * (steps % 120) / 120.0 / 0.167;
      const Rgb seen = pixel(x, y);
      wrong += std::abs(seen.r - grey) > 8 || seen.b != seen.r;
    }
  }
  EXPECT_GT(stayed, 500);
  EXPECT_GT(left_early, 500);
  EXPECT_LT(wrong, 10);
}

INSTANTIATE_TEST_SUITE_P(Contexts, Julia,
                         testing::Values(JuliaCase{"Gl21", "julia32-gl", "2.1"}, JuliaCase{"Gl30", "julia32-gl", "3.0"},
                                         JuliaCase{"Gl45", "julia32-gl", "4.5COMPAT"},
                                         JuliaCase{"Fp64", "julia64-gl", "4.0COMPAT"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SmallDemo, OpenGl33RunsTheFlameButNotDoublePrecision) {
  setenv("MESA_GL_VERSION_OVERRIDE", "3.3COMPAT", 1);
  add_loose_files();
  EXPECT_TRUE(start("gl_fractalflame", kSize, kSize));
  EXPECT_EQ(demo().create_params.gl_version_minor, 3);
  EXPECT_EQ(refusal_of("julia64-gl"),
            "julia64-gl : the FP64 version requires OpenGL 4.0+ support.\nyour system support OpenGL 3.3\n");
}

TEST_F(SmallDemo, APixelStageThatDoesNotCompileStopsTheStart) {
  // A driver that offers OpenGL 4.0 but no shading language for it.
  setenv("MESA_GL_VERSION_OVERRIDE", "4.0COMPAT", 1);
  setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 1);
  // A stage that compiled under another override may sit in the driver's shader cache, which then reports it
  // compiled and leaves the failure to the link: keep the cache out so the compile itself fails.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  const LogCapture log;
  const bool started = start("julia64-gl", kSize, kSize);
  unsetenv("MESA_GLSL_VERSION_OVERRIDE");
  unsetenv("MESA_SHADER_CACHE_DISABLE");
  EXPECT_FALSE(started);
  EXPECT_TRUE(log.contains("Pixel shader info log") && log.contains("- Julia/fractal GPU program error:") &&
              log.contains("- unable to create the Julia/fractal GPU program."))
      << log.text();
}

TEST_F(SmallDemo, TheSlabShowsItsPictureUprightAndABenchmarkHoldsTheCamera) {
  EXPECT_TRUE(start("lumora-gl", kSize, kSize)) << "from the archive";
  stop();
  qz::zip_assets_terminate();
  EXPECT_THAT(refusal_of("lumora-gl"), HasSubstr("lumora-gl : textures init failed."));

  std::filesystem::create_directories(QZ.app_dir + "data/textures");
  const tvc::vec4u8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  add_image("data/textures/lumora-texture.jpg", 1, {red, red, red, red, blue, blue, blue, blue});
  QZ.benchmark.enabled = true;
  QZ.demo_params.lumora_num_instances = 10'000;
  ASSERT_TRUE(start("lumora-gl", kSize, kSize));
  frame(7);
  int redness_above = 0, redness_below = 0;
  for (int x = 0; x < kSize; ++x) {
    EXPECT_EQ(pixel(x, 0), kGrey) << "the whole height of the slab is in view";
    for (int y = 12; y < 24; ++y) {
      redness_above += pixel(x, y).r - pixel(x, y).b;
      redness_below += pixel(x, kSize - y).r - pixel(x, kSize - y).b;
    }
  }
  EXPECT_GT(redness_above, 2000);
  EXPECT_LT(redness_below, -2000);
}

TEST_F(SmallDemo, APresetFixesTheInstancesAndAnImpossibleNumberIsRefused) {
  for (const std::int64_t count : {std::int64_t{-5}, std::int64_t{1} << 60}) {
    QZ.demo_params.lumora_num_instances = count;
    EXPECT_THAT(refusal_of("lumora-gl"), HasSubstr("lumora-gl : mesh instancing init failed.")) << count;
  }
  QZ.benchmark.enabled = QZ.benchmark.preset_mode = true;
  ASSERT_TRUE(start("lumora-gl", kSize, kSize));
  EXPECT_EQ(QZ.demo_params.lumora_num_instances, 500'000);
  EXPECT_EQ(demo().resources.get_mesh(0)->get_num_instances(), 500'000);
}

TEST_F(SmallDemo, TheFlameMovesOnlyWithTimeAndLeavesTheRendererItsState) {
  QZ.app_logo_img = add_image("logo.png", 1, {{0, 255, 0, 0}});
  QZ.app_logo_width = QZ.app_logo_height = 4;
  EXPECT_THAT(refusal_of("gl_fractalflame"), HasSubstr("gl_fractalflame : init particle texture failed."));
  add_loose_files();
  ASSERT_TRUE(start("gl_fractalflame", kSize, kSize));
  frame();
  const std::vector<Rgb> first = picture();
  EXPECT_GT(std::ranges::count_if(first, [](const Rgb& color) { return color.r > color.b + 30; }), 50);

  demo().time_step = 2;
  for (int i = 0; i < 2; ++i) demo().render_frame(0);
  EXPECT_TRUE(picture() == first) << "paused";
  for (int i = 0; i < 2; ++i) demo().render_frame(2);
  EXPECT_FALSE(picture() == first);
  EXPECT_EQ(pixel(1, kSize - 2), kGreen) << "the logo";
}

TEST(FlameTransform, ScalesThenTurnsThenMovesAndNeverJumps) {
  const FF_Transform transform{.position = {1, 0, 0, 1}, .scale = {2, 1, 1, 1}, .rotation = {0, 0, 180, 1}};
  EXPECT_NEAR((transform.getMatrix() * tvc::vec4(1, 0, 0, 1)).x, -1, 1e-5);

  FF_Random numbers;
  FF_AnimTransform animated;
  animated.random(numbers);
  float way = 0;
  for (int step = 0; step < 1000; ++step) {
    const float before = animated.getTransform().position.x;
    animated.advance(0.01f, numbers);
    const float move = std::abs(animated.getTransform().position.x - before);
    ASSERT_LT(move, 0.05f) << step;
    way += move;
  }
  EXPECT_GT(way, 2.8f) << "further than one change of state can go";
}

}  // namespace
}  // namespace test
