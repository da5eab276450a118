#include "core/render/fonts/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/render/fonts/typeface.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxSide = 16384;
constexpr std::size_t kNumCodePoints = 0x110000;
/// Between glyphs and at the atlas's top and left edges, so that filtering does not reach a neighbour.
constexpr std::size_t kGap = 1;

}  // namespace

/// One character's place in the bitmap, and where it goes from the pen. All zero for a character left out.
struct GlyphAtlas::Glyphs {
  struct Baked {
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float left = 0, top = 0, advance = 0;
  };
  std::vector<Baked> baked;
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
                                             std::size_t first_char, std::size_t num_chars, std::string_view source,
                                             std::string* refusal) {
  const bool sizes_ok = pixel_height > 0 && pixel_height <= kMaxSide && std::min(width, height) > 0 &&
                        std::max(width, height) <= kMaxSide;
  if (!sizes_ok || num_chars == 0 || std::max(first_char, num_chars) > kNumCodePoints) {
    std::string why =
        utils::format("unable to bake %zu characters from %zu, %g pixels high, into an atlas of %zu x %zu", num_chars,
                      first_char, pixel_height, width, height);
    if (refusal) {
      *refusal = std::move(why);
    } else {
      tracef_error("%s", why.c_str());
    }
    return nullptr;
  }
  const auto typeface = Typeface::open(to_bytes(font), source, refusal);
  if (!typeface) return nullptr;
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(width, height, first_char, num_chars));
  const float em_size = pixel_height * typeface->ems_per_height();
  // Characters that share a glyph, as those that the font lacks do, share its place.
  std::unordered_map<unsigned, Glyphs::Baked> baked;
  std::size_t x = kGap, y = kGap, row_bottom = kGap;
  for (std::size_t i = 0; i < num_chars; ++i) {
    const unsigned glyph = typeface->glyph(static_cast<char32_t>(first_char + i));
    if (const auto found = baked.find(glyph); found != baked.end()) {
      atlas->glyphs_->baked[i] = found->second;
      continue;
    }
    // Measured first, so that a glyph too large for the bitmap is left out, however large, without being drawn.
    const auto [measured_width, measured_height] = typeface->size(glyph, em_size).value_or(std::pair(0, 0));
    if (static_cast<std::size_t>(measured_width) + 2 * kGap > width ||
        static_cast<std::size_t>(measured_height) + 2 * kGap > height) {
      continue;
    }
    const GlyphBitmap picture = typeface->draw(glyph, em_size, 0, std::max(measured_width, measured_height));
    const std::size_t glyph_width = picture.width, glyph_height = picture.height;
    if (x + glyph_width + kGap > width) x = kGap, y = row_bottom;
    if (y + glyph_height + kGap > height) break;  // No row is left.
    for (std::size_t row = 0; row < glyph_height; ++row) {
      std::copy_n(&picture.coverage[row * glyph_width], glyph_width, &atlas->bitmap_[(y + row) * width + x]);
    }
    Glyphs::Baked& place = baked[glyph];
    place = {.x0 = static_cast<std::uint16_t>(x),
             .y0 = static_cast<std::uint16_t>(y),
             .x1 = static_cast<std::uint16_t>(x + glyph_width),
             .y1 = static_cast<std::uint16_t>(y + glyph_height),
             .left = static_cast<float>(picture.left),
             .top = static_cast<float>(picture.top),
             .advance = typeface->advance(glyph) * em_size};
    atlas->glyphs_->baked[i] = place;
    x += glyph_width + kGap;
    row_bottom = std::max(row_bottom, y + glyph_height + kGap);
  }
  return atlas;
}

std::optional<GlyphQuad> GlyphAtlas::place(std::size_t code, vec2& pen) const {
  if (code < first_char_ || code - first_char_ >= glyphs_->baked.size()) return std::nullopt;
  const Glyphs::Baked& glyph = glyphs_->baked[code - first_char_];
  // Glyphs start on whole pixels, so that each texel of the atlas meets one of the screen.
  const float left = std::floor(pen.x + glyph.left + 0.5f), top = std::floor(pen.y + glyph.top + 0.5f);
  const vec2 texel(1.0f / width_, 1.0f / height_);
  pen.x += glyph.advance;
  return GlyphQuad{{left, top},
                   {left + (glyph.x1 - glyph.x0), top + (glyph.y1 - glyph.y0)},
                   {glyph.x0 * texel.x, glyph.y0 * texel.y},
                   {glyph.x1 * texel.x, glyph.y1 * texel.y}};
}

std::size_t GlyphAtlas::advance(std::size_t code) const {
  vec2 pen;
  place(code, pen);
  return static_cast<std::size_t>(std::max(pen.x, 0.0f) + 0.5f);
}

}  // namespace tvc
