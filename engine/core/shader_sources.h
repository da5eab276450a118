#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tve {

class DemoFiles;
class SceneNodeGpuProgram;
struct GpuProgramStage;

// The text of a stage that has a file: its version line, its common file and its own file, with a line feed after each
// of the first two. A common file that cannot be read is left out; without its own file the stage has no text.

/// From what `read` gives for a file's name: nothing for a file that cannot be read.
std::optional<std::string> read_stage(const GpuProgramStage& stage,
                                      const std::function<std::optional<std::string>(const std::string&)>& read);
/// From the archive that the program names, found as the program's files are, or from the demo's own.
std::optional<std::string> read_stage_from_node_zip(const DemoFiles& files, const SceneNodeGpuProgram& program,
                                                    const GpuProgramStage& stage);

/// With `allow_empty` off, an empty file counts as missing, as it is while an editor rewrites it. A file found under a
/// name in another letter case (DemoFiles::disk_name) is named so in the stage from then on, so that live coding,
/// which reads it again and again, warns about it once.
std::optional<std::string> read_stage_from_disk(const DemoFiles& files, GpuProgramStage& stage, bool allow_empty);

}  // namespace tve
