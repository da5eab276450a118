#include "core/runtime/system_text.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/runtime/files.h"
#include "core/runtime/process.h"

namespace tvc::utils {
namespace {

std::optional<std::string> first_line(std::FILE* stream) {
  char line[256];
  if (!stream || !std::fgets(line, sizeof line, stream)) return std::nullopt;
  std::string_view text = line;
  return std::string(take_until(text, '\n'));
}

}  // namespace

std::optional<std::string> first_line_of_file(const std::string& path) {
  return first_line(file_open(path, "r").get());
}

std::optional<std::string> first_line_of_command(const std::string& command) {
  ShellPipe output = ShellPipe::open(command.c_str(), true);
  if (!output.stream()) return std::nullopt;
  // Read as it comes rather than through the stream, so that a tool that hangs is waited for no longer than it has.
  const int from = fileno(output.stream());
  const auto deadline = std::chrono::steady_clock::now() + kTimeForACommandsLine;
  char line[256];
  std::size_t length = 0;
  bool answered = false;  // a whole line, or all that the command wrote
  while (!answered && length < sizeof line - 1) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{from, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) break;
    const ssize_t got = read(from, line + length, sizeof line - 1 - length);
    if (got < 0 && errno == EINTR) continue;
    answered = got <= 0 || std::memchr(line + length, '\n', static_cast<std::size_t>(got)) != nullptr;
    if (got > 0) length += static_cast<std::size_t>(got);
  }
  answered = answered || length == sizeof line - 1;
  output.close({}, kTimeForACommandsLine / 2);
  if (!answered || length == 0) return std::nullopt;
  std::string_view text(line, length);
  return std::string(take_until(text, '\n'));
}

std::optional<std::string> field_of(std::string_view text, std::string_view name, char separator) {
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = take_until(rest, '\n');
    if (trim(take_until(line, separator)) == name) return std::string(trim(line));
  }
  return std::nullopt;
}

std::optional<std::string> read_field(const std::string& path, std::string_view name, char separator) {
  // Line by line, so as to stop at the field: the kernel writes some of its texts anew as they are read, /proc/cpuinfo
  // a block for every processor.
  const File file = file_open(path, "r");
  struct stat status {};
  if (!file || fstat(fileno(file.get()), &status) != 0) return std::nullopt;
  // A device such as /dev/zero never ends.
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return std::nullopt;
  char piece[1024];
  std::string line;
  while (std::fgets(piece, sizeof piece, file.get())) {
    line += piece;
    if (!line.ends_with('\n')) continue;
    if (std::optional<std::string> value = field_of(line, name, separator)) return value;
    line.clear();
  }
  return field_of(line, name, separator);  // the last line, when it has no line break
}

}  // namespace tvc::utils
