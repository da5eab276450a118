#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tvc {

/// A glyph of a charset image, in pixels.
struct BMCharDescriptor {
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  std::int16_t x_offset = 0, y_offset = 0, x_advance = 0;
  std::uint16_t page = 0;
};

/// The description of an AngelCode BMFont: where the characters 0 to 255 lie in its first page's image.
struct BMCharset {
  /// Reads the XML form. Null when `xml` is no XML document; whatever it lacks stays 0.
  static std::unique_ptr<BMCharset> parse(const char* xml);

  std::uint16_t line_height = 0, base = 0;
  std::array<int, 4> padding{};  ///< Up, right, down, left.
  std::array<int, 2> spacing{};  ///< The first, horizontal one is added after each space.
  std::uint16_t texture_width = 0, texture_height = 0;
  std::array<BMCharDescriptor, 256> characters;
  std::string page_file;
};

}  // namespace tvc
