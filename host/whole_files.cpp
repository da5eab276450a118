#include "host/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {
namespace {

/// Creates a file under a name that nothing else bears, as `claim_new_file` says, and never through a link or a FIFO
/// that stands at the name. Answers its descriptor, open for writing, or -1; `path` is the name last tried.
int create_new_file(const std::string& stem, std::string_view extension, mode_t mode, std::string& path) {
  // A bound for a folder in which every name seems taken.
  constexpr int kMaxSuffix = 10000;
  for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
    path = stem + (suffix == 1 ? "" : "_" + std::to_string(suffix)) + std::string(extension);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

bool write_whole(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(descriptor, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

/// The error for what stands where a file was to go, and is no regular file.
int in_the_way(const struct stat& state) { return S_ISDIR(state.st_mode) ? EISDIR : EEXIST; }

/// Puts `draft` in the place of `path` when nothing or a regular file stands there. Anything else, even one placed
/// there a moment ago, is swapped back and left as it was, and errno is EISDIR for a folder, else EEXIST. Removes the
/// draft when it fails.
bool put_in_place(const std::string& draft, const std::string& path) {
  // Another process may put something at `path` between the attempts; each try takes what stands there then.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
      struct stat old {};
      if (lstat(draft.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        unlink(draft.c_str());
        return true;
      }
      if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) unlink(draft.c_str());
      errno = in_the_way(old);
      return false;
    }
    if (errno == ENOENT && renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno == EINVAL) break;  // A file system that cannot swap two names.
    if (errno != EEXIST) {
      unlink(draft.c_str());
      return false;
    }
  }
  struct stat old {};
  const bool replaceable = lstat(path.c_str(), &old) != 0 ? errno == ENOENT : S_ISREG(old.st_mode);
  if (replaceable && std::rename(draft.c_str(), path.c_str()) == 0) return true;
  const int error = replaceable ? errno : in_the_way(old);
  unlink(draft.c_str());
  errno = error;
  return false;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view contents) {
  struct stat old {};
  const bool replaces = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A file that is replaced keeps its permissions, as one written over would.
  const mode_t mode = replaces ? old.st_mode & 0777 : 0666;
  std::string draft;
  const int descriptor = create_new_file(path + "." + std::to_string(getpid()), ".tmp", mode, draft);
  if (descriptor < 0) return false;
  const bool written = write_whole(descriptor, contents) && (!replaces || fchmod(descriptor, mode) == 0);
  const int error = errno;
  if (close(descriptor) == 0 && written) return put_in_place(draft, path);
  unlink(draft.c_str());
  errno = written ? errno : error;
  return false;
}

std::string claim_new_file(const std::string& stem, std::string_view extension) {
  std::string path;
  const int descriptor = create_new_file(stem, extension, 0666, path);
  if (descriptor >= 0) close(descriptor);
  return path;
}

}  // namespace host
