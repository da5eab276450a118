#include "core/ui/font_atlas.h"

#include <imgui_freetype.h>

#include "core/render/fonts/typeface.h"
#include "core/runtime/log.h"

namespace tvc::imgui {
namespace {

/// What FreeType may hold for all the fonts of an atlas while it is built: their tables, and a glyph's picture at a
/// time. The builder opens every font before it draws any.
constexpr std::size_t kBuildMemory = std::size_t{256} << 20;
/// The builder's texture is at least 512 pixels wide, and may grow to 32768 pixels high.
constexpr int kWidestGlyph = 500, kTallestGlyph = 1000;
/// The builder keeps glyphs' pictures, four bytes a pixel, in blocks of 256 kB, and writes past a block for a glyph
/// that is larger; a pixel more each way allows for rounding.
constexpr std::size_t kLargestGlyph = 256 * 1024 / 4;
constexpr std::size_t kAtlasPixels = std::size_t{4096} * 8192;
constexpr ImWchar kFirstCharacter = 0x20, kLastCharacter = 0xFF;

}  // namespace

// The builder's FreeType memory is not given a limit of its own: its reallocation copies into what it was given
// without looking, so a refused block would end the program. Each font is measured as the typeface reads it instead.
FontAtlasFiller::FontAtlasFiller(ImFontAtlas& atlas)
    : atlas_(&atlas), pixels_left_(kAtlasPixels), memory_left_(kBuildMemory) {
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_NoHinting;
}

ImFont* FontAtlasFiller::add(const Bytes& file, std::string_view name, float size, ImVec2 glyph_offset) {
  const auto refuse = [&](const char* why) -> ImFont* {
    tracef_error("unable to use the font %.*s: %s", static_cast<int>(name.size()), name.data(), why);
    return nullptr;
  };
  // The builder reads the font again, and trusts it as far as FreeType does: what FreeType does not bound must be
  // refused here.
  const auto typeface = Typeface::open(file, name);
  if (!typeface) return nullptr;
  // The builder goes on with a face that FreeType could not size, and has been seen to corrupt the heap then.
  if (!typeface->sizes_to_height(size)) return refuse("its em would be less than a pixel");
  // The builder sizes a font as the typeface's atlases do, by its ascent and descent together, and draws its glyphs
  // with the same outlines.
  const float em_size = size * typeface->ems_per_height();
  std::vector<ImWchar>& ranges = ranges_.emplace_back();
  bool latin = false;
  for (ImWchar character = kFirstCharacter; character <= kLastCharacter; ++character) {
    const unsigned glyph = typeface->glyph(character);
    if (glyph == 0) continue;
    latin = latin || character <= '~';
    // The builder leaves out a glyph that does not load or render, but stops the program at a font that gives none.
    const auto size = typeface->size(glyph, em_size);
    if (!size || !typeface->renders(glyph, em_size)) continue;
    const auto [width, height] = *size;
    const std::size_t pixels = std::size_t(width + 2) * (height + 2);
    if (width > kWidestGlyph || height > kTallestGlyph || pixels > pixels_left_ ||
        std::size_t(width + 1) * (height + 1) > kLargestGlyph) {
      continue;
    }
    pixels_left_ -= pixels;
    if (!ranges.empty() && ranges.back() == character - 1) {
      ranges.back() = character;
    } else {
      ranges.insert(ranges.end(), {character, character});
    }
  }
  if (!latin) return refuse("it has no Latin letters");
  if (ranges.empty()) return refuse("none of its glyphs can be drawn, or the atlas has no room for them");
  // The builder holds as much of FreeType's memory for the font as the typeface does, sized and with a glyph loaded.
  if (typeface->memory() > memory_left_) return refuse("the atlas has no memory left for it");
  memory_left_ -= typeface->memory();
  ranges.push_back(0);
  ImFontConfig config;
  config.GlyphOffset = glyph_offset;
  config.FontDataOwnedByAtlas = false;
  config.GlyphRanges = ranges.data();
  return atlas_->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(file.data()), static_cast<int>(file.size()), size,
                                      &config);
}

}  // namespace tvc::imgui
