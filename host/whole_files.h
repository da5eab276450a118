#pragma once

// Writing that either succeeds or leaves the file as it was, even when the disk fills up; files that take no one
// else's name.

#include <string>
#include <string_view>

namespace host {

/// Creates or replaces a file. False, with errno, when it cannot be written whole.
bool replace_file(const std::string& path, std::string_view contents);

/// Creates an empty file under a name that nothing else bears: `stem` + `extension`, or else `stem` + "_2" +
/// `extension`, "_3" and so on. Threads and processes that ask at once each get a name of their own. Answers the path;
/// when no file can be created there (a missing folder, say), the name last tried.
std::string claim_new_file(const std::string& stem, std::string_view extension);

}  // namespace host
