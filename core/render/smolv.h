#pragma once

// SMOL-V: a byte-wise repacking of a SPIR-V module that is about a third of its size and compresses better.

#include <optional>

#include "core/runtime/bytes.h"

namespace tvc::smolv {

/// An encoder flag: leave out names, sources and line numbers.
inline constexpr unsigned kStripDebugInfo = 1;

/// Nothing when `spirv` is no well-formed little-endian module of version 1.0 to 1.6.
std::optional<Bytes> encode(ByteView spirv, unsigned flags);

/// Nothing when `smolv` is damaged or incomplete.
std::optional<Bytes> decode(ByteView smolv);

}  // namespace tvc::smolv
