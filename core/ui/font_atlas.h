#pragma once

#include <imgui.h>

#include <string_view>

#include "core/runtime/bytes.h"

namespace tvc::imgui {

/// Has the atlas draw its glyphs with FreeType, unhinted as the engine's other text is, within a bound of memory.
void use_freetype(ImFontAtlas& atlas);

/// Adds a font at `size` pixels, which the atlas borrows until it is built. Null, with a log line that names `name`,
/// for bytes that are no font (Typeface::open) and for a font without Latin letters.
ImFont* add_font(ImFontAtlas& atlas, const Bytes& file, std::string_view name, float size, ImVec2 glyph_offset);

}  // namespace tvc::imgui
