#pragma once

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace tvc::utils {

/// The cipher of containers and asset archives. It only obscures. Byte i is combined with key byte
/// `i & (key.size() - 1)` and then substituted through a fixed table. An empty key changes nothing.
void cypher_buffer_xor_rot(std::span<std::uint8_t> bytes, ByteView key);
void decypher_buffer_xor_rot(std::span<std::uint8_t> bytes, ByteView key);

/// The cipher's table, a permutation of all bytes. Stored files and shared-memory keys depend on it.
std::uint8_t substitute_byte(std::uint8_t byte);

/// AES-256 in CBC mode over whole blocks, without padding, with a 32-byte key and a 16-byte vector. Nothing when
/// a size is wrong or the length is no multiple of 16.
std::optional<Bytes> aes256_cbc(ByteView key, ByteView iv, ByteView blocks, bool encrypt);

/// AES-256 in CBC mode. The key is the SHA-256 of `key_text`, the vector is the first 16 bytes of `iv_text`
/// (filled up with zeros), and the plain text is filled up with zeros to a multiple of 16 bytes.
std::optional<Bytes> aes256_encrypt_cbc(std::string_view key_text, std::string_view iv_text, std::string_view plain);
/// The zeros stay in the result. Nothing when the length is no multiple of 16; a wrong key is not noticed.
std::optional<Bytes> aes256_decrypt_cbc(std::string_view key_text, std::string_view iv_text, ByteView cipher);

}  // namespace tvc::utils
