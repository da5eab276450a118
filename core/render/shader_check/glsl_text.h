#pragma once

// What a GLSL text comes to before any front end reads it. A preprocessor expands every macro where it is used, and
// each macro that uses the one before it twice doubles the text: twenty of them, in a few hundred bytes, come to
// millions of tokens, which a front end or a driver spends seconds and gigabytes on before any function exists. And
// front ends and drivers walk an expression's syntax tree by recursion, as deep as it nests: a chain of 100,000
// swizzles ends the process. Both are worked out here from the text and its definitions alone, without expanding
// anything. So are the directives that a front end may read otherwise than a driver, the extensions that they test,
// and the forms of a text that a front end reads as the driver does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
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

/// Whether `word` stands in `text` as a whole name. For a text whose comments and macros are gone, as a
/// preprocessor leaves it; linear in its length.
bool names(std::string_view text, std::string_view word);

/// A text in a form that the front end reads in its place, with the version that it is read at without a version line.
struct Form {
  std::string text;
  std::string preamble;  ///< Read before the text.
  int default_version = 110;
  bool compatibility = false;  ///< Whether that version is read at the compatibility profile, else at none.
};

/// The forms in which a text that the front end cannot read as it stands is read once more, in order: with the
/// `#extension` lines of `unknown`, the extensions that the front end does not know, blanked, and then, for a text that
/// asks for extensions, at the latest version, which has what older ones take only with an extension. A driver defines
/// a macro for each extension that it takes, as it must for a required one: the form names it otherwise, since no text
/// may define a GL_ name, and defines that name before the text. So it does for each extension of `driver_macros` that
/// the text tests, which it reads defined (true) or not as the driver does, with their `#extension` lines blanked too:
/// these make a form of a text that the front end could read as it stands. `__VERSION__` keeps its value. A text for
/// which a form would read another branch or token than the driver does (tokens pasted together, a name that the form
/// takes, a line directive or a profile macro whose meaning the version changes, a line comment that a backslash may
/// continue) has no such form.
std::vector<Form> reread_forms(std::string_view text, const std::unordered_set<std::string_view>& unknown,
                               const std::map<std::string_view, bool>& driver_macros);

/// The version line that `text` begins with, its words spaced once, or nothing for a text that does not begin with
/// one.
std::string version_line(std::string_view text);

/// The extensions that the directives of `text` test, but for those that it requires outside any condition, in the
/// order tested and as often. A driver defines a macro for each extension that it takes and for no other, so that a
/// front end, which defines one for each that it knows and none for the rest, could read another branch than the
/// driver. The language's own macros, and Vulkan's, are no extensions.
std::vector<std::string> tested_extensions(std::string_view text);

}  // namespace tvc::glsl
