#pragma once

#include <compare>
#include <memory>
#include <string_view>
#include <vector>

#include "core/render/fonts/typeface.h"
#include "core/ui/vector/rasterizer.h"

namespace tvc::nvg {

class Face;

/// Names one picture of a glyph. All lengths are in quarters of a pixel.
struct Glyph {
  static constexpr int kSubpixels = 4;

  const Face* face;
  int index;
  int size;
  int shift;  ///< To the right, less than a pixel.
  int blur;

  auto operator<=>(const Glyph&) const = default;
};

struct GlyphPicture {
  Mask mask;    ///< Has an empty border. It has no pixels at all for a glyph of absurd size.
  vec2 offset;  ///< From the pen to the mask's top left corner.
};

/// A line of text, set from x = 0.
struct TextLine {
  struct Item {
    int glyph;
    float x;
  };
  std::vector<Item> items;  ///< One for each character.
  float width = 0;
};

/// A font of vector text. Sizes are those of the em square.
class Face {
 public:
  /// Null, with a log line that names `name`, for bytes that are no font (Typeface::open).
  static std::unique_ptr<Face> from(Bytes file, std::string_view name);
  /// The built-in faces, which last as long as the process.
  static const Face& regular();
  static const Face& bold();
  ~Face();

  /// How far the face reaches above and below the baseline. Both are positive.
  float ascent(float size) const { return typeface_->ascent() * size; }
  float descent(float size) const { return typeface_->descent() * size; }

  /// Sets UTF-8 text, with the kerning of the font's kerning table and `spacing` more between the characters.
  TextLine set(std::string_view text, float size, float spacing) const;
  GlyphPicture draw(const Glyph& glyph) const;

 private:
  explicit Face(std::unique_ptr<Typeface> typeface) : typeface_(std::move(typeface)) {}

  std::unique_ptr<Typeface> typeface_;
};

}  // namespace tvc::nvg
