// paint_textures FOLDER FONT: paints the demos' textures and the logo. Every run gives the same pictures.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "tools/data/logo.h"
#include "tools/data/noise.h"
#include "tools/data/patterns.h"

using namespace paint;

namespace {

using Palette = std::array<std::uint32_t, 5>;
constexpr Palette kFire{0x000000, 0x901400, 0xf05800, 0xffb830, 0xfff8d8};
constexpr Palette kStone{0x282420, 0x5c544c, 0x8c8074, 0xb4a898, 0xdcd4c8};

constexpr int kPatternSize = 1024;

/// The textures that are a pattern in a palette.
constexpr struct {
  const char* name;
  Pattern pattern;
  unsigned seed;
  Palette palette;
} kPatterned[] = {
    // The fur test's backgrounds
    {"11321.jpg", crystal, 1, {0x040c38, 0x0c3ca8, 0x1490f0, 0x70e4ff, 0xffffff}},
    {"11321-v1.jpg", crystal, 2, {0x180430, 0x58149c, 0xc030d8, 0xff90d8, 0xffffff}},
    {"11321-v2.jpg", crystal, 3, {0x021c14, 0x086040, 0x20b858, 0xb0f860, 0xffffe8}},
    {"11253.jpg", strata, 4, {0x401810, 0xa04424, 0xe08848, 0xf8cc90, 0xfff8e8}},
    {"13987.jpg", scales, 5, {0x041414, 0x0c5860, 0x20b0a8, 0x98f0d0, 0xfffcd0}},
    {"15081.jpg", nebula, 6, {0x080830, 0x3828a0, 0xb040b8, 0xff9878, 0xfff8e0}},
    {"deep_fire_1024.jpg", embers, 7, kFire},
    {"9825.jpg", scales, 8, {0x600810, 0x384050, 0x808ca0, 0xc8d0e0, 0xffffff}},
    // Its coats
    {"8307-v6.jpg", stripes, 9, {0x200c08, 0x80300c, 0xe86814, 0xffa040, 0xffdcb0}},
    {"8307-v7.jpg", stripes, 10, {0x283040, 0x607088, 0xb8c0cc, 0xe8e8f0, 0xffffff}},
    {"4638-v61.jpg", rosettes, 11, {0x382010, 0x804818, 0xd08830, 0xf0c070, 0xfff0d0}},
    {"12319-v1.jpg", tufts, 12, {0x701828, 0xc82828, 0xff6830, 0xffb060, 0xfff0d0}},
    {"12319-v3.jpg", tufts, 13, {0x5828a8, 0x4868e8, 0x30b8e0, 0x88f0d0, 0xf0fff0}},
    {"9173-bump.jpg", tufts, 14, {0x707070, 0xa0a0a0, 0xd0d0d0, 0xf0f0f0, 0xffffff}},
};

// The tessellation test's rock: four maps of one height field.

float rock_height(vec2 p) { return boulders(p, 15); }

vec4 rock_color(vec2 p) { return gradient(kStone, rock_height(p) + 0.25f * clouds(p, {48, 48}, 3, 16)); }
/// Around mid-grey, and gentle enough that the stones' flanks do not stretch the other maps.
vec4 rock_displacement(vec2 p) { return vec3(1, 1, 1) * mix(0.25f, 0.75f, rock_height(p)); }
vec4 rock_occlusion(vec2 p) { return vec3(1, 1, 1) * mix(0.3f, 1.0f, smoothstep(0.1f, 0.55f, rock_height(p))); }

/// In tangent space: red along the rows, green down the columns.
vec4 rock_normal(vec2 p) {
  constexpr float kStep = 1.0f / 1024, kRelief = 0.04f;
  const float here = rock_height(p);
  const vec3 normal(here - rock_height(p + vec2(kStep, 0)), here - rock_height(p + vec2(0, kStep)), kStep / kRelief);
  return normal.normalized() * 0.5f + vec3(0.5f, 0.5f, 0.5f);
}

vec4 rainbow_swirls(vec2 p) {
  constexpr std::uint32_t kRainbow[] = {0x5020d0, 0x1890ff, 0x20e0a0, 0xffe030, 0xff6020, 0xf020a0};
  return gradient(kRainbow, 0.5f + 1.3f * clouds(warp(p, {6, 3}, 0.2f, 17), {4, 2}, 3, 17));
}

vec4 spark(vec2 p) { return gradient(kFire, std::pow(smoothstep(0.48f, 0, length(p - vec2(0.5f, 0.5f))), 1.5f)); }
vec4 fire_ramp(vec2 p) { return gradient(kFire, p.x); }

constexpr struct {
  const char* name;
  int width, height;
  vec4 (*painter)(vec2);
} kPainted[] = {
    {"Rocks001_4K/Rocks001_4K_Color.jpg", 1024, 1024, rock_color},
    {"Rocks001_4K/Rocks001_4K_Normal.jpg", 1024, 1024, rock_normal},
    {"Rocks001_4K/Rocks001_4K_Displacement.jpg", 512, 512, rock_displacement},
    {"Rocks001_4K/Rocks001_4K_AmbientOcclusion.jpg", 512, 512, rock_occlusion},
    {"lumora-texture.jpg", 1024, 512, rainbow_swirls},
    {"lumora-texture-02.jpg", 1024, 512, rainbow_swirls},
    {"vudadodid.jpg", 128, 128, spark},
    {"gradient01.jpg", 512, 16, fire_ramp},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: paint_textures FOLDER FONT\n", stderr);
    return EXIT_FAILURE;
  }
  const std::string folder = std::string(argv[1]) + '/';
  bool written = write_logo(folder + "20260406-pyrotex-logo-01.png", argv[2]);
  for (const auto& texture : kPatterned) {
    written &= write_image(folder + texture.name, kPatternSize, kPatternSize,
                           [&](vec2 p) { return gradient(texture.palette, texture.pattern(p, texture.seed)); });
  }
  for (const auto& texture : kPainted) {
    written &= write_image(folder + texture.name, texture.width, texture.height, texture.painter);
  }
  if (!written) std::fprintf(stderr, "paint_textures: cannot read %s or write to %s\n", argv[2], argv[1]);
  return written ? EXIT_SUCCESS : EXIT_FAILURE;
}
