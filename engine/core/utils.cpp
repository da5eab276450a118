#include "engine/core/utils.h"

#include <cstdlib>
#include <cstring>

#include "core/runtime/desktop.h"
#include "core/runtime/digest.h"
#include "core/runtime/files.h"
#include "core/runtime/id.h"
#include "core/runtime/process.h"
#include "engine/core/script_watch.h"

namespace tve {

int Utils::gen_id() { return tvc::utils::gen_id(); }

int Utils::to_hex(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  const int upper = digit >= 'a' && digit <= 'z' ? digit - 'a' + 'A' : digit;
  return upper - 'A' + 10;
}

std::unique_ptr<char[]> Utils::read_file_content(const char* path) {
  const auto text = path ? tvc::utils::file_text_read(path) : std::nullopt;
  if (!text) return nullptr;
  auto copy = std::make_unique<char[]>(text->size() + 1);
  std::memcpy(copy.get(), text->data(), text->size());
  return copy;
}

unsigned Utils::get_buffer_checksum(const unsigned char* data, unsigned length) {
  return data ? tvc::utils::checksum_v1({data, length}) : 0;
}

unsigned Utils::get_buffer_checksum_v2(const unsigned char* data, unsigned length) {
  return data ? tvc::utils::checksum_v2({data, length}) : 0;
}

unsigned Utils::get_file_checksum(const char* path) {
  const auto bytes = path ? tvc::utils::file_content_read(path) : std::nullopt;
  return bytes ? tvc::utils::checksum_v1(*bytes) : 0;
}

int Utils::system_exe(const char* command) {
  if (tvc::utils::is_empty(command)) return -1;
  return ScriptWatch::Command().run(command);
}

void Utils::open_url(const char* url) {
  if (url) tvc::utils::open_url(url);
}

void Utils::open_url_w(const wchar_t* url) {
  if (url) open_url(tvc::utils::wide_to_utf8(url).c_str());
}

}  // namespace tve
