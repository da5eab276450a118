#pragma once

#include "core/runtime/bytes.h"

// to_hex() in encoding.h gives a digest's usual text.
namespace tvc::utils {

/// Starts the library that makes the digests, which every digest otherwise does the first time. The library ends at
/// the process's exit after whatever the process registers to run at exit after this call.
void start_digests();

Bytes md5_from_buffer(ByteView bytes);
Bytes sha1_from_buffer(ByteView bytes);
Bytes sha256_from_buffer(ByteView bytes);
inline Bytes sha256_v2_from_buffer(ByteView bytes) { return sha256_from_buffer(bytes); }
inline Bytes sha256_v3_from_buffer(ByteView bytes) { return sha256_from_buffer(bytes); }
Bytes sha512_v3_from_buffer(ByteView bytes);

/// The CRC-32 of zip and PNG.
std::uint32_t crc32_from_buffer(ByteView bytes);
/// The sum of the bytes.
std::uint32_t checksum_v1(ByteView bytes);
/// Fletcher-16.
std::uint32_t checksum_v2(ByteView bytes);

}  // namespace tvc::utils
