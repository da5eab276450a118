#include "core/runtime/http.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <new>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"

namespace tvc::utils {
namespace {

constexpr long kPatienceSeconds = 5;
constexpr long kMaxRedirects = 30;

struct Curl {
  bool resolve() {
    return library.resolve("curl_global_init", global_init) && library.resolve("curl_version", version) &&
           library.resolve("curl_easy_init", init) && library.resolve("curl_easy_setopt", set_option) &&
           library.resolve("curl_easy_perform", perform) && library.resolve("curl_easy_getinfo", get_info) &&
           library.resolve("curl_easy_strerror", describe) && library.resolve("curl_easy_cleanup", cleanup);
  }

  DynamicLibrary library;
  decltype(&curl_global_init) global_init;
  decltype(&curl_version) version;
  decltype(&curl_easy_init) init;
  decltype(&curl_easy_setopt) set_option;
  decltype(&curl_easy_perform) perform;
  decltype(&curl_easy_getinfo) get_info;
  decltype(&curl_easy_strerror) describe;
  decltype(&curl_easy_cleanup) cleanup;
};

ThreadLock library_lock;
std::string fallback_library;

/// Once open, the library stays: the TLS libraries behind it cannot be unloaded safely.
const Curl* load_curl() {
  static const Curl* loaded = nullptr;
  const ScopedLock lock(library_lock);
  if (loaded) return loaded;
  Curl curl{.library = {"libcurl.so", "libcurl.so.4", fallback_library}};
  if (!curl.resolve() || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  tracef("cURL version: %s", curl.version());
  return loaded = new Curl(std::move(curl));
}

/// How an operation names itself in the log.
struct Wording {
  const char* operation;
  const char* failure;
  const char* error;
};

constexpr Wording kFileWording{"cURL download file", " - downloading file failed", "cURL download file - error"};
constexpr Wording kMemoryWording{"cURL download file in memory", " failed", "cURL error"};
constexpr Wording kDataWording{"cURL get data", " - downloading data failed", "cURL get data - error"};
constexpr Wording kHeadersWording{"cURL get file time and size", " failed", "cURL error"};

/// One request.
class Transfer {
 public:
  /// Takes a piece of the body; false aborts the transfer.
  using Sink = std::function<bool(ByteView)>;

  Transfer(const char* url, const Wording& wording) : url_(url), wording_(wording), curl_(load_curl()) {
    if (!curl_ || !(handle_ = curl_->init())) {
      tracef_error("%s - unable to load cURL library", wording_.operation);
      return;
    }
    set(CURLOPT_URL, url);
    set(CURLOPT_USERAGENT, "tvq-libcurl-agent/1.0");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
  }
  ~Transfer() {
    if (handle_) curl_->cleanup(handle_);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  template <typename Value>
  void set(CURLoption option, Value value) {
    if (handle_) curl_->set_option(handle_, option, value);
  }

  bool run(Sink sink) {
    if (!handle_) return false;
    set(CURLOPT_WRITEFUNCTION, &deliver);
    set(CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_->perform(handle_);
    if (result == CURLE_OK) return true;
    tracef_error("%s%s (%s)", wording_.operation, wording_.failure, url_);
    tracef_error("%s: %s", wording_.error, curl_->describe(result));
    return false;
  }

  /// After a run that succeeded; negative when the server did not say.
  curl_off_t number(CURLINFO info) const {
    curl_off_t value = -1;
    curl_->get_info(handle_, info, &value);
    return value;
  }

 private:
  static std::size_t deliver(char* data, std::size_t size, std::size_t count, void* sink) try {
    return (*static_cast<Sink*>(sink))(as_bytes({data, size * count})) ? size * count : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }

  const char* const url_;
  const Wording& wording_;
  const Curl* const curl_;
  CURL* handle_ = nullptr;
};

std::optional<Bytes> fetch(const char* url, const Wording& wording) {
  Bytes body;
  const auto append = [&](ByteView piece) {
    body.insert(body.end(), piece.begin(), piece.end());
    return true;
  };
  if (is_empty(url) || !Transfer(url, wording).run(append)) return std::nullopt;
  return body;
}

/// The whole body is received, but no more of it is kept than the text's first `limit` bytes before a zero byte.
std::optional<TextData> fetch_text(const char* url, std::size_t limit) {
  TextData data;
  bool ended = false;
  const auto keep = [&](ByteView piece) {
    data.body_size += piece.size();
    if (ended) return true;
    const std::string_view text = as_text(piece);
    const std::string_view kept = text.substr(0, std::min(text.find('\0'), limit - data.text.size()));
    data.text += kept;
    ended = kept.size() < text.size();
    return true;
  };
  if (is_empty(url) || !Transfer(url, kDataWording).run(keep)) return std::nullopt;
  return data;
}

}  // namespace

void curl_set_lib_full_filename(const char* path) {
  const ScopedLock lock(library_lock);
  if (path) fallback_library = path;
}

int curl_download_file(const char* url, const char* path) {
  if (is_empty(url) || is_empty(path)) return 0;
  const std::string partial = format("%s.%d-%d.part", path, getpid(), gen_id());
  const File file = file_open(partial, "wbx");
  const auto write = [&](ByteView piece) {
    return std::fwrite(piece.data(), 1, piece.size(), file.get()) == piece.size();
  };

  const bool transfer_failed = file && !Transfer(url, kFileWording).run(write);
  if (file && !transfer_failed && std::fflush(file.get()) == 0 && std::rename(partial.c_str(), path) == 0) return 1;
  if (!transfer_failed) tracef_error("cURL download file - unable to open %s", path);
  if (file) std::remove(partial.c_str());
  return 0;
}

std::optional<Bytes> curl_download_file_in_memory(const char* url) { return fetch(url, kMemoryWording); }

int curl_get_data(const char* url, char* buffer, std::size_t capacity, std::size_t* size) {
  const std::optional<TextData> data = buffer && capacity > 0 ? fetch_text(url, capacity - 1) : std::nullopt;
  if (!data) return 0;
  copy_text(buffer, capacity, data->text);
  if (size) *size = data->body_size;
  return 1;
}

std::optional<TextData> curl_get_text(const char* url, std::size_t limit) { return fetch_text(url, limit); }

std::optional<RemoteFile> curl_get_file_time_and_size(const char* url) {
  if (is_empty(url)) return std::nullopt;
  Transfer transfer(url, kHeadersWording);
  transfer.set(CURLOPT_NOBODY, 1L);
  transfer.set(CURLOPT_FILETIME, 1L);
  if (!transfer.run([](ByteView) { return true; })) return std::nullopt;

  const std::time_t time = transfer.number(CURLINFO_FILETIME_T);
  const std::int64_t size = transfer.number(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
  if (time < 0 || size < 0) return std::nullopt;
  char text[32];
  return RemoteFile{static_cast<double>(time), std::string(view(ctime_r(&time, text))), size};
}

}  // namespace tvc::utils
