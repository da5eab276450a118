#pragma once

// The code editor's languages and palettes.

#include <imgui.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tvc::imgui {

/// The entries of a palette.
// clang-format off
enum Ink : std::uint8_t {
  kInkDefault, kInkKeyword, kInkNumber, kInkString, kInkCharacter, kInkPunctuation, kInkPreprocessor, kInkIdentifier,
  kInkKnownIdentifier, kInkPreprocIdentifier, kInkComment, kInkMultiLineComment, kInkBackground, kInkCursor,
  kInkSelection, kInkErrorMarker, kInkBreakpoint, kInkLineNumber, kInkCurrentLineFill, kInkCurrentLineFillInactive,
  kInkCurrentLineEdge, kInkMargin, kInkCount
};
// clang-format on
using Palette = std::array<ImU32, kInkCount>;

struct Language;

/// Null for a name that is not known.
const Language* find_language(const char* name);
const Palette* find_palette(const char* name);

/// A comment or a text that goes on in the next line.
struct OpenBlock {
  Ink ink = kInkDefault;  ///< The default for none.
  int level = 0;          ///< The number of equals signs in a Lua bracket.
};

/// Gives each byte of a line its ink, and returns what the line leaves open.
OpenBlock colorize(const Language& language, std::string_view line, OpenBlock open, std::vector<Ink>& inks);

}  // namespace tvc::imgui
