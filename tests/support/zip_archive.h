#pragma once

#include <map>
#include <string>

namespace test {

/// The contents of an archive's entries, by their names.
using ZipEntries = std::map<std::string, std::string>;

/// Packs the entries with the `zip` program into a new archive at `path`, and returns the path.
std::string write_zip(const std::string& path, const ZipEntries& entries);

}  // namespace test
