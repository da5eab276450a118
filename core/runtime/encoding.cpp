#include "core/runtime/encoding.h"

#include <charconv>

namespace tvc::utils {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string to_hex(ByteView bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += {kHexDigits[byte / 16], kHexDigits[byte % 16]};
  return text;
}

std::optional<Bytes> from_hex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes bytes(text.size() / 2);
  const char* digits = text.data();
  for (std::uint8_t& byte : bytes) {
    if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
    digits += 2;
  }
  return bytes;
}

std::string base64_encode_buffer(ByteView bytes) {
  std::string text;
  unsigned bits = 0;
  int bit_count = 0;
  for (const std::uint8_t byte : bytes) {
    bits = bits << 8 | byte;
    for (bit_count += 8; bit_count >= 6; bit_count -= 6) text += kBase64Digits[(bits >> (bit_count - 6)) % 64];
  }
  if (bit_count > 0) text += kBase64Digits[(bits << (6 - bit_count)) % 64];
  text.resize(align_up_u64(text.size(), 4), '=');
  return text;
}

std::optional<Bytes> base64_decode_buffer(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  text.remove_suffix(text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);
  Bytes bytes;
  unsigned bits = 0;
  int bit_count = 0;
  for (const char digit : text) {
    const std::size_t value = kBase64Digits.find(digit);
    if (value == kBase64Digits.npos) return std::nullopt;
    bits = bits << 6 | static_cast<unsigned>(value);
    bit_count += 6;
    if (bit_count >= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> (bit_count -= 8)));
  }
  return bytes;
}

}  // namespace tvc::utils
