#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "core/math/vec.h"
#include "core/runtime/bytes.h"

namespace tvc {

/// Where a glyph goes, in pixels with y growing downwards, and where it lies in the atlas, from 0 to 1.
struct GlyphQuad {
  vec2 top_left, bottom_right;
  vec2 uv_top_left, uv_bottom_right;
};

/// A range of a font's characters, drawn into one bitmap with a byte of coverage for each pixel, rows of glyphs from
/// the top left with a pixel between them. A pixel height is the font's ascent and descent together.
class GlyphAtlas {
 public:
  /// Characters that do not fit are left out, with empty quads and no advance; a character that the font lacks has its
  /// missing glyph. Null and a log line for bytes that are no font (Typeface::open, which names the font `source`),
  /// and for sizes or a range that are empty or beyond reason. With `refusal`, the reason goes there instead of the
  /// log.
  static std::unique_ptr<GlyphAtlas> bake(ByteView font, float pixel_height, std::size_t width, std::size_t height,
                                          std::size_t first_char, std::size_t num_chars,
                                          std::string_view source = "of a glyph atlas", std::string* refusal = nullptr);
  ~GlyphAtlas();

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  /// Empty after drop_bitmap(); the glyphs' places stay known.
  const Bytes& bitmap() const { return bitmap_; }
  void drop_bitmap() { bitmap_ = Bytes(); }

  /// Places a character at the pen and advances the pen. Nothing for a character outside the baked range.
  std::optional<GlyphQuad> place(std::size_t code, vec2& pen) const;
  /// To the nearest pixel; 0 outside the baked range.
  std::size_t advance(std::size_t code) const;

 private:
  struct Glyphs;

  GlyphAtlas(std::size_t width, std::size_t height, std::size_t first_char, std::size_t num_chars);

  std::size_t width_, height_, first_char_;
  Bytes bitmap_;
  std::unique_ptr<Glyphs> glyphs_;
};

}  // namespace tvc
