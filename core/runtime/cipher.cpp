#include "core/runtime/cipher.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>
#include <numeric>

#include "core/runtime/digest.h"
#include "core/runtime/handle.h"

namespace tvc::utils {
namespace {

using ByteTable = std::array<std::uint8_t, 256>;

/// A Fisher-Yates shuffle driven by a linear congruential generator. Never change it: every container and
/// asset archive ever written would become unreadable.
constexpr ByteTable kSubstitution = [] {
  ByteTable table{};
  std::iota(table.begin(), table.end(), std::uint8_t{0});
  std::uint32_t state = 0x5456455A;
  for (std::size_t i = table.size() - 1; i > 0; --i) {
    state = state * 1664525 + 1013904223;
    std::swap(table[i], table[(state >> 16) % (i + 1)]);
  }
  return table;
}();

constexpr ByteTable kInverse = [] {
  ByteTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[kSubstitution[i]] = static_cast<std::uint8_t>(i);
  return table;
}();

constexpr std::size_t kAesBlockSize = 16;

Bytes vector_from_text(std::string_view iv_text) {
  Bytes iv = to_bytes(as_bytes(iv_text.substr(0, kAesBlockSize)));
  iv.resize(kAesBlockSize);
  return iv;
}

}  // namespace

std::uint8_t substitute_byte(std::uint8_t byte) { return kSubstitution[byte]; }

void cypher_buffer_xor_rot(std::span<std::uint8_t> bytes, ByteView key) {
  if (key.empty()) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = kSubstitution[bytes[i] ^ key[i & (key.size() - 1)]];
}

void decypher_buffer_xor_rot(std::span<std::uint8_t> bytes, ByteView key) {
  if (key.empty()) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = kInverse[bytes[i]] ^ key[i & (key.size() - 1)];
}

std::optional<Bytes> aes256_cbc(ByteView key, ByteView iv, ByteView blocks, bool encrypt) {
  constexpr std::size_t kAesKeySize = 32;
  if (key.size() != kAesKeySize || iv.size() != kAesBlockSize || blocks.size() % kAesBlockSize != 0 ||
      blocks.size() > INT_MAX) {
    return std::nullopt;
  }
  Bytes bytes = to_bytes(blocks);
  if (bytes.empty()) return bytes;

  const std::unique_ptr<EVP_CIPHER_CTX, ReleaseWith<EVP_CIPHER_CTX_free>> context(EVP_CIPHER_CTX_new());
  int length = 0;
  if (!context || !EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) ||
      !EVP_CIPHER_CTX_set_padding(context.get(), 0) ||
      !EVP_CipherUpdate(context.get(), bytes.data(), &length, bytes.data(), static_cast<int>(bytes.size()))) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<Bytes> aes256_encrypt_cbc(std::string_view key_text, std::string_view iv_text, std::string_view plain) {
  Bytes padded = to_bytes(as_bytes(plain));
  padded.resize(align_up_u64(padded.size(), kAesBlockSize));
  return aes256_cbc(sha256_from_buffer(as_bytes(key_text)), vector_from_text(iv_text), padded, true);
}

std::optional<Bytes> aes256_decrypt_cbc(std::string_view key_text, std::string_view iv_text, ByteView cipher) {
  return aes256_cbc(sha256_from_buffer(as_bytes(key_text)), vector_from_text(iv_text), cipher, false);
}

}  // namespace tvc::utils
