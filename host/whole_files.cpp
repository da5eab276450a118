#include "host/whole_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/runtime/files.h"

namespace host {

bool replace_file(const std::string& path, std::string_view contents) {
  const std::string draft = path + "." + std::to_string(getpid()) + ".tmp";
  if (tvc::utils::file_content_write(draft, tvc::as_bytes(contents)) && std::rename(draft.c_str(), path.c_str()) == 0) {
    return true;
  }
  const int error = errno;
  std::remove(draft.c_str());
  errno = error;
  return false;
}

std::string claim_new_file(const std::string& stem, std::string_view extension) {
  // A bound for a folder in which every name seems taken.
  constexpr int kMaxSuffix = 10000;
  std::string path;
  for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
    path = stem + (suffix == 1 ? "" : "_" + std::to_string(suffix)) + std::string(extension);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      close(descriptor);
      return path;
    }
    if (errno != EEXIST) break;
  }
  return path;
}

}  // namespace host
