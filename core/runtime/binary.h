#pragma once

#include <bit>
#include <cstring>

#include "core/runtime/bytes.h"

// Values inside the bytes of a file, at any alignment.
namespace tvc {

static_assert(std::endian::native == std::endian::little, "the file formats are read without swapping bytes");

/// `T{}` when the value does not lie wholly inside the bytes.
template <typename T>
T read_at(ByteView bytes, std::size_t offset) {
  T value{};
  if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) std::memcpy(&value, &bytes[offset], sizeof(T));
  return value;
}

/// Does nothing when the value would not lie wholly inside the bytes.
template <typename T>
void write_at(std::span<std::uint8_t> bytes, std::size_t offset, const T& value) {
  if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) std::memcpy(&bytes[offset], &value, sizeof(T));
}

}  // namespace tvc
