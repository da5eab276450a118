#include "core/render/shader_files.h"

#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {

std::optional<std::string> read_shader_file(const char* program_name, const char* path) {
  if (utils::is_empty(path)) return std::nullopt;
  std::optional<std::string> bytes = utils::file_text_read(path);
  if (bytes && !bytes->empty()) return bytes;
  tracef_error("GPU program %s - the shader file %s is empty or cannot be read.", program_name, path);
  return std::nullopt;
}

}  // namespace tvc
