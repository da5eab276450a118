#include "engine/core/shader_sources.h"

#include "core/runtime/files.h"
#include "engine/core/demo_files.h"
#include "engine/core/scene_node_gpu_program.h"

namespace tve {
namespace {

template <typename Read>
std::optional<std::string> assemble(const GpuProgramStage& stage, bool allow_empty, Read read) {
  const std::optional<std::string> body = read(stage.filename);
  if (!body || (body->empty() && !allow_empty)) return std::nullopt;
  std::string text = stage.glsl_version.empty() ? "" : stage.glsl_version + '\n';
  if (!stage.common_filename.empty()) {
    if (const std::optional<std::string> common = read(stage.common_filename)) text += *common + '\n';
  }
  return text + *body;
}

/// `find` gives an entry's bytes by its name.
template <typename Find>
std::optional<std::string> assemble_from_zip(const GpuProgramStage& stage, Find find) {
  return assemble(stage, false, [&](const std::string& name) -> std::optional<std::string> {
    const std::optional<tvc::Bytes> bytes = find(name.c_str());
    if (!bytes) return std::nullopt;
    return std::string(tvc::as_text(*bytes));
  });
}

}  // namespace

std::optional<std::string> read_stage(const GpuProgramStage& stage,
                                      const std::function<std::optional<std::string>(const std::string&)>& read) {
  return assemble(stage, false, read);
}

std::optional<std::string> read_stage_from_node_zip(const DemoFiles& files, const SceneNodeGpuProgram& program,
                                                    const GpuProgramStage& stage) {
  return assemble_from_zip(stage, [&](const char* name) {
    return files.get_buffer_from_node_zip(program.zip_filename.c_str(), program.absolute_path, name);
  });
}

std::optional<std::string> read_stage_from_disk(const DemoFiles& files, GpuProgramStage& stage, bool allow_empty) {
  for (std::string* name : {&stage.filename, &stage.common_filename})
    *name = files.disk_name(*name, stage.absolute_path);
  return assemble(stage, allow_empty, [&](const std::string& name) {
    return tvc::utils::file_text_read(files.path_of(name, stage.absolute_path));
  });
}

}  // namespace tve
