#pragma once

#include <imgui.h>

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "core/runtime/bytes.h"

namespace tvc::imgui {

/// Fills a Dear ImGui font atlas whose glyphs FreeType draws, unhinted as the engine's other text is, within a bound
/// of memory. The builder stops the program at a glyph that its texture has no room for, and overruns its buffers with
/// one of more than 256 x 256 pixels, so each font brings only the glyphs that fit: none wider than the narrowest
/// texture or larger than that, and no more pixels in all than 4096 x 8192.
class FontAtlasFiller {
 public:
  explicit FontAtlasFiller(ImFontAtlas& atlas);

  /// Adds Basic Latin and Latin-1 of a font at `size` pixels. The atlas borrows `file` until it is built, and the
  /// filler must live as long as the atlas is built from what it added. Null, with a log line that names `name`, for
  /// bytes that are no font (Typeface::open), a font without Latin letters, and one with no room left.
  ImFont* add(const Bytes& file, std::string_view name, float size, ImVec2 glyph_offset);

 private:
  ImFontAtlas* atlas_;
  std::deque<std::vector<ImWchar>> ranges_;  ///< The characters that each font brings, which the atlas borrows.
  std::size_t pixels_left_;
  std::size_t memory_left_;  ///< Of FreeType's memory for the fonts while the atlas is built.
};

}  // namespace tvc::imgui
