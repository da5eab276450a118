#include "core/runtime/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <numeric>

#include "core/runtime/log.h"

namespace tvc::utils {
namespace {

Bytes digest(const EVP_MD* algorithm, ByteView bytes) {
  Bytes result(EVP_MD_get_size(algorithm));
  if (!EVP_Digest(bytes.data(), bytes.size(), result.data(), nullptr, algorithm, nullptr)) {
    tracef_error("This system's OpenSSL does not offer %s", EVP_MD_get0_name(algorithm));
  }
  return result;
}

}  // namespace

void start_digests() { OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr); }

Bytes md5_from_buffer(ByteView bytes) { return digest(EVP_md5(), bytes); }
Bytes sha1_from_buffer(ByteView bytes) { return digest(EVP_sha1(), bytes); }
Bytes sha256_from_buffer(ByteView bytes) { return digest(EVP_sha256(), bytes); }
Bytes sha512_v3_from_buffer(ByteView bytes) { return digest(EVP_sha512(), bytes); }

std::uint32_t crc32_from_buffer(ByteView bytes) {
  return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

std::uint32_t checksum_v1(ByteView bytes) { return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0}); }

std::uint32_t checksum_v2(ByteView bytes) {
  std::uint32_t first = 0, second = 0;
  for (const std::uint8_t byte : bytes) {
    first = (first + byte) % 255;
    second = (second + first) % 255;
  }
  return second << 8 | first;
}

}  // namespace tvc::utils
