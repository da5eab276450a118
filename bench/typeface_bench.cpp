// What opening a font with PostScript outlines costs, as every path that draws text opens it: the bound on its glyph
// programs is counted then, so its work should grow with the charstrings' bytes, however their subroutines call each
// other, and not with the operations that they would run.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratios.h"
#include "core/render/fonts/typeface.h"
#include "core/runtime/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/postscript_fonts.h"

namespace {

using test::Outlines;

void open(const tvc::Bytes& file) {
  std::unique_ptr<tvc::Typeface> face = tvc::Typeface::open(file, "bench");
  if (!face) std::abort();  // every font here stays within the bound
  benchmark::DoNotOptimize(face);
}

/// Opens, in turn, fonts of fanned_out() with `measured` and with `baseline` glyphs and depth, ten calls a level: as
/// OpenType CFF for the argument 0, as binary Type 1 for 1.
void open_in_turn(benchmark::State& state, std::pair<int, int> measured, std::pair<int, int> baseline) {
  const bool is_cff = state.range(0) == 0;
  const auto file = [&](std::pair<int, int> glyphs_and_depth) {
    const test::PostScriptFont font = test::fanned_out(is_cff ? Outlines::kCff : Outlines::kType1,
                                                       glyphs_and_depth.first, glyphs_and_depth.second, 10);
    return is_cff ? test::opentype_cff(font) : test::type1_font(font, true);
  };
  const tvc::Bytes measured_file = file(measured), baseline_file = file(baseline);
  bench::in_turn(
      state, [&] { open(measured_file); }, [&] { open(baseline_file); });
}

// Each glyph calls the first of four subroutines that each call the next ten times: about 6,000 operations a glyph.
void more_glyphs(benchmark::State& state) { open_in_turn(state, {800, 4}, {200, 4}); }
BENCHMARK(more_glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One level more, of ten calls, runs ten times the operations for one subroutine more, of about twenty bytes.
void deeper_fan_out(benchmark::State& state) { open_in_turn(state, {200, 4}, {200, 3}); }
BENCHMARK(deeper_fan_out)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Glyphs that enter 10,000 subroutines of one byte each with their own number of operands, against the same glyphs
// entering them with none: the count of the first is refused once it has spent what the bytes are worth, and must
// not cost much more than the one state of the second.
void own_states(benchmark::State& state) {
  const tvc::Bytes measured = test::opentype_cff(test::stacked_calls(48, 10'000, true));
  const tvc::Bytes baseline = test::opentype_cff(test::stacked_calls(48, 10'000, false));
  test::LogCapture log;  // the refusal's line, once an iteration
  bench::in_turn(
      state,
      [&] {
        if (tvc::Typeface::open(measured, "bench")) std::abort();
      },
      [&] { open(baseline); });
}
BENCHMARK(own_states)->Unit(benchmark::kMillisecond);

/// A CFF2 font with as many item variation data as `states`, whose glyphs choose each in turn by `vsindex` and then
/// call a subroutine that calls another ten times: the subroutines are counted once in each state.
tvc::Bytes variation_states(int states) {
  using test::Charstring;
  test::PostScriptFont font;
  font.regions.assign(states, 1);
  font.local_subrs.push_back({});
  font.local_subrs.push_back(Charstring(Outlines::kCff2).repeat(Charstring(Outlines::kCff2).call(0, 2), 10).bytes());
  font.glyphs.push_back(test::triangle(Outlines::kCff2).bytes());
  constexpr int kStatesAGlyph = 1000;
  for (int state = 0; state < states;) {
    Charstring glyph(Outlines::kCff2);
    for (int i = 0; i < kStatesAGlyph && state < states; ++i, ++state) glyph.number(state).op(15).call(1, 2);
    font.glyphs.push_back(glyph.bytes());
  }
  return test::opentype_cff(font, Outlines::kCff2);
}

// Eight times the states in eight times the bytes: the count's look-up of a state must not grow with their number.
void more_variation_states(benchmark::State& state) {
  const tvc::Bytes measured = variation_states(2'000), baseline = variation_states(250);
  bench::in_turn(
      state, [&] { open(measured); }, [&] { open(baseline); });
}
BENCHMARK(more_variation_states)->Unit(benchmark::kMillisecond);

// Fonts that systems install, as the project opens them, against FreeType's own opening of them: what the bounds on
// their glyph programs add to the start of every program that draws their text. Eight OpenType CFF fonts of Debian's
// fonts-urw-base35, of 600 to 900 glyphs each; nearly all that is added is the count of their charstrings.
constexpr const char* kInstalledCff[] = {"C059-Roman",         "NimbusMonoPS-Regular", "NimbusRoman-Regular",
                                         "NimbusSans-Regular", "P052-Roman",           "URWBookman-Light",
                                         "URWGothic-Book",     "Z003-MediumItalic"};

void installed_against_freetype(benchmark::State& state) {
  std::vector<tvc::Bytes> fonts;
  for (const char* name : kInstalledCff) {
    std::optional<tvc::Bytes> file =
        tvc::utils::file_content_read(std::string("/usr/share/fonts/opentype/urw-base35/") + name + ".otf");
    if (!file) std::abort();
    fonts.push_back(std::move(*file));
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) std::abort();
  bench::in_turn(
      state,
      [&] {
        for (const tvc::Bytes& font : fonts) open(font);
      },
      [&] {
        for (const tvc::Bytes& font : fonts) {
          FT_Face face = nullptr;
          if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0) std::abort();
          FT_Done_Face(face);
        }
      });
  FT_Done_FreeType(library);
}
BENCHMARK(installed_against_freetype)->Unit(benchmark::kMillisecond);

const bench::InTurnTarget kCffGlyphs("Opening an OpenType CFF font of 4 times the glyphs", "more_glyphs/0", 6.0);
const bench::InTurnTarget kType1Glyphs("Opening a Type 1 font of 4 times the glyphs", "more_glyphs/1", 6.0);
const bench::InTurnTarget kCffFanOut("Opening an OpenType CFF font whose subroutines fan out one level more",
                                     "deeper_fan_out/0", 1.5);
const bench::InTurnTarget kType1FanOut("Opening a Type 1 font whose subroutines fan out one level more",
                                       "deeper_fan_out/1", 1.5);
const bench::InTurnTarget kInstalledFonts("Opening eight installed CFF fonts, against FreeType's opening of them",
                                          "installed_against_freetype", 50.0);
const bench::InTurnTarget kVariationStates(
    "Opening a CFF2 font whose glyphs choose 8 times the variation data, in 8 times the bytes", "more_variation_states",
    12.0);
const bench::InTurnTarget kCffStates("Opening an OpenType CFF font whose glyphs enter its subroutines in 48 states",
                                     "own_states", 3.0);

}  // namespace
