// What opening a font with PostScript outlines costs, as every path that draws text opens it: the bound on its glyph
// programs is counted then, so its work should grow with the charstrings' bytes, however their subroutines call each
// other, and not with the operations that they would run.

#include <cstdlib>
#include <memory>

#include "bench/ratios.h"
#include "core/render/typeface.h"
#include "tests/support/postscript_fonts.h"

namespace {

using test::Outlines;

/// An OpenType font with CFF outlines (argument 0), or a binary Type 1 font (argument 1).
tvc::Bytes font_file(std::int64_t format, const test::PostScriptFont& font) {
  return format == 0 ? test::opentype_cff(font) : test::type1_font(font, true);
}

Outlines outlines(std::int64_t format) { return format == 0 ? Outlines::kCff : Outlines::kType1; }

void open(const tvc::Bytes& file) {
  std::unique_ptr<tvc::Typeface> face = tvc::Typeface::open(file, "bench");
  if (!face) std::abort();  // every font here stays within the bound
  benchmark::DoNotOptimize(face);
}

// Each glyph calls the first of four subroutines that each call the next ten times: about 6,000 operations a glyph.
void more_glyphs(benchmark::State& state) {
  const Outlines kind = outlines(state.range(0));
  const tvc::Bytes fewer = font_file(state.range(0), test::fanned_out(kind, 200, 4, 10));
  const tvc::Bytes more = font_file(state.range(0), test::fanned_out(kind, 800, 4, 10));
  bench::in_turn(
      state, [&] { open(more); }, [&] { open(fewer); });
}
BENCHMARK(more_glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One level more, of ten calls, runs ten times the operations for one subroutine more, of about twenty bytes.
void deeper_fan_out(benchmark::State& state) {
  const Outlines kind = outlines(state.range(0));
  const tvc::Bytes shallower = font_file(state.range(0), test::fanned_out(kind, 200, 3, 10));
  const tvc::Bytes deeper = font_file(state.range(0), test::fanned_out(kind, 200, 4, 10));
  bench::in_turn(
      state, [&] { open(deeper); }, [&] { open(shallower); });
}
BENCHMARK(deeper_fan_out)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const bench::InTurnTarget kCffGlyphs("Opening an OpenType CFF font of 4 times the glyphs", "more_glyphs/0", 6.0);
const bench::InTurnTarget kType1Glyphs("Opening a Type 1 font of 4 times the glyphs", "more_glyphs/1", 6.0);
const bench::InTurnTarget kCffFanOut("Opening an OpenType CFF font whose subroutines fan out one level more",
                                     "deeper_fan_out/0", 1.5);
const bench::InTurnTarget kType1FanOut("Opening a Type 1 font whose subroutines fan out one level more",
                                       "deeper_fan_out/1", 1.5);

}  // namespace
