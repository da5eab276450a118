#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tvc {

/// Bytes that are owned.
using Bytes = std::vector<std::uint8_t>;
/// Bytes that are borrowed.
using ByteView = std::span<const std::uint8_t>;

inline ByteView as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The bytes as characters, without a terminator.
inline std::string_view as_text(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

inline Bytes to_bytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

namespace utils {

// Rounding to a multiple of `alignment`, which is a power of two.
constexpr std::uint64_t align_down_u64(std::uint64_t value, std::uint64_t alignment) {
  return value & ~(alignment - 1);
}
constexpr std::uint32_t align_down_u32(std::uint32_t value, std::uint32_t alignment) {
  return value & ~(alignment - 1);
}
constexpr std::uint64_t align_up_u64(std::uint64_t value, std::uint64_t alignment) {
  return align_down_u64(value + alignment - 1, alignment);
}
constexpr std::uint32_t align_up_u32(std::uint32_t value, std::uint32_t alignment) {
  return align_down_u32(value + alignment - 1, alignment);
}

}  // namespace utils
}  // namespace tvc
