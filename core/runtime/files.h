#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/bytes.h"
#include "core/runtime/handle.h"

namespace tvc {

using File = std::unique_ptr<std::FILE, ReleaseWith<std::fclose>>;

/// Reads a whole file named by its path, as file_content_read does but for an existing empty file, which gives no
/// bytes rather than nothing. Something other than the disk alone, such as a demo's archive, may stand behind one.
using FileReader = std::function<std::optional<Bytes>(const std::string& path)>;

}  // namespace tvc

// None of these logs: the caller knows what the file was for.
namespace tvc::utils {

/// As fopen(), with the modes "r", "w" and "a", each with "+", "b" and "x"; null, with errno set, on failure. Child
/// processes do not inherit the file. The open never waits: a FIFO opened to read without a writer reads as empty,
/// and one opened to write without a reader fails with ENXIO.
File file_open(const std::string& path, std::string_view mode);

/// The whole file; nothing when it cannot be read or is empty.
std::optional<Bytes> file_content_read(const std::string& path);
/// The same as text. An empty file gives an empty text.
std::optional<std::string> file_text_read(const std::string& path);

/// Creates or replaces the file. Returns 0 for no bytes, and when not all of them could be written.
int file_content_write(const std::string& path, ByteView bytes);
/// Appends `text` whole or not at all, after `header` when the file is new or empty. Several processes may append at
/// once. False when the file cannot be opened, when it is not a regular file once links are followed (a FIFO, which a
/// reader could hold for ever, or a device such as /dev/null, which keeps nothing), and when the disk is full; then
/// `failure`, when given, tells why.
bool file_append(const std::string& path, std::string_view header, std::string_view text,
                 std::string* failure = nullptr);
/// Creates the file, or empties it.
int file_create(const std::string& path);
/// 1 when the path names something other than a folder that can be opened for reading.
int file_check(const std::string& path);
/// Why file_check fails for `path`: "no such file", "a folder, not a file", or the system's own words ("Permission
/// denied"); empty when it does not.
std::string file_check_failure(const std::string& path);
/// `name` when something is there in `folder` (a path that ends in a slash, or empty for the working folder); else the
/// name of what `name` names there when letter case is not regarded, each of its folders and its file name being
/// matched in turn (the first match in name order); nothing when that finds none. `folder` itself is taken as it is.
std::optional<std::string> find_file_any_case(const std::string& folder, const std::string& name);
/// In bytes; 0 when there is no such file.
std::int64_t file_size(const std::string& path);

/// The folder that holds `path`, with a closing slash: "./" for a bare name, empty for an empty path.
std::string extract_dir_from_filename(std::string_view path);
/// What follows the last '/' or '\'.
std::string_view extract_file_name(std::string_view path);

struct SplitPath {
  std::string_view directory;  ///< With its closing separator.
  std::string_view file_name;
};
/// Splits at the last '/' or '\' and drops double quotes around the path. Nothing when it has no separator.
std::optional<SplitPath> split_path(std::string_view path);

/// The folder of the running program with a closing slash, unless another was set.
std::string get_app_directory();
/// Adds the closing slash if it is missing. Null changes nothing.
void set_app_directory(const char* directory);

}  // namespace tvc::utils
