#include "core/runtime/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "core/runtime/huge_pages.h"
#include "core/runtime/thread.h"

namespace tvc::utils {
namespace {

constexpr std::string_view kSeparators = "/\\";

template <typename Buffer>
std::optional<Buffer> read_whole(const std::string& path) {
  const File file = file_open(path, "rb");
  struct stat status {};
  if (!file || fstat(fileno(file.get()), &status) != 0) return std::nullopt;
  // A device such as /dev/zero never ends.
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return std::nullopt;

  // The stated size is only a hint: pipes and the files of /proc have none.
  constexpr std::size_t kSpare = 4096;
  try {
    Buffer buffer;
    std::size_t length = 0;
    while (length == buffer.size()) {
      resize_large(buffer, std::max<std::size_t>(status.st_size, 2 * length) + kSpare);
      length += std::fread(buffer.data() + length, 1, buffer.size() - length, file.get());
    }
    if (std::ferror(file.get())) return std::nullopt;
    buffer.resize(length);
    return buffer;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

ThreadLock app_directory_lock;

std::string& app_directory() {
  static std::string directory = [] {
    std::error_code ignored;
    return extract_dir_from_filename(std::filesystem::read_symlink("/proc/self/exe", ignored).native());
  }();
  return directory;
}

}  // namespace

File file_open(const std::string& path, std::string_view mode) {
  if (mode.empty() || std::string_view("rwa").find(mode[0]) == std::string_view::npos) {
    errno = EINVAL;
    return nullptr;
  }
  const bool both = mode.find('+') != std::string_view::npos;
  int flags = both ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (mode.find('x') != std::string_view::npos) flags |= O_EXCL;
  const int descriptor = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor < 0) return nullptr;
  // Reads and writes wait as usual.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  const std::string stream_mode(1, mode[0]);
  File file(fdopen(descriptor, (both ? stream_mode + '+' : stream_mode).c_str()));
  if (!file) {
    const int error = errno;
    close(descriptor);
    errno = error;
  }
  return file;
}

std::optional<Bytes> file_content_read(const std::string& path) {
  std::optional<Bytes> bytes = read_whole<Bytes>(path);
  if (bytes && bytes->empty()) bytes.reset();
  return bytes;
}

std::optional<std::string> file_text_read(const std::string& path) { return read_whole<std::string>(path); }

int file_content_write(const std::string& path, ByteView bytes) {
  if (bytes.empty()) return 0;
  const File file = file_open(path, "wb");
  return file && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1 && std::fflush(file.get()) == 0;
}

bool file_append(const std::string& path, std::string_view header, std::string_view text, std::string* failure) {
  const auto fail = [&](const char* why) {
    if (failure) *failure = why;
    return false;
  };
  // A FIFO's reader could hold the write for ever, and what it reads is gone; without one, the open fails.
  constexpr const char* kFifo = "a FIFO, not a file";
  struct stat status = {};
  const File file = file_open(path, "ab");
  if (!file) {
    const int error = errno;
    return fail(stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode) ? kFifo : std::strerror(error));
  }
  const int descriptor = fileno(file.get());
  if (fstat(descriptor, &status) != 0) return fail(std::strerror(errno));
  if (S_ISFIFO(status.st_mode)) return fail(kFifo);
  // A device such as /dev/null would take the text and keep nothing of it; the link to one is followed.
  if (!S_ISREG(status.st_mode)) return fail("a device, not a file");
  flock(descriptor, LOCK_EX);
  const off_t length = lseek(descriptor, 0, SEEK_END);
  const std::string addition = std::string(length == 0 ? header : "").append(text);
  errno = 0;
  if (write(descriptor, addition.data(), addition.size()) == std::ssize(addition)) return true;
  const int error = errno != 0 ? errno : ENOSPC;
  [[maybe_unused]] const int restored = ftruncate(descriptor, length);
  return fail(std::strerror(error));
}

int file_create(const std::string& path) { return file_open(path, "wb") != nullptr; }

int file_check(const std::string& path) {
  std::error_code ignored;
  return !std::filesystem::is_directory(path, ignored) && file_open(path, "rb");
}

std::string file_check_failure(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return "a folder, not a file";
  if (!std::filesystem::exists(status))
    return error && error != std::errc::no_such_file_or_directory ? error.message() : "no such file";
  errno = 0;
  if (file_open(path, "rb")) return "";
  return errno ? std::strerror(errno) : "the file cannot be read";
}

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

/// The entry of `folder` that is `name` without regard to case: the first in name order, or nothing.
std::optional<std::filesystem::path> entry_any_case(const std::filesystem::path& folder, std::string_view name) {
  std::optional<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path entry = it->path().filename();
    if (equal_ignoring_case(entry.native(), name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

}  // namespace

std::optional<std::string> find_file_any_case(const std::string& folder, const std::string& name) {
  std::error_code error;
  const auto exists = [&](const std::filesystem::path& relative) {
    return std::filesystem::exists(folder + relative.string(), error);
  };
  if (name.empty()) return std::nullopt;
  if (exists(name)) return name;
  std::filesystem::path found;
  for (const std::filesystem::path& part : std::filesystem::path(name)) {
    std::filesystem::path next = found / part;
    if (!exists(next)) {
      const auto entry = entry_any_case(folder + found.string(), part.native());
      if (!entry) return std::nullopt;
      next = found / *entry;
    }
    found = std::move(next);
  }
  return found.string();
}

std::int64_t file_size(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

std::string extract_dir_from_filename(std::string_view path) {
  if (path.empty()) return {};
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == path.npos ? "./" : std::string(path.substr(0, slash + 1));
}

std::string_view extract_file_name(std::string_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  return separator == path.npos ? path : path.substr(separator + 1);
}

std::optional<SplitPath> split_path(std::string_view path) {
  if (path.starts_with('"')) path.remove_prefix(1);
  if (path.ends_with('"')) path.remove_suffix(1);
  const std::size_t separator = path.find_last_of(kSeparators);
  if (separator == path.npos) return std::nullopt;
  return SplitPath{path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::string get_app_directory() {
  const ScopedLock lock(app_directory_lock);
  return app_directory();
}

void set_app_directory(const char* directory) {
  if (!directory) return;
  const ScopedLock lock(app_directory_lock);
  app_directory() = *directory ? directory : ".";
  if (!app_directory().ends_with('/')) app_directory() += '/';
}

}  // namespace tvc::utils
