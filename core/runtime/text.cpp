#include "core/runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvc::utils {
namespace {

constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_kept(unsigned char c, int mode) {
  if (mode & kSanitizeIdentifier) {
    const char letter = lower(static_cast<char>(c));
    return (letter >= 'a' && letter <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  }
  if (mode & kSanitizeDoublePercent) return true;
  if (mode == 0) mode = kSanitizeDropControls | kSanitizeDropExtended;
  return !(c < ' ' && mode & kSanitizeDropControls) && !(c > '~' && mode & kSanitizeDropExtended);
}

}  // namespace

std::string format(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::string text = vformat(format, values);
  va_end(values);
  return text;
}

std::string vformat(const char* format, va_list values) {
  if (!format) return {};
  va_list counting;
  va_copy(counting, values);
  const int length = std::vsnprintf(nullptr, 0, format, counting);
  va_end(counting);
  std::string text(std::max(length, 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, values);
  return text;
}

std::string fair_figure(double value) {
  const double whole = std::trunc(value);
  if (std::fabs(value - whole) <= 0.01 * std::fabs(value)) return format("%.0f", whole);
  return format("%.3f", std::trunc(value * 1000) / 1000);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string to_lower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), lower);
  return result;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, lower, lower); }

bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && equals_ignoring_case(text.substr(text.size() - ending.size()), ending);
}

std::string_view take_until(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(taken.size() + 1, text.size()));
  return taken;
}

std::string_view take_word(std::string_view& text) {
  const auto begin = std::find_if_not(text.begin(), text.end(), [](char c) { return is_space(c); });
  const auto end = std::find_if(begin, text.end(), [](char c) { return is_space(c); });
  text = {end, text.end()};
  return {begin, end};
}

std::size_t copy_text(char* buffer, std::size_t capacity, std::string_view text) {
  if (!buffer || capacity == 0) return 0;
  const std::size_t length = text.copy(buffer, capacity - 1);
  buffer[length] = '\0';
  return length;
}

std::string sanitize_string(std::string_view text, std::size_t max_length, int mode) {
  std::string result;
  for (const char c : text) {
    if (!is_kept(c, mode)) continue;
    const std::size_t copies = c == '%' && mode & kSanitizeDoublePercent ? 2 : 1;
    if (result.size() + copies > max_length) break;
    result.append(copies, c);
  }
  return result;
}

}  // namespace tvc::utils
