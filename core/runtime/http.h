#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"

// Downloads through libcurl, which is opened at run time. They block, follow redirects, verify certificates
// and give up after five seconds without progress. An HTTP error status is a failure. Failures are logged,
// except for a null or empty argument.
namespace tvc::utils {

/// Names a libcurl file to fall back on when the system has none. Null changes nothing.
void curl_set_lib_full_filename(const char* path);

/// The file is replaced only by a download that succeeded.
int curl_download_file(const char* url, const char* path);
std::optional<Bytes> curl_download_file_in_memory(const char* url);
/// Copies as much of the body as fits before a terminator. `size`, if given, receives the whole body's length.
/// No more of the body is held in memory than the buffer takes.
int curl_get_data(const char* url, char* buffer, std::size_t capacity, std::size_t* size);

struct TextData {
  std::string text;           ///< The body up to its first zero byte, cut to the limit asked for.
  std::size_t body_size = 0;  ///< The whole body's length.
};
/// The body as a text of at most `limit` bytes; the rest is received and dropped.
std::optional<TextData> curl_get_text(const char* url, std::size_t limit);

struct RemoteFile {
  double time;            ///< Of the last change, in seconds since the epoch.
  std::string time_text;  ///< The same as ctime() writes it.
  std::int64_t size;
};
/// Asks for the headers only. Nothing when they lack the time or the size.
std::optional<RemoteFile> curl_get_file_time_and_size(const char* url);

}  // namespace tvc::utils
