#include <optional>

#include "core/runtime/text.h"

namespace tvc::utils {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogateCount = 0x400;

/// The first code point that needs 0, 1, 2 and 3 continuation bytes, and the mark of such a lead byte.
constexpr char32_t kFirstCodePoint[] = {0, 0x80, 0x800, 0x10000};
constexpr unsigned char kLeadMark[] = {0x00, 0xC0, 0xE0, 0xF0};
constexpr char32_t kFirstPaired = kFirstCodePoint[3];

bool is_in(char32_t surrogates, char32_t unit) { return unit - surrogates < kSurrogateCount; }
bool is_valid(char32_t c) { return c <= kLastCodePoint && !is_in(kHighSurrogates, c) && !is_in(kLowSurrogates, c); }

/// Takes one sequence, or as much of a malformed one as made sense, off a text that is not empty.
std::optional<char32_t> take_code_point(std::string_view& text) {
  const unsigned char lead = text.front();
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  if (lead < 0xC0 || lead >= 0xF8) return std::nullopt;

  const int continuations = lead >= kLeadMark[3] ? 3 : lead >= kLeadMark[2] ? 2 : 1;
  char32_t c = lead - kLeadMark[continuations];
  for (int i = 0; i < continuations; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  if (c < kFirstCodePoint[continuations] || !is_valid(c)) return std::nullopt;
  return c;
}

void append_utf8(std::string& text, char32_t c) {
  int continuations = 3;
  while (c < kFirstCodePoint[continuations]) --continuations;
  text += static_cast<char>(kLeadMark[continuations] | c >> 6 * continuations);
  while (continuations-- > 0) text += static_cast<char>(0x80 | (c >> 6 * continuations & 0x3F));
}

}  // namespace

std::wstring utf8_to_wide(std::string_view text) {
  std::wstring wide;
  while (!text.empty()) wide += static_cast<wchar_t>(take_code_point(text).value_or(kReplacement));
  return wide;
}

std::string wide_to_utf8(std::wstring_view text) {
  std::string result;
  for (const char32_t c : text) append_utf8(result, is_valid(c) ? c : kReplacement);
  return result;
}

std::u16string utf8_to_widechar(std::string_view text) {
  std::u16string units;
  while (!text.empty()) {
    const std::optional<char32_t> c = take_code_point(text);
    if (!c) break;
    if (*c < kFirstPaired) {
      units += static_cast<char16_t>(*c);
    } else {
      units += static_cast<char16_t>(kHighSurrogates + (*c - kFirstPaired) / kSurrogateCount);
      units += static_cast<char16_t>(kLowSurrogates + (*c - kFirstPaired) % kSurrogateCount);
    }
  }
  return units;
}

std::string widechar_to_utf8(std::u16string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (is_in(kHighSurrogates, c) && i + 1 < text.size() && is_in(kLowSurrogates, text[i + 1])) {
      c = kFirstPaired + (c - kHighSurrogates) * kSurrogateCount + (text[++i] - kLowSurrogates);
    }
    if (!is_valid(c)) break;
    append_utf8(result, c);
  }
  return result;
}

}  // namespace tvc::utils
