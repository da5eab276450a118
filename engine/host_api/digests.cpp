#include "engine/host_api/digests.h"

#include <algorithm>
#include <cstring>

#include "core/runtime/cipher.h"
#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using namespace tvc::utils;

namespace {

/// What a digest is taken of; nothing when the caller named nothing usable.
using Input = std::optional<tvc::ByteView>;

std::optional<tvc::Bytes> of_file(const char* zip, const char* file) {
  if (is_empty(file)) return std::nullopt;
  std::string missing;  // the file may yet be found as it is named
  auto bytes = read_demo_zip_entry(zip, file, &missing);
  if (!bytes) bytes = file_content_read(file);
  if (!bytes && !missing.empty()) tvc::tracef_error("%s", missing.c_str());
  return bytes;
}

Input of_buffer(const void* data, size_t size) {
  const tvc::ByteView bytes = caller_bytes(data, size);
  return bytes.empty() ? Input() : bytes;
}

Input of_text(const char* text) { return text ? tvc::as_bytes(text) : Input(); }

void put_hex(char* hex, const std::string& digits) { copy_text(hex, digits.size() + 1, digits); }

int put_digest(tvc::Bytes (*algorithm)(tvc::ByteView), Input input, unsigned char* digest, char* hex) {
  if (!input) return 0;
  const tvc::Bytes result = algorithm(*input);
  if (digest) std::ranges::copy(result, digest);
  put_hex(hex, to_hex(result));
  return 1;
}

int put_checksums(Input input, unsigned* crc, char* hex, unsigned* sum, unsigned* fletcher) {
  if (!input) return 0;
  if (crc) {
    *crc = crc32_from_buffer(*input);
    put_hex(hex, format("%08x", *crc));
  }
  if (sum) *sum = checksum_v1(*input);
  if (fletcher) *fletcher = checksum_v2(*input);
  return 1;
}

}  // namespace

int tve_utils_calc_file_md5(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(md5_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_md5(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(md5_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_md5(const char* text, unsigned char* digest, char* hex) {
  return put_digest(md5_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_sha1(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(sha1_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_sha1(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(sha1_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_sha1(const char* text, unsigned char* digest, char* hex) {
  return put_digest(sha1_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_sha256(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(sha256_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_sha256(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(sha256_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_sha256(const char* text, unsigned char* digest, char* hex) {
  return put_digest(sha256_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_sha256_v2(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(sha256_v2_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_sha256_v2(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(sha256_v2_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_sha256_v2(const char* text, unsigned char* digest, char* hex) {
  return put_digest(sha256_v2_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_sha256_v3(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(sha256_v3_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_sha256_v3(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(sha256_v3_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_sha256_v3(const char* text, unsigned char* digest, char* hex) {
  return put_digest(sha256_v3_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_sha512_v3(const char* zip, const char* file, unsigned char* digest, char* hex) {
  return put_digest(sha512_v3_from_buffer, of_file(zip, file), digest, hex);
}

int tve_utils_calc_buffer_sha512_v3(const void* data, size_t size, unsigned char* digest, char* hex) {
  return put_digest(sha512_v3_from_buffer, of_buffer(data, size), digest, hex);
}

int tve_utils_calc_sha512_v3(const char* text, unsigned char* digest, char* hex) {
  return put_digest(sha512_v3_from_buffer, of_text(text), digest, hex);
}

int tve_utils_calc_file_crc32_and_checksum(const char* zip, const char* file, unsigned* crc, char* hex, unsigned* sum,
                                           unsigned* fletcher) {
  return put_checksums(of_file(zip, file), crc, hex, sum, fletcher);
}

int tve_utils_calc_buffer_crc32_and_checksum(const void* data, size_t size, unsigned* crc, char* hex, unsigned* sum,
                                             unsigned* fletcher) {
  return put_checksums(of_buffer(data, size), crc, hex, sum, fletcher);
}

int tve_utils_calc_crc32_and_checksum(const char* text, unsigned* crc, char* hex, unsigned* sum, unsigned* fletcher) {
  return put_checksums(of_text(text), crc, hex, sum, fletcher);
}

const char* tve_utils_aes256_encrypt_cbc_b64(const char* key, const char* iv, const char* text) {
  const auto cipher = key && iv && text ? aes256_encrypt_cbc(key, iv, text) : std::nullopt;
  return cipher ? strdup(base64_encode_buffer(*cipher).c_str()) : nullptr;
}

char* tve_utils_aes256_decrypt_cbc_b64(const char* key, const char* iv, const char* base64) {
  const auto cipher = key && iv && base64 ? base64_decode_buffer(base64) : std::nullopt;
  const auto plain = cipher ? aes256_decrypt_cbc(key, iv, *cipher) : std::nullopt;
  if (!plain) return nullptr;
  char* text = new char[plain->size() + 1]();
  std::ranges::copy(*plain, text);
  return text;
}
