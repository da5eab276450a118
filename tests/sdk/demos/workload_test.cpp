// The settings that decide a test's load, and the fur's noise.

#include "sdk/demos/fur/workload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/image/image.h"
#include "core/math/random.h"
#include "sdk/demos/fur/noise.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

namespace {

using Load = std::array<std::int64_t, 6>;

Load load_of(const QZ_DemoParams& p) {
  return {p.pyrotex_noise_texsize,     p.pyrotex_noise_density, p.pyrotex_num_noise_textures,
          p.pyrotex_num_render_passes, p.pyrotex_noise_taps,    p.pyrotex_background_type};
}

TEST(FurWorkload, FollowsThePresetTheVramTestOrTheLevel) {
  const struct {
    const char* name;
    const char* mesh;
    bool preset;
    int width, level, vram_gb;
    Load load;
  } cases[] = {
      {"an unknown mesh is the donut", "torus", false, 3399, -1, -1, {512, 100'000, 20, 120, 2, 1}},
      {"a wide window", "knot", false, 3400, -1, -1, {1024, 400'000, 20, 120, 2, 2}},
      {"a level wins over the width", "donut", false, 3840, 8, -1, {8192, 20'000'000, 10, 120, 2, 1}},
      {"an unknown level", "donut", false, 640, 9, -1, {512, 100'000, 20, 120, 2, 1}},
      {"the sphere keeps the host's counts", "sphere", false, 640, -1, -1, {512, 100'000, 7, 9, 2, -1}},
      {"a preset wins over both", "knot", true, 1920, 4, 8, {512, 100'000, 20, 120, 2, 2}},
      {"a wide preset", "donut", true, 3840, -1, -1, {1024, 400'000, 20, 120, 2, 1}},
      {"the smallest VRAM test", "donut", false, 640, 4, 0, {512, 80'000, 20, 160, 2, 1}},
      {"an unlisted VRAM size", "donut", false, 640, -1, 3, {512, 80'000, 7, 9, 3, 1}},
  };
  for (const auto& test : cases) {
    QZ_DemoParams params;
    params.pyrotex_num_noise_textures = 7;
    params.pyrotex_num_render_passes = 9;
    params.pyrotex_noise_texture_workload = test.level;
    params.pyrotex_vram_test = test.vram_gb >= 0;
    params.pyrotex_vram_test_size_gb = test.vram_gb;
    apply_fur_workload(params, fur_mesh_named(test.mesh), test.preset, test.width);
    EXPECT_EQ(load_of(params), test.load) << test.name;
  }
}

TEST(FurWorkload, EachVramTestNearlyFillsItsSize) {
  for (int gigabytes : {1, 2, 4, 6, 8, 10, 12, 16, 20, 24, 32}) {
    QZ_DemoParams params;
    params.pyrotex_vram_test = true;
    params.pyrotex_vram_test_size_gb = gigabytes;
    apply_fur_workload(params, FurMesh::kDonut, false, 640);
    const double bytes =
        4.0 * params.pyrotex_num_noise_textures * params.pyrotex_noise_texsize * params.pyrotex_noise_texsize;
    EXPECT_NEAR(bytes / (1 << 30) / gigabytes, 0.95, 0.02) << gigabytes;
  }
}

TEST(Presets, ReplaceWhatTheyDoNotAllowAndNameTheRest) {
  QZ_DemoParams& params = QZ.demo_params;
  params.tessellation_level = 12;
  params.lumora_num_instances = 3'000'000;
  params.quelvix_num_particles = 8'000'000;
  params.path_tracing_preset = "custom";
  for (const auto& [id, label] : {std::pair{141, "Preset: 16X tessellation level"},
                                  {172, "Preset: 1000000 instances"},
                                  {160, "Preset: 8000000 particles"},
                                  {250, "Preset: normal (16s/4b)"},
                                  {121, "Preset: FP32 shader"},
                                  {100, ""}}) {
    QZ.benchmark.demoid = id;
    normalize_preset(QZ);
    EXPECT_EQ(QZ.benchmark.preset_label, label);
  }
}

TEST(FurNoise, HairsThinOutAndStayWithinTheImage) {
  constexpr size_t kSize = 512;
  tvc::Image image;
  ASSERT_TRUE(image.create(kSize, kSize, 1, tvc::PIXEL_FORMAT_RGBA_U8));
  const std::span texels(static_cast<const tvc::vec4u8*>(image.get_pixels()), kSize * kSize);
  for (const auto& [index, hairs, grey, alpha] : {std::array{0, 100'000, 25, 255}, {10, 50'000, 127, 127}}) {
    paint_fur_noise(image, index, 20, 100'000, false);
    const auto count = [&](int a) {
      return std::ranges::count_if(texels, [&, grey = grey](tvc::vec4u8 t) { return t.x == grey && t.w == a; });
    };
    EXPECT_EQ(size_t(count(alpha) + count(0)), texels.size());
    // Some texels are hit twice.
    EXPECT_NEAR(count(alpha), texels.size() * (1 - std::exp(-double(hairs) / texels.size())), 500);
  }

  // One texel with a guard behind it, and a seed that makes the generator reach its upper bound.
  constexpr int kDensity = 20466;
  tvc::Math::srnd(kDensity);
  bool reaches_bound = false;
  for (int i = 0; i < 2 * kDensity && !reaches_bound; ++i) reaches_bound = tvc::Math::rnd(0, 1) == 1;
  ASSERT_TRUE(reaches_bound);
  std::array<std::uint8_t, 12> memory{};
  image.create(1, 1, 1, tvc::PIXEL_FORMAT_RGBA_U8);
  image.set_u8_ptr(memory.data());
  paint_fur_noise(image, 0, 1, kDensity, false);
  EXPECT_EQ(memory, (std::array<std::uint8_t, 12>{25, 25, 25, 255}));
}

}  // namespace
