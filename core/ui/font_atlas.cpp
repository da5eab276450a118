#include "core/ui/font_atlas.h"

#include <imgui_freetype.h>

#include "core/render/typeface.h"
#include "core/runtime/log.h"

namespace tvc::imgui {
namespace {

/// What FreeType may hold while an atlas is built: the fonts' tables, and a glyph's picture at a time.
constexpr std::size_t kBuildMemory = std::size_t{256} << 20;

MemoryBudget g_build_memory{kBuildMemory};

}  // namespace

void use_freetype(ImFontAtlas& atlas) {
  ImGuiFreeType::SetAllocatorFunctions(
      [](std::size_t size, void* budget) { return static_cast<MemoryBudget*>(budget)->allocate(size); },
      [](void* block, void* budget) { static_cast<MemoryBudget*>(budget)->release(block); }, &g_build_memory);
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_NoHinting;
}

ImFont* add_font(ImFontAtlas& atlas, const Bytes& file, std::string_view name, float size, ImVec2 glyph_offset) {
  // The builder reads the font again, and trusts it as far as FreeType does: what FreeType does not bound must be
  // refused here.
  const auto typeface = Typeface::open(file, name);
  if (!typeface) return nullptr;
  bool latin = false;
  for (char32_t character = ' '; character <= '~' && !latin; ++character) latin = typeface->glyph(character) != 0;
  if (!latin) {
    tracef_error("unable to use the font %.*s: it has no Latin letters", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  ImFontConfig config;
  config.GlyphOffset = glyph_offset;
  config.FontDataOwnedByAtlas = false;
  return atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(file.data()), static_cast<int>(file.size()), size,
                                    &config);
}

}  // namespace tvc::imgui
