#pragma once

#include <optional>
#include <string>

namespace tvc {

/// The bytes of a shader file. Nothing for a null or empty path; nothing and a warning that names the program for
/// a file that cannot be read or is empty.
std::optional<std::string> read_shader_file(const char* program_name, const char* path);

}  // namespace tvc
