#include "core/render/fonts/charstrings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/render/fonts/typeface.h"
#include "tests/support/log_capture.h"
#include "tests/support/postscript_fonts.h"

namespace tvc {
namespace {

using test::Charstring;
using test::Outlines;
using test::PostScriptFont;

/// The line that opening the font logs; empty when the font is opened and draws its first glyph after the missing
/// one.
std::string refusal(const Bytes& file) {
  test::LogCapture log;
  const auto face = Typeface::open(file, "test");
  if (!face) return log.text();
  EXPECT_FALSE(face->draw(1, 64, 0, 1000).coverage.empty());
  return "";
}

struct Format {
  const char* name;
  Outlines kind;
  Bytes (*write)(const PostScriptFont&);
};
const Format kFormats[] = {
    {"OpenType with CFF", Outlines::kCff, [](const PostScriptFont& font) { return test::opentype_cff(font); }},
    {"OpenType with CFF2", Outlines::kCff2,
     [](const PostScriptFont& font) { return test::opentype_cff(font, Outlines::kCff2); }},
    {"bare CFF", Outlines::kCff, test::bare_cff},
    {"Type 1, binary", Outlines::kType1, [](const PostScriptFont& font) { return test::type1_font(font, true); }},
    {"Type 1, text", Outlines::kType1, [](const PostScriptFont& font) { return test::type1_font(font, false); }},
};

/// A glyph's program, and what the refusal of a font with it says: null for a font that opens.
struct ProgramCase {
  const char* name;
  Outlines kind;
  Charstring body;
  const char* line;
};

void expect_line(const ProgramCase& c, const PostScriptFont& font) {
  SCOPED_TRACE(c.name);
  const std::string line =
      refusal(c.kind == Outlines::kType1 ? test::type1_font(font, true) : test::opentype_cff(font, c.kind));
  if (c.line) {
    EXPECT_NE(line.find(c.line), std::string::npos) << line;
  } else {
    EXPECT_EQ(line, "");
  }
}

constexpr const char* kTooMuch =
    "unable to read the font test: a glyph runs more than 32768 charstring operators and operands, with the "
    "subroutines that it calls";

// Subroutines that each call the next ten times run a million operations six levels down; three levels, a thousand.
TEST(Charstrings, AGlyphThatRunsPastTheBoundIsRefusedInEveryFormat) {
  for (const Format& format : kFormats) {
    for (bool global : {false, true}) {
      if (global && format.kind == Outlines::kType1) continue;  // Type 1 has no global subroutines
      SCOPED_TRACE(std::string(format.name) + (global ? ", global subroutines" : ""));
      EXPECT_EQ(refusal(format.write(test::fanned_out(format.kind, 5, 4, 10, global))), "");
      // Twelve levels of two calls each run about 20,000 operations; two levels more, four times as many.
      EXPECT_EQ(refusal(format.write(test::fanned_out(format.kind, 5, 12, 2, global))), "");
      EXPECT_NE(refusal(format.write(test::fanned_out(format.kind, 5, 14, 2, global))).find(kTooMuch),
                std::string::npos);
      const std::string line = refusal(format.write(test::fanned_out(format.kind, 5, 7, 10, global)));
      EXPECT_NE(line.find(kTooMuch), std::string::npos) << line;
      EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
  }
}

// Each operator and each operand counts: a plain glyph of lines, of two operands each, is taken up to 32,768 of them
// together and refused past that, although it has a third as many operators.
TEST(Charstrings, TheBoundCountsOperandsWithOperators) {
  const auto zigzag = [](int pairs) {
    const Charstring there_and_back = Charstring().numbers({10, 10}).op(5).numbers({-10, -10}).op(5);
    Charstring glyph;
    glyph.numbers({100, 0}).op(21).repeat(there_and_back, pairs).numbers({300, 0}).op(5).numbers({-150, 300}).op(5);
    PostScriptFont font;
    font.glyphs = {test::triangle().bytes(), glyph.end().bytes()};
    return test::opentype_cff(font);
  };
  EXPECT_EQ(refusal(zigzag(5459)), "") << "32,764 operators and operands";
  EXPECT_NE(refusal(zigzag(5460)).find(kTooMuch), std::string::npos) << "32,770 of them";
}

// A CID-keyed font: each glyph takes its local subroutines from its own font dict.
TEST(Charstrings, AGlyphCallsTheLocalSubroutinesOfItsOwnFontDict) {
  PostScriptFont font = test::fanned_out(Outlines::kCff, 4, 7, 10);
  font.second_local_subrs = font.local_subrs;
  for (std::size_t i = 0; i + 1 < font.local_subrs.size(); ++i) font.local_subrs[i] = Charstring().op(11).bytes();
  font.second_dict_from = 1;
  EXPECT_NE(refusal(test::opentype_cff(font)).find(kTooMuch), std::string::npos) << "all glyphs in the second";
  font.second_dict_from = 4;
  EXPECT_NE(refusal(test::opentype_cff(font)).find(kTooMuch), std::string::npos) << "the last glyph in the second";
  // The costly ones in the first dict, which only the missing glyph takes, and which calls none.
  std::swap(font.local_subrs, font.second_local_subrs);
  font.second_dict_from = 1;
  EXPECT_EQ(refusal(test::opentype_cff(font)), "");
}

// What a program runs depends on what it was given: the count follows hint masks, the operands that blends take and
// the numbers that Type 1's hint replacement hands back. Each glyph is followed by a triangle, so that those that are
// not refused draw.
TEST(Charstrings, ProgramsAreReadInTheStateThatTheyRunIn) {
  constexpr std::size_t kSubrs = 7;
  const auto font_with = [](Outlines kind, const Charstring& body) {
    PostScriptFont font = test::fanned_out(kind, 1, kSubrs, 10);
    Charstring program(kind);
    if (kind == Outlines::kType1) program.numbers({0, 500}).op(13);  // hsbw
    program.repeat(body, 1).numbers({100, 0}).op(21).numbers({300, 0}).op(5).numbers({-150, 300}).op(5);
    font.glyphs[1] = program.end().bytes();
    if (kind == Outlines::kCff2) font.regions = {1, 3};
    return font;
  };
  // Four horizontal stems, and a mask of one byte that has the fourth; read as an operator, that byte is none.
  const Charstring masked = Charstring().numbers({0, 10, 20, 10, 40, 10, 60, 10}).op(18).op(19).raw({0x10});
  const ProgramCase cases[] = {
      {"a hint mask's byte is no operator", Outlines::kCff, masked, nullptr},
      {"operands before the first mask are vertical stems: nine stems take two bytes", Outlines::kCff,
       Charstring()
           .numbers({0, 1, 2, 1, 4, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 1})
           .op(18)
           .numbers({0, 1})
           .op(19)
           .raw({0xFF, 0x00}),
       nullptr},
      {"a costly call after a mask", Outlines::kCff, Charstring(masked).call(0, kSubrs), kTooMuch},
      {"a stem after the mask", Outlines::kCff, Charstring(masked).numbers({0, 5}).op(3),
       "declares stem hints after its hint mask"},
      {"a call to a number that the glyph computes", Outlines::kCff, Charstring().numbers({1, 2}).escaped(10).op(10),
       "calls a subroutine by a number that it computes"},
      // With the three regions of the second variation data, a blend of two numbers takes eight more and leaves
      // the two: eight stems, a mask of one byte, and a number of two bytes after it. Read with the first data's one
      // region, the blend would leave more stems, and a mask of two bytes ending in that number's first.
      {"a blend takes what its variation data has regions for", Outlines::kCff2,
       Charstring(Outlines::kCff2)
           .number(1)
           .op(15)  // vsindex
           .numbers({0, 1, 2, 1, 4, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 1, 0, 0, 0, 0, 0, 0, 2})
           .op(16)  // blend
           .op(18)
           .op(19)
           .raw({0xFF, 28, 0}),
       nullptr},
      // The library takes a choice of variation data that the font lacks, and stops only at a blend of it.
      {"variation data chosen by a number that the glyph writes", Outlines::kCff2,
       Charstring(Outlines::kCff2).number(5).op(15), nullptr},
      {"hint replacement calls the number that it is given", Outlines::kType1,
       Charstring(Outlines::kType1).numbers({0, 1, 3}).escaped(16).escaped(17).op(10), kTooMuch},
      {"or the subroutine of hint replacement", Outlines::kType1,
       Charstring(Outlines::kType1).numbers({3, 1, 3}).escaped(16).escaped(17).op(10), nullptr},
  };
  for (const ProgramCase& c : cases) expect_line(c, font_with(c.kind, c.body));
}

// A subroutine that declares stems and reads no mask is counted once for any number of stems before it; the two that
// it adds still give the length of a mask after it: one byte for four stems, two for nine, of which the second, read
// as an operator, would be none.
TEST(Charstrings, TheStemsThatASubroutineDeclaresGiveTheLengthOfTheMasksAfterIt) {
  PostScriptFont font;
  font.local_subrs = {Charstring().numbers({0, 5, 10, 5}).op(1).op(11).bytes()};
  const auto glyph = [](std::initializer_list<int> stems, std::initializer_list<std::uint8_t> mask) {
    return Charstring().numbers(stems).op(1).call(0, 1).op(19).raw(mask).repeat(test::triangle(), 1).bytes();
  };
  font.glyphs = {test::triangle().bytes(), glyph({20, 5, 30, 5}, {0xF0}),
                 glyph({20, 5, 30, 5, 40, 5, 50, 5, 60, 5, 70, 5, 80, 5}, {0xFF, 0x00})};
  EXPECT_EQ(refusal(test::opentype_cff(font)), "");
}

// An accented glyph runs two others as well, which the count takes to be the costliest.
TEST(Charstrings, AnAccentedGlyphCountsTheCostliestGlyphTwiceMore) {
  PostScriptFont font = test::fanned_out(Outlines::kCff, 1, 12, 2);
  EXPECT_EQ(refusal(test::opentype_cff(font)), "");
  font.glyphs.push_back(Charstring().numbers({0, 0, 65, 66}).op(14).bytes());
  EXPECT_NE(refusal(test::opentype_cff(font)).find(kTooMuch), std::string::npos);
}

// Subroutines that call themselves, or nest past where the library stops, and subroutines entered in so many states
// that counting them would cost far more than their bytes.
TEST(Charstrings, ProgramsWhoseCountWouldNotEndAreRefused) {
  PostScriptFont recursive;
  recursive.glyphs = {test::triangle().bytes(), Charstring().call(0, 1).op(14).bytes()};
  recursive.local_subrs = {Charstring().call(0, 1).op(11).bytes()};
  EXPECT_NE(refusal(test::opentype_cff(recursive)).find("a glyph's subroutines call themselves"), std::string::npos);

  const std::string deep = refusal(test::opentype_cff(test::fanned_out(Outlines::kCff, 1, 70, 1)));
  EXPECT_NE(deep.find("a glyph's subroutines nest more than 64 deep"), std::string::npos) << deep;

  // Each glyph enters one long subroutine with its own number of stems and operands: a thousand states of 20,000
  // operations each, as the subroutine ends with a hint mask, whose length the stems give. Twelve returns follow it,
  // of which the mask takes one for each eight stems.
  PostScriptFont tangled;
  tangled.glyphs = {test::triangle().bytes()};
  tangled.local_subrs = {Charstring()
                             .repeat(Charstring().number(1).escaped(18), 10'000)
                             .op(19)
                             .raw({11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11})
                             .bytes()};
  for (int stems = 0; stems < 97; ++stems) {
    for (int operands = 0; operands < 10; ++operands) {
      Charstring program;
      for (int i = 0; i < stems; ++i) {
        program.numbers({2 * i, 1});
        if (i % 24 == 23 || i == stems - 1) program.op(1);  // 48 operands at most, as the format allows
      }
      for (int i = 0; i < operands; ++i) program.number(i);
      tangled.glyphs.push_back(program.call(0, 1).op(14).bytes());
    }
  }
  const std::string line = refusal(test::opentype_cff(tangled));
  EXPECT_NE(line.find("its subroutines are called in too many states"), std::string::npos) << line;

  // A state costs the count its memory and the operands that it copies, although the programs are a byte each:
  // 48 glyphs that enter with their own number of operands a subroutine of 200 calls, in a font of 2 kB.
  const std::string stacked = refusal(test::opentype_cff(test::stacked_calls(48, 200, true)));
  EXPECT_NE(stacked.find("its subroutines are called in too many states"), std::string::npos) << stacked;
  // In one state they cost what their bytes do.
  EXPECT_EQ(refusal(test::opentype_cff(test::stacked_calls(48, 200, false))), "");
}

// Each format bounds the operands that a glyph stacks, so the count stops where the library does.
TEST(Charstrings, AGlyphStacksNoMoreOperandsThanItsFormatAllows) {
  const auto stems = [](Outlines kind, int count) {
    Charstring program(kind);
    for (int i = 0; i < count; ++i) program.numbers({20 * i, 10});
    return program.op(1);
  };
  const ProgramCase cases[] = {
      {"24 stems take 48 operands", Outlines::kCff, stems(Outlines::kCff, 24), nullptr},
      {"25 take 50", Outlines::kCff, stems(Outlines::kCff, 25), "a glyph stacks more than 48 operands"},
      {"which CFF2 allows", Outlines::kCff2, stems(Outlines::kCff2, 25), nullptr},
      {"up to 513", Outlines::kCff2, Charstring(Outlines::kCff2).repeat(Charstring(Outlines::kCff2).number(0), 514),
       "a glyph stacks more than 513 operands"},
  };
  for (const ProgramCase& c : cases) {
    PostScriptFont font;
    font.glyphs = {test::triangle(c.kind).bytes(), Charstring(c.body).repeat(test::triangle(c.kind), 1).bytes()};
    expect_line(c, font);
  }
}

}  // namespace
}  // namespace tvc
