#pragma once

// GLSL texts judged in processes of their own. The front end builds its tables of a version's built-ins once for a
// process, one version at a time under a lock of its own, in some 30 ms and 8 MiB each: in processes of their own,
// the tables of several versions are built side by side, apart from the program's memory and its address space, and
// each process judges texts of its version as read_glsl() does here. They are forked from a process that the program
// forks before it starts any thread, so that no fork copies a lock that another thread holds. Where there is no such
// process, or a judge ends before it answers, the text is judged in the calling process.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/shader_check/glsl_check.h"

namespace tvc {

/// Forks the process that forks the judges, once. Called first in main(), before any thread is started; without it,
/// texts are judged in the process that reads them.
void start_glsl_judges();

/// Whether start_glsl_judges() forked the process that forks the judges, and it has not ended.
bool glsl_judges_run();

/// Starts a judge for each version line in `heads` (as glsl_prepare() names them) that has none, which builds the
/// front end's tables of that version at once. False where no judge can be started.
bool glsl_judges_begin(const std::vector<std::string>& heads);

/// read_glsl() of `text`, by a judge of its version, which is started where none runs or all are busy; the judge's
/// questions of the driver are asked of `driver_defines` on the calling thread. Nothing where no judge could answer,
/// for the caller to judge the text itself.
std::optional<GlslReading> glsl_judged_apart(std::string_view text, GPU_SHADER_TYPE stage,
                                             const spirv::Limits* device, const GlslLimits& limits,
                                             const DriverMacros& driver_defines);

}  // namespace tvc
