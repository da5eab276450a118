#pragma once

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace tvc::utils {

/// Two lower-case digits for each byte.
std::string to_hex(ByteView bytes);
/// Nothing for an odd length or a character that is no hexadecimal digit.
std::optional<Bytes> from_hex(std::string_view text);

/// Standard base64, padded with '='.
std::string base64_encode_buffer(ByteView bytes);
/// Nothing when the length is no multiple of 4 or a character is out of place.
std::optional<Bytes> base64_decode_buffer(std::string_view text);

}  // namespace tvc::utils
