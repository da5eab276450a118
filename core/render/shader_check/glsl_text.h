#pragma once

// What a GLSL text comes to before any front end reads it. A preprocessor expands every macro where it is used, and
// each macro that uses the one before it twice doubles the text: twenty of them, in a few hundred bytes, come to
// millions of tokens, which a front end or a driver spends seconds and gigabytes on before any function exists. And
// front ends and drivers walk an expression's syntax tree by recursion, as deep as it nests: a chain of 100,000
// swizzles ends the process. Both are worked out here from the text and its definitions alone, without expanding
// anything. So are the directives that a front end may read otherwise than a driver, the extensions that they test,
// and the source that a front end reads a text from, so that it reads the text once and as the driver does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tvc::glsl {

/// Whether `c` may begin a name: an ASCII letter or an underscore, whatever the locale.
constexpr bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
/// Whether `c` may stand in a name past its first character: as `name_start`, or an ASCII digit.
constexpr bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }

/// The deepest that macros may use one another, each in the expansion of the one before: past it the measures stop,
/// so that their own depth stays bounded.
constexpr std::uint64_t kDeepestMacros = 256;

/// The tokens of a text, and what its lines outside directives come to once every macro is expanded.
struct TextMeasure {
  std::uint64_t tokens = 0;
  /// At least as many as a preprocessor makes: each name takes the largest of its definitions wherever it stands, in
  /// a branch that a condition leaves out too, and a token pasted together counts as the largest object-like macro.
  /// Saturates at UINT64_MAX.
  std::uint64_t expanded = 0;
  /// At least as deep as its syntax tree may nest: each operator of an expression may stand over the rest of it, and
  /// each bracket over what it holds. A macro counts as deep as it is long.
  std::uint64_t depth = 0;
  /// As `depth`, of its `#if` and `#elif` conditions, which a preprocessor evaluates by recursion.
  std::uint64_t condition_depth = 0;
  /// At least as many calls as one function of it makes, with its macros expanded: each opening parenthesis of its
  /// bodies counts as one. A front end keeps each function's calls apart from those of the others, and checks each call
  /// against the ones made before it. Saturates at UINT64_MAX.
  std::uint64_t calls = 0;
  /// Whether its macros use one another more than kDeepestMacros deep, where the walk stops: the counts above are then
  /// not known.
  bool macros_too_deep = false;
};

/// The time is linear in the text's length.
TextMeasure measure_text(std::string_view text);

/// The most members that one structure of a text comes to, each member that is a structure counted as all of its own:
/// the work of a front end that walks a type's members, as every front end does to check it. A structure of two of the
/// one before it doubles that with each level. For a text whose macros are expanded; linear in its length, saturated.
std::uint64_t largest_structure(std::string_view text);

/// The text with each subroutine made an ordinary function, for a front end that reads no subroutines: a subroutine
/// type's declaration becomes a function of that name which calls every function declared for the type, and each
/// subroutine uniform a function of its own name that calls its type's (one of an array takes the index as a first
/// argument). A call through a uniform is then a call of every function that it may reach, as a driver compiles it;
/// the rest stays as it is, and a line keeps its number. For a text whose macros are expanded; nothing where it has
/// no subroutine, and an empty text where the functions would take it past `most` bytes: each uniform repeats its
/// type's parameters. What is not read as a subroutine is left in place, for the front end to refuse.
std::optional<std::string> subroutines_as_functions(std::string_view text, std::size_t most);

/// Whether `word` stands in `text` as a whole name, in its comments too; linear in the text's length.
bool names(std::string_view text, std::string_view word);

/// The text as the front end reads its lines, for every later pass over it: each line ends in `\n`, where a `\r\n` or
/// a lone `\r` ended it, and a backslash that ends a line joins the next to it, at every version and in a comment too,
/// as drivers join them; the lines joined follow as empty ones, so that every line keeps its number. Form feeds and
/// vertical tabs, which drivers read as spaces, are spaces. A directive that ends the text ends in `\n` too.
std::string normalised(std::string_view text);

/// The names longest that the front end reads.
constexpr std::size_t kLongestName = 1024;

/// What the front end's one reading of a text is given, so that it reads the text as the driver does.
struct Source {
  std::string text;
  std::string preamble;  ///< Read before the text.
  /// Names that stand in the text for those of the driver's macros, and for names longer than the front end reads,
  /// with the names that they stand for.
  std::vector<std::pair<std::string, std::string>> stand_ins;
};

/// The source of the reading of a `normalised` text. Each macro of `driver_macros`, which the driver defines (true)
/// or not otherwise than the front end, and of `unknown_required`, extensions that the text requires and that the
/// front end does not know, is named otherwise outside `#extension` lines, and defined before the text where the
/// driver defines it; an extension of `unknown_required` is enabled in place of required, which the front end could
/// not. `__VERSION__` is the text's own version, tested with `defined` too. A name that a macro which holds `defined`
/// stands for in an `#if` or `#elif` line is replaced by its definition, and a number of more than 32 bits there counts
/// as the largest integer. Nothing for a text that could read a macro otherwise than the driver: it uses a name that
/// stands in for another, or pastes tokens, which could make the name of a macro that is named otherwise.
std::optional<Source> reading_source(std::string_view text,
                                     const std::unordered_set<std::string_view>& unknown_required,
                                     const std::map<std::string_view, bool>& driver_macros);

/// The front end's preprocessed text of `source`, as the driver is given it: each name that stands in for another is
/// that name again, and each extension of `unknown_required` required again.
std::string driver_text(std::string_view expanded, const Source& source,
                        const std::unordered_set<std::string_view>& unknown_required);

/// What the front end's preprocessor gives of a source that asks nothing of it, without asking it: a text whose only
/// directives are its version and extension lines, which names no macro (no name of its begins with GL_ or __, as
/// those of the front end's and the drivers' macros do), no subroutine, no name that stands in for another and no
/// comment left open, with its comments blanked and its directives' words spaced once, every line where it was. The
/// front end reads it as it would read its preprocessor's text, token for token. Nothing for another text, and for
/// one with a character outside printable ASCII but in a comment.
std::optional<std::string> without_preprocessor(const Source& source);

/// The extensions that `text` requires, in its `#extension` lines, as often as it does; with `outside_conditions`, only
/// those that it requires outside any condition, which a driver that compiles the text takes.
std::vector<std::string> required_extensions(std::string_view text, bool outside_conditions = false);

/// The text with each call of bitCount, bitfieldExtract, findLSB, findMSB, fma and ldexp whose arguments are all
/// numbers replaced by its value, as drivers fold them in constant expressions (an array's size), where the front end
/// folds none of them; every line stays where it was. A name that the text declares (a function of its own) is left.
std::string with_builtins_folded(std::string_view text);

/// The version line that a `normalised` text begins with, its words spaced once, or nothing for a text that does not
/// begin with one.
std::string version_line(std::string_view text);

/// The extensions that the directives of `text` test, but for those that it requires outside any condition, in the
/// order tested and as often. A driver defines a macro for each extension that it takes and for no other, so that a
/// front end, which defines one for each that it knows and none for the rest, could read another branch than the
/// driver. The language's own macros, and Vulkan's, are no extensions.
std::vector<std::string> tested_extensions(std::string_view text);

}  // namespace tvc::glsl
