#pragma once

#include "core/runtime/bytes.h"

// to_hex() in encoding.h gives a digest's usual text.
namespace tvc::utils {

/// Has the end of the library that makes the digests do `work` first, for threads that may still make digests as the
/// process exits. The library starts with the first digest, on whichever thread, and ends at the exit of a process
/// where it has started, after what the process registered to run at exit before that.
void before_digests_end(void (*work)());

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
