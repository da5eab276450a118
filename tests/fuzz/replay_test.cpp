#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/assets/gltf_file.h"
#include "core/kernel/kernel.h"
#include "core/kernel/model_loading.h"
#include "core/render/fonts/glyph_atlas.h"
#include "core/render/fonts/typeface.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/ui/font_atlas.h"
#include "core/ui/vector/face.h"
#include "tests/fuzz/targets.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace {

// A fault ends the process, after the name of its input. Most show only under the sanitizers.
TEST(HostileInputs, EveryReaderSurvivesItsOwnAndThoseOfTheOthers) {
  for (const fuzz::Target& owner : fuzz::targets()) {
    for (const std::string& path : owner.inputs()) {
      const std::optional<tvc::Bytes> input = tvc::utils::file_content_read(path);
      ASSERT_TRUE(input) << path;
      std::fprintf(stderr, "%s\n", path.c_str());
      for (const fuzz::Target& target : fuzz::targets()) target.read(*input);
    }
  }
}

tvc::Bytes input(const std::string& name) {
  return tvc::utils::file_content_read(test::source_path("tests/fuzz/inputs/" + name)).value();
}

// Some of these harm a library only now and then, or only where it checks itself, so each is also shown refused.

// FreeType loads a composite glyph by loading its components, each time one is used, and stops only at the points
// that they add up to: over components without points a glyph of a few bytes takes seconds and a gigabyte. The same
// glyphs inside a PostScript font (Type 42) cannot be counted, as FreeType numbers them otherwise: such a font with
// composite glyphs is refused, one without is drawn.
TEST(HostileInputs, FontsWhoseGlyphsTakeWithoutEndAreRefused) {
  test::LogCapture log;
  for (const char* name :
       {"components_nested_eight_deep.ttf", "empty_components_nested_eight_deep.ttf", "component_of_itself.ttf",
        "components_nested_eight_deep_in_postscript.t42", "components_nested_in_postscript_under_other_numbers.t42"}) {
    log.clear();
    EXPECT_FALSE(tvc::Typeface::open(input(std::string("truetype/") + name), name)) << name;
    EXPECT_EQ(log.count("unable to read the font"), 1) << name;
  }
  EXPECT_TRUE(tvc::Typeface::open(input("truetype/triangle.ttf"), "triangle"));
  EXPECT_TRUE(tvc::Typeface::open(input("truetype/triangle_in_postscript.t42"), "triangle in PostScript"));
}

// Tables that claim more than they hold, and a character map that names a glyph the font lacks: each font is drawn
// from what it holds.
TEST(HostileInputs, FontsThatMisleadAboutTheirTablesAreDrawnFromWhatTheyHold) {
  const auto kerned = tvc::Typeface::open(input("truetype/kerning_pairs_past_the_table.ttf"), "kerned");
  ASSERT_TRUE(kerned);
  EXPECT_FLOAT_EQ(kerned->kerning(1, 1), -0.1f) << "the one pair that the table holds";
  EXPECT_EQ(kerned->kerning(1, 0), 0);

  const auto missing = tvc::Typeface::open(input("truetype/character_map_names_a_missing_glyph.ttf"), "missing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->glyph('A'), 0u) << "the missing glyph";
  // The UI's atlas builder stops the program at a glyph that it has no room for.
  const tvc::Bytes wide = input("truetype/glyph_wider_than_the_atlas.ttf");
  ImFontAtlas ui;
  tvc::imgui::FontAtlasFiller filler(ui);
  ImFont* font = filler.add(wide, "wide", 100, {});
  // It stops at a font that gives it no glyph at all, as when its only glyph does not render, and corrupts the heap
  // with one that FreeType cannot size and with a glyph of more than 256 x 256 pixels.
  for (const char* name :
       {"only_glyph_does_not_load.ttf", "only_glyph_does_not_render.ttf", "em_of_a_hundredth_of_its_height.ttf"}) {
    EXPECT_FALSE(filler.add(input(std::string("truetype/") + name), name, 24, {})) << name;
  }
  const tvc::Bytes large = input("truetype/glyph_larger_than_the_builders_buffer.ttf");
  ImFont* with_large = filler.add(large, "large", 24, {});
  ASSERT_TRUE(font && with_large && ui.Build());
  EXPECT_TRUE(font->FindGlyphNoFallback('A'));
  EXPECT_FALSE(font->FindGlyphNoFallback('B')) << "left out";
  EXPECT_FALSE(with_large->FindGlyphNoFallback('A')) << "left out";
  EXPECT_TRUE(with_large->FindGlyphNoFallback('B'));

  for (const char* name : {"character_map_names_a_missing_glyph.ttf", "pair_classes_past_the_table.ttf",
                           "glyph_wider_than_the_atlas.ttf"}) {
    const auto atlas = tvc::GlyphAtlas::bake(input(std::string("truetype/") + name), 24, 64, 64, 32, 256);
    EXPECT_TRUE(atlas) << name;
  }
}

// What the system's packages install, TrueType, OpenType with CFF outlines, Type 1 (binary, as .pfb and .t1) and the
// first fonts of collections (the largest CFF fonts, of 65,535 glyphs), on each path that draws text.
TEST(SystemFonts, EachDrawsInTheAtlasInVectorTextAndInTheUi) {
  std::size_t fonts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fonts")) {
    const std::string extension = entry.path().extension();
    if (extension != ".ttf" && extension != ".otf" && extension != ".pfb" && extension != ".t1" && extension != ".ttc")
      continue;
    ++fonts;
    const std::string path = entry.path();
    const tvc::Bytes file = tvc::utils::file_content_read(path).value();
    // Symbol fonts have no letters of the alphabet.
    const auto typeface = tvc::Typeface::open(file, path);
    ASSERT_TRUE(typeface) << path;
    // Fallback fonts of the CJK scripts may have none of the others.
    const std::u32string letters = U"A\u03B1\u2713\u4E00";
    const auto found = std::ranges::find_if(letters, [&](char32_t c) { return typeface->glyph(c) != 0; });
    ASSERT_NE(found, letters.end()) << path;
    const char32_t letter = *found;
    const auto atlas = tvc::GlyphAtlas::bake(file, 24, 512, 512, letter, 1);
    ASSERT_TRUE(atlas) << path;
    EXPECT_GT(atlas->advance(letter), 5u) << path;
    EXPECT_GT(*std::max_element(atlas->bitmap().begin(), atlas->bitmap().end()), 128) << path;

    const auto face = tvc::nvg::Face::from(file, path);
    ASSERT_TRUE(face) << path;
    const tvc::nvg::TextLine line = face->set(tvc::utils::wide_to_utf8(std::wstring(2, letter)), 96, 0);
    EXPECT_GT(line.width, 24) << path;
    EXPECT_FALSE(face->draw({.face = face.get(), .index = line.items[0].glyph, .size = 96, .shift = 1, .blur = 0})
                     .mask.coverage.empty())
        << path;

    ImFontAtlas ui;
    tvc::imgui::FontAtlasFiller filler(ui);
    ImFont* font = filler.add(file, path, 16, {});
    // The UI takes a font only with letters of Basic Latin, whose glyphs it builds.
    bool latin = false;
    for (char32_t c = ' '; c <= '~'; ++c) latin = latin || typeface->glyph(c) != 0;
    if (!latin) {
      EXPECT_FALSE(font) << path;
      continue;
    }
    ASSERT_TRUE(font && ui.Build()) << path;
    EXPECT_GT(font->FindGlyph(' ')->AdvanceX, 1) << path;
  }
  EXPECT_GT(fonts, 40u) << "the fonts that the tests install";
}

TEST(HostileInputs, AGltfImageMustStartInsideItsBuffer) {
  const tvc::Bytes hostile = input("gltf/image_past_its_buffer.gltf");
  tinygltf::Model model;
  EXPECT_EQ(tvc::parse_gltf(hostile, false, {}, model), tvc::GltfError::kMalformed);

  std::string fixed(tvc::as_text(hostile));
  const std::string offset = "\"byteOffset\":326";
  fixed.replace(fixed.find(offset), offset.size(), "\"byteOffset\":0");
  tinygltf::Model sound;
  EXPECT_EQ(tvc::parse_gltf(tvc::as_bytes(fixed), false, {}, sound), tvc::GltfError::kNone);
}

TEST(HostileInputs, ThreeDsFilesThatMisleadTheLibraryAreRefused) {
  tvc::Kernel::get()->start();
  const std::string folder = test::source_path("tests/fuzz/inputs/3ds/");
  const auto load = [&](const char* name) {
    return tvc::load_model_from_file_v2(tvc::kLoader3ds, name, {.model_dir = folder.c_str()});
  };
  for (const char* name : {"second_morph_track.3ds", "chunk_of_id_zero.3ds"}) EXPECT_FALSE(load(name)) << name;
  EXPECT_TRUE(load("animated_triangle.3ds"));
}

}  // namespace
