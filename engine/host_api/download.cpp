#include "engine/host_api/download.h"

#include "core/runtime/http.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/memory_buffer.h"

using namespace tve;
namespace utils = tvc::utils;

namespace {

void fall_back_on(const char* library) {
  const std::string shipped = std::string(Kernel::get()->get_app_directory()) + "dylibs/libcurl.so";
  utils::curl_set_lib_full_filename(utils::is_empty(library) ? shipped.c_str() : library);
}

}  // namespace

int tve_utils_curl_download_file(const char* library, const char* url, const char* path) {
  fall_back_on(library);
  return utils::curl_download_file(url, path);
}

int tve_utils_curl_download_file_in_memory(const char* library, const char* url, void** buffer, size_t* size) {
  fall_back_on(library);
  auto body = buffer ? utils::curl_download_file_in_memory(url) : std::nullopt;
  if (!body) return 0;
  const bool empty = body->empty();
  *buffer = keep_for_scripts(std::move(body), size);
  return *buffer || empty;
}

int tve_utils_curl_free_memory(void* buffer) { return tve_utils_buffer_kill(buffer); }

int tve_utils_curl_get_file_time_and_size(const char* library, const char* url, double* time, char* time_text,
                                          std::int64_t* size) {
  fall_back_on(library);
  const auto file = utils::curl_get_file_time_and_size(url);
  if (!file) return 0;
  put(time, file->time);
  put_name(time_text, file->time_text.c_str());
  put(size, file->size);
  return 1;
}

int tve_utils_curl_get_data(const char* library, const char* url, char* buffer, size_t capacity, size_t* size) {
  fall_back_on(library);
  return utils::curl_get_data(url, buffer, capacity, size);
}

std::optional<std::string> tve::curl_get_text(const char* library, const char* url, size_t limit) {
  fall_back_on(library);
  auto data = utils::curl_get_text(url, limit);
  if (!data) return std::nullopt;
  return std::move(data->text);
}
