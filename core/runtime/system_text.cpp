#include "core/runtime/system_text.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/runtime/files.h"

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
  const std::unique_ptr<std::FILE, ReleaseWith<pclose>> output(popen(command.c_str(), "re"));
  return first_line(output.get());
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
