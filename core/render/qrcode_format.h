#pragma once

#include <array>
#include <optional>

#include "core/math/vec.h"
#include "core/runtime/bytes.h"

namespace tvc::qrcode {

/// How a code was encoded, which the scanning library does not tell.
struct Format {
  int version = 0;
  int ecc_level = 0;  ///< 0 M, 1 L, 2 H, 3 Q.
  int mask = 0;
  int data_type = 0;  ///< Of the first segment: 1 numeric, 2 alphanumeric, 4 bytes, 8 kanji.
};

/// Reads it from the modules between a code's corners, which run clockwise from its top left, in a grey image with
/// rows of `width` bytes. Nothing when the code is too distorted or damaged for that.
std::optional<Format> read_format(ByteView grey, int width, const std::array<vec2, 4>& corners);

}  // namespace tvc::qrcode
