#pragma once

// Writing that either succeeds or leaves the file as it was, even when the disk fills up.

#include <string>
#include <string_view>

namespace host {

/// Creates or replaces a file.
bool replace_file(const std::string& path, std::string_view contents);

/// Appends `text`, after `header` when the file is new or empty. Several processes may append at once.
bool append_to_file(const std::string& path, std::string_view header, std::string_view text);

}  // namespace host
