#include "tools/data/logo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string_view>

#include "tools/data/noise.h"

namespace paint {
namespace {

// In pixels from the top left. The heads-up display leaves only the bottom strip free for good.
constexpr int kSize = 256;
constexpr int kBaseline = 240;
constexpr float kFontHeight = 54, kCapitalHeight = 33;
constexpr vec2 kRingCenter{139, 222};
constexpr float kRingRadius = 15, kRingRoom = 25;

constexpr std::uint32_t kFire[] = {0x700c00, 0xe03c00, 0xff8c10, 0xffd050, 0xfff8e0};
constexpr unsigned kSeed = 7;

/// Which pixels the letters cover.
class Lettering {
 public:
  /// The face is sized so that its ascent and descent together make kFontHeight pixels.
  explicit Lettering(FT_Face face) : face_(face) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(kFontHeight * 64);
    FT_Request_Size(face_, &request);
    write("PYR", kRingCenter.x - kRingRoom - width_of("PYR"));
    write("TEX", kRingCenter.x + kRingRoom);
  }

  float at(vec2 p) const {
    const int x = int(p.x), y = int(p.y);
    return x < 0 || y < 0 || x >= kSize || y >= kSize ? 0 : coverage_[y * kSize + x] / 255.0f;
  }

  /// The mean over the neighbourhood.
  float blurred(vec2 p, int radius) const {
    float sum = 0;
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -radius; x <= radius; ++x) sum += at(p + vec2(x, y));
    }
    return sum / ((2 * radius + 1) * (2 * radius + 1));
  }

 private:
  float width_of(std::string_view text) const {
    float width = 0;
    for (char letter : text) {
      if (FT_Load_Char(face_, letter, FT_LOAD_NO_HINTING) == 0) width += face_->glyph->linearHoriAdvance / 65536.0f;
    }
    return width;
  }

  void write(std::string_view text, float x) {
    for (const char& letter : text) {
      if (FT_Load_Char(face_, letter, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
      const FT_GlyphSlot glyph = face_->glyph;
      const FT_Bitmap& bitmap = glyph->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
          std::uint8_t& pixel =
              coverage_.at((kBaseline - glyph->bitmap_top + row) * kSize + int(x) + glyph->bitmap_left + column);
          pixel = std::max(pixel, bitmap.buffer[row * bitmap.pitch + column]);
        }
      }
      x += width_of({&letter, 1});
    }
  }

  FT_Face face_;
  std::vector<std::uint8_t> coverage_ = std::vector<std::uint8_t>(kSize * kSize);
};

void cover(vec4& pixel, const vec3& color, float opacity) { pixel = mix(pixel, vec4(color, 0), saturate(opacity)); }

void paint_flames(vec4& pixel, vec2 p) {
  constexpr float kFlameHeight = 78;
  const float rise = (kRingCenter.y - p.y) / kFlameHeight;
  if (rise < 0 || rise > 1) return;
  const float sway = 22 * rise * clouds(p * (1.0f / kSize), {10, 8}, 2, kSeed);
  const float across = (p.x + sway - kRingCenter.x) / (kRingRadius + 10);
  const float tongues = clouds((p + vec2(sway, 0)) * (1.0f / kSize), {30, 6}, 2, kSeed + 1);
  const float heat = 0.9f * (1 - across * across) - 1.2f * rise + 0.8f * tongues;
  const float outside = smoothstep(kRingRadius - 1, kRingRadius + 1, length(p - kRingCenter));
  cover(pixel, gradient(kFire, 0.15f + 1.1f * heat), smoothstep(0, 0.2f, heat) * outside);
}

void paint_ring(vec4& pixel, vec2 p) {
  const vec2 offset = p - kRingCenter;
  const float turn = std::atan2(offset.y, offset.x) / (2 * tvc::kPi);
  const float hair = clouds({turn, 0.5f}, {44, 1}, 2, kSeed);
  const float across = std::abs(length(offset) - kRingRadius) / (7.5f + 4 * hair);
  cover(pixel, {}, 0.6f * smoothstep(1.4f, 0.9f, across));
  cover(pixel, gradient(kFire, 0.85f - 0.6f * across * across + 0.3f * hair), smoothstep(1.05f, 0.85f, across));
}

void paint_letters(vec4& pixel, vec2 p, const Lettering& letters) {
  cover(pixel, {}, 1.2f * letters.blurred(p - vec2(1, 2), 2));
  cover(pixel, gradient(kFire, 0.5f + 0.7f * (kBaseline - p.y) / kCapitalHeight), letters.at(p));
}

}  // namespace

bool write_logo(const std::string& path, const std::string& font_path) {
  std::ifstream file(font_path, std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(file), {});
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (bytes.empty() || FT_Init_FreeType(&library) != 0) return false;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
    FT_Done_FreeType(library);
    return false;
  }
  const Lettering letters(face);
  const bool written = write_image(path, kSize, kSize, [&](vec2 place) {
    const vec2 p = place * kSize;
    vec4 pixel(0, 0, 0, 1);
    paint_flames(pixel, p);
    paint_ring(pixel, p);
    paint_letters(pixel, p, letters);
    return pixel;
  });
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return written;
}

}  // namespace paint
