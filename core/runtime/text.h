#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

/// Has the compiler check a printf-style call. Arguments count from 1, and `this` counts.
#define TVC_PRINTF(format_index, first_value_index) __attribute__((format(printf, format_index, first_value_index)))

namespace tvc::utils {

/// printf into a string of whatever length it takes.
std::string format(const char* format, ...) TVC_PRINTF(1, 2);
std::string vformat(const char* format, va_list values) TVC_PRINTF(1, 0);

/// A measured figure as a row of results gives it: cut to a whole number where that takes no more than 1 % off it, as
/// the readers of such rows expect, and else cut to three decimals, for a figure too small for its whole number to be
/// fair (2.998 gives "2.998", where "2" would be a third off; 2998.4 gives "2998").
std::string fair_figure(double value);

/// A C string that may be null, which reads as empty.
constexpr std::string_view view(const char* text) { return text ? text : std::string_view(); }
constexpr bool is_empty(const char* text) { return !text || !*text; }

constexpr bool contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

/// Without the white space at both ends.
std::string_view trim(std::string_view text);

// Letter case is that of ASCII, whatever the locale.
std::string to_lower(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);
bool ends_with_ignoring_case(std::string_view text, std::string_view ending);

/// Takes the text up to the next `separator` (or all of it) off the front of `text`, and drops the separator.
std::string_view take_until(std::string_view& text, char separator);
/// Takes the next word off the front of `text`, skipping the white space before it. Empty at the end.
std::string_view take_word(std::string_view& text);

/// Fills a caller's buffer of `capacity` characters with as much of `text` as fits before a terminator.
/// Returns the characters copied. A null buffer is left alone.
std::size_t copy_text(char* buffer, std::size_t capacity, std::string_view text);
template <std::size_t N>
std::size_t copy_text(char (&buffer)[N], std::string_view text) {
  return copy_text(buffer, N, text);
}

/// UTF-8 to one `wchar_t` for each code point and back, whatever the locale. What is malformed becomes U+FFFD.
std::wstring utf8_to_wide(std::string_view text);
std::string wide_to_utf8(std::wstring_view text);

/// UTF-8 to UTF-16 and back. The conversion ends at the first malformed sequence.
std::u16string utf8_to_widechar(std::string_view text);
std::string widechar_to_utf8(std::u16string_view text);

/// Bits of the mode of sanitize_string(). Without any, the characters 32 to 126 are kept.
enum SanitizeMode {
  kSanitizeIdentifier = 1,     ///< Keep only letters, digits, '_' and '-'. Overrides the other bits.
  kSanitizeDropControls = 2,   ///< Drop the characters below 32.
  kSanitizeDropExtended = 4,   ///< Drop the characters from 127 on.
  kSanitizeDoublePercent = 8,  ///< Keep everything and double each '%'. Overrides the bounds.
};
/// The characters of `text` that `mode` lets through, at most `max_length` of them.
std::string sanitize_string(std::string_view text, std::size_t max_length, int mode);

}  // namespace tvc::utils
