#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Downloads through libcurl. They block the calling thread, follow redirects and give up after five seconds without
// progress; an HTTP error status is a failure. `library` names the libcurl file to use when the system has none; when
// it is empty, that is dylibs/libcurl.so in the application's folder.

/// Downloads into a file, which is replaced only on success.
int tve_utils_curl_download_file(const char* library, const char* url, const char* path);

/// Downloads into a new block of memory.
int tve_utils_curl_download_file_in_memory(const char* library, const char* url, void** buffer, size_t* size);

/// Frees such a block.
int tve_utils_curl_free_memory(void* buffer);

/// Gets a remote file's time (in seconds since 1970, and as a text of up to 127 characters) and its size.
int tve_utils_curl_get_file_time_and_size(const char* library, const char* url, double* time, char* time_text,
                                          std::int64_t* size);

/// Downloads as much as fits into `capacity` bytes with a terminator, and gets the size of the whole.
int tve_utils_curl_get_data(const char* library, const char* url, char* buffer, size_t capacity, size_t* size);

namespace tve {
/// The body as a text up to its first zero byte, of at most `limit` bytes; the rest is received and dropped, so that
/// a large limit costs no more memory than the body. Nothing when the transfer fails.
std::optional<std::string> curl_get_text(const char* library, const char* url, size_t limit);
}  // namespace tve
