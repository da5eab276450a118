#include "core/render/glyph_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <vector>

#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxSide = 16384;
constexpr std::size_t kNumCodePoints = 0x110000;

std::uint64_t big_endian(ByteView bytes) {
  std::uint64_t value = 0;
  for (std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

/// The baker stops at a glyph that is too tall, but aborts at one that is wider than the whole bitmap.
int count_until_too_wide(const stbtt_fontinfo& font, float pixel_height, int width, int first_char, int num_chars) {
  const float scale = stbtt_ScaleForPixelHeight(&font, pixel_height);
  for (int i = 0; i < num_chars; ++i) {
    int left = 0, right = 0;
    stbtt_GetCodepointBitmapBox(&font, first_char + i, scale, scale, &left, nullptr, &right, nullptr);
    if (right - left + 1 >= width) return i;
  }
  return num_chars;
}

}  // namespace

bool holds_all_its_tables(ByteView font) {
  constexpr std::size_t kHeaderSize = 12;
  constexpr std::size_t kEntrySize = 16;
  if (font.size() < kHeaderSize + kEntrySize || stbtt_GetFontOffsetForIndex(font.data(), 0) != 0) return false;
  const std::size_t tables = big_endian(font.subspan(4, 2));
  if (kHeaderSize + tables * kEntrySize > font.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const ByteView entry = font.subspan(kHeaderSize + i * kEntrySize, kEntrySize);
    const std::uint64_t offset = big_endian(entry.subspan(8, 4));
    const std::uint64_t length = big_endian(entry.subspan(12, 4));
    if (offset + length > font.size()) return false;
  }
  return true;
}

struct GlyphAtlas::Glyphs {
  std::vector<stbtt_bakedchar> baked;
};

GlyphAtlas::GlyphAtlas(std::size_t width, std::size_t height, std::size_t first_char, std::size_t num_chars)
    : width_(width),
      height_(height),
      first_char_(first_char),
      bitmap_(width * height),
      glyphs_(std::make_unique<Glyphs>()) {
  glyphs_->baked.resize(num_chars);
}

GlyphAtlas::~GlyphAtlas() = default;

std::unique_ptr<GlyphAtlas> GlyphAtlas::bake(ByteView font, float pixel_height, std::size_t width, std::size_t height,
                                             std::size_t first_char, std::size_t num_chars) {
  const bool sizes_ok = pixel_height > 0 && pixel_height <= kMaxSide && std::min(width, height) > 0 &&
                        std::max(width, height) <= kMaxSide;
  if (!sizes_ok || num_chars == 0 || std::max(first_char, num_chars) > kNumCodePoints) {
    tracef_error("unable to bake %zu characters from %zu, %g pixels high, into an atlas of %zu x %zu", num_chars,
                 first_char, pixel_height, width, height);
    return nullptr;
  }
  stbtt_fontinfo info{};
  if (!is_sound_truetype_font(font) || !stbtt_InitFont(&info, font.data(), 0)) {
    tracef_error("unable to bake a font atlas: the %zu bytes given are no TrueType font", font.size());
    return nullptr;
  }
  // The metrics are read for whatever glyph the character map names.
  for (std::size_t code = first_char; code < first_char + num_chars; ++code) {
    if (const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code)); glyph < 0 || glyph >= info.numGlyphs) {
      tracef_error("unable to bake a font atlas: character %zu names a glyph that the font lacks", code);
      return nullptr;
    }
  }
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(width, height, first_char, num_chars));
  const int count = count_until_too_wide(info, pixel_height, width, first_char, num_chars);
  stbtt_BakeFontBitmap(font.data(), 0, pixel_height, atlas->bitmap_.data(), width, height, first_char, count,
                       atlas->glyphs_->baked.data());
  return atlas;
}

std::optional<GlyphQuad> GlyphAtlas::place(std::size_t code, vec2& pen) const {
  if (code < first_char_ || code - first_char_ >= glyphs_->baked.size()) return std::nullopt;
  constexpr int kOpenGlFillRule = 1;
  stbtt_aligned_quad quad;
  stbtt_GetBakedQuad(glyphs_->baked.data(), width_, height_, code - first_char_, &pen.x, &pen.y, &quad,
                     kOpenGlFillRule);
  return GlyphQuad{{quad.x0, quad.y0}, {quad.x1, quad.y1}, {quad.s0, quad.t0}, {quad.s1, quad.t1}};
}

std::size_t GlyphAtlas::advance(std::size_t code) const {
  vec2 pen;
  place(code, pen);
  return static_cast<std::size_t>(std::max(pen.x, 0.0f) + 0.5f);
}

}  // namespace tvc
