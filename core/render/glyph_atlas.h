#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/math/vec.h"
#include "core/runtime/bytes.h"

namespace tvc {

/// Whether the bytes are a whole TrueType file. The rasteriser is not told how long a font is, so a file that was cut
/// must not reach it.
bool holds_all_its_tables(ByteView font);
/// Whether every outline, metric and the character map of a TrueType file lie where the file says they do, so that
/// the rasteriser, which takes all of it on trust, can read them. CFF outlines are taken as they are.
bool is_sound_truetype_font(ByteView font);

/// Where a glyph goes, in pixels with y growing downwards, and where it lies in the atlas, from 0 to 1.
struct GlyphQuad {
  vec2 top_left, bottom_right;
  vec2 uv_top_left, uv_bottom_right;
};

/// A range of a TrueType font's characters, drawn into one bitmap with a byte of coverage for each pixel.
class GlyphAtlas {
 public:
  /// Characters that do not fit are left out, with empty quads and no advance. Null and a log line for bytes that
  /// are no whole font, and for sizes or a range that are empty or beyond reason.
  static std::unique_ptr<GlyphAtlas> bake(ByteView font, float pixel_height, std::size_t width, std::size_t height,
                                          std::size_t first_char, std::size_t num_chars);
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
