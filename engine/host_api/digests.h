#pragma once

#include <cstddef>
#include <cstdint>

// Digests, checksums and AES. Each digest has three forms: of a file, which is looked for in the archive `zip`, then
// in the demo's own archive, then on disk; of some bytes; and of a text. They write the digest's bytes to `digest` and
// its lower-case hexadecimal text to `hex`, either of which may be null, and return 0 for a missing or empty file, for
// no bytes and for a null text.

/// The MD5 digest: 16 bytes, 32 digits.
int tve_utils_calc_file_md5(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_md5(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_md5(const char* text, unsigned char* digest, char* hex);

/// The SHA-1 digest: 20 bytes, 40 digits.
int tve_utils_calc_file_sha1(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_sha1(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_sha1(const char* text, unsigned char* digest, char* hex);

/// The SHA-256 digest: 32 bytes, 64 digits.
int tve_utils_calc_file_sha256(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_sha256(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_sha256(const char* text, unsigned char* digest, char* hex);
int tve_utils_calc_file_sha256_v2(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_sha256_v2(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_sha256_v2(const char* text, unsigned char* digest, char* hex);
int tve_utils_calc_file_sha256_v3(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_sha256_v3(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_sha256_v3(const char* text, unsigned char* digest, char* hex);

/// The SHA-512 digest: 64 bytes, 128 digits.
int tve_utils_calc_file_sha512_v3(const char* zip, const char* file, unsigned char* digest, char* hex);
int tve_utils_calc_buffer_sha512_v3(const void* data, size_t size, unsigned char* digest, char* hex);
int tve_utils_calc_sha512_v3(const char* text, unsigned char* digest, char* hex);

/// The CRC-32 of zip and PNG with its 8 digits, the sum of the bytes, and the Fletcher-16 checksum.
int tve_utils_calc_file_crc32_and_checksum(const char* zip, const char* file, unsigned* crc, char* hex, unsigned* sum,
                                           unsigned* fletcher);
int tve_utils_calc_buffer_crc32_and_checksum(const void* data, size_t size, unsigned* crc, char* hex, unsigned* sum,
                                             unsigned* fletcher);
int tve_utils_calc_crc32_and_checksum(const char* text, unsigned* crc, char* hex, unsigned* sum, unsigned* fletcher);

/// Enciphers a text with AES-256 in CBC mode and returns it in base64, to be released with free(). The key is the
/// SHA-256 of `key`, the vector is the first 16 bytes of `iv`; it and the text are filled up with zeros.
const char* tve_utils_aes256_encrypt_cbc_b64(const char* key, const char* iv, const char* text);

/// Undoes that; release the result with delete[]. Null for what is no such cipher text. A wrong key is not noticed.
char* tve_utils_aes256_decrypt_cbc_b64(const char* key, const char* iv, const char* base64);
