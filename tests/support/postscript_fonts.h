#pragma once

// Small fonts with PostScript outlines, written whole, so that a test can build a font that asks for any amount of
// work with a few bytes.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/runtime/bytes.h"

namespace test {

/// The kinds of PostScript outlines: CFF and CFF2 charstrings are both of Type 2, CFF2's without widths or ends.
enum class Outlines { kCff, kCff2, kType1 };

/// A charstring being written: whole numbers and operators, in the byte codes of its kind of outlines. An operator of
/// two bytes is written as the escape 12 and then its second code.
class Charstring {
 public:
  explicit Charstring(Outlines kind = Outlines::kCff) : kind_(kind) {}

  Charstring& number(int value);
  Charstring& numbers(std::initializer_list<int> values);
  Charstring& op(int code);
  Charstring& escaped(int code) { return op(12).op(code); }
  Charstring& raw(std::initializer_list<std::uint8_t> bytes);
  /// Calls the subroutine `index` of a set of `count` subroutines, with the bias that the format adds to the number.
  Charstring& call(int index, std::size_t count, bool global = false);
  /// Ends a glyph: nothing in CFF2, whose charstrings end with their bytes.
  Charstring& end();
  Charstring& repeat(const Charstring& part, int times);
  const tvc::Bytes& bytes() const { return bytes_; }

 private:
  Outlines kind_;
  tvc::Bytes bytes_;
};

/// The number that a Type 2 charstring gives to call the subroutine `index` of a set of `count`.
int biased(int index, std::size_t count);

/// A closed triangle in the em's lower half, and the glyph's end: a glyph that draws.
Charstring triangle(Outlines kind = Outlines::kCff);

/// The programs of a font. Glyph 0 is the missing glyph; glyphs from 1 on are mapped to the characters from U+0020
/// on, and each advances half an em of 1000 units.
struct PostScriptFont {
  std::vector<tvc::Bytes> glyphs;
  std::vector<tvc::Bytes> local_subrs;
  std::vector<tvc::Bytes> global_subrs;  ///< CFF and CFF2 only.
  /// CFF2 only: the number of regions of each item variation data, that `blend` operations choose by `vsindex`.
  std::vector<int> regions;
  /// CFF only: glyphs from this one on take their local subroutines from a second font dict, which has
  /// `second_local_subrs`. None when 0.
  std::size_t second_dict_from = 0;
  std::vector<tvc::Bytes> second_local_subrs;
};

/// `glyphs` glyphs after a drawn missing one, each of which calls the first of `depth` subroutines, each of which
/// calls the next `fan` times, and the last of which moves the pen: a glyph runs about `fan` to the power of
/// `depth - 1` operations, without adding a point.
PostScriptFont fanned_out(Outlines kind, int glyphs, int depth, int fan, bool global = false);

/// CFF outlines: `glyphs` glyphs after a drawn missing one, each of which calls a subroutine that calls `calls` others
/// of one byte in turn. With `own_states`, glyph n stacks n - 1 operands before its call, which its subroutines are
/// then entered with; otherwise none does, and each subroutine runs in one state. Glyph 1 draws in both.
PostScriptFont stacked_calls(int glyphs, int calls, bool own_states);

/// An OpenType font with the glyphs in a `CFF ` table, or in a `CFF2` table.
tvc::Bytes opentype_cff(const PostScriptFont& font, Outlines kind = Outlines::kCff);
/// The `CFF ` table of opentype_cff() alone, as a bare CFF font file.
tvc::Bytes bare_cff(const PostScriptFont& font);
/// A Type 1 font, with its private dictionary and charstrings encrypted: in the binary form (.pfb) or in the form
/// of text (.pfa).
tvc::Bytes type1_font(const PostScriptFont& font, bool binary);

}  // namespace test
