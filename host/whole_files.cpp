#include "host/whole_files.h"

#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "core/runtime/files.h"

namespace host {

bool replace_file(const std::string& path, std::string_view contents) {
  const std::string draft = path + "." + std::to_string(getpid()) + ".tmp";
  if (tvc::utils::file_content_write(draft, tvc::as_bytes(contents)) && std::rename(draft.c_str(), path.c_str()) == 0) {
    return true;
  }
  std::remove(draft.c_str());
  return false;
}

bool append_to_file(const std::string& path, std::string_view header, std::string_view text) {
  const tvc::File file = tvc::utils::file_open(path, "ab");
  if (!file) return false;
  const int descriptor = fileno(file.get());
  flock(descriptor, LOCK_EX);
  const off_t length = lseek(descriptor, 0, SEEK_END);
  const std::string addition = std::string(length == 0 ? header : "").append(text);
  if (write(descriptor, addition.data(), addition.size()) == std::ssize(addition)) return true;
  [[maybe_unused]] const int restored = ftruncate(descriptor, length);
  return false;
}

}  // namespace host
