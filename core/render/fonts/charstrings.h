#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "core/runtime/bytes.h"

// The work that the glyph programs of PostScript outlines (CFF, CFF2 and Type 1 charstrings) ask for. A charstring
// calls subroutines, which call others, so a few kilobytes of them can run for hours; what one glyph runs is counted
// here without running it, once for each subroutine in each state that it is called in, so that the count costs
// about as much as the programs' bytes.

namespace tvc {

/// The most operations, numbers among them, that one glyph's charstring may run with the subroutines that it calls
/// and, for an accented glyph made of two others, with theirs. The glyphs of the fonts that systems install run a
/// few hundred at most; FreeType runs this many in about two milliseconds.
inline constexpr std::size_t kMostCharstringOperations = std::size_t{1} << 15;

/// Why some glyph of a `CFF ` or `CFF2` table (or of a bare CFF font) would run more than that, or
/// why that cannot be told without running it; null when no glyph would. A table that the count cannot follow,
/// although the library that draws it read it, is one such fault: what the count does not see, it cannot bound.
const char* cff_charstring_fault(ByteView table, bool cff2);

/// The decrypted programs of a Type 1 font, as the library that draws the font holds them.
struct Type1Programs {
  std::size_t glyphs = 0;
  /// The charstring of each glyph, below `glyphs`.
  std::function<std::optional<Bytes>(std::size_t glyph)> charstring;
  /// The subroutine of a number, nothing for a number that the font lacks.
  std::function<std::optional<Bytes>(std::int64_t number)> subroutine;
};

/// The same for a Type 1 font.
const char* type1_charstring_fault(const Type1Programs& programs);

}  // namespace tvc
