#pragma once

// GLSL texts judged in processes of their own. The front end builds its tables of a version's built-ins once for a
// process, one version at a time under a lock of its own, in some 30 ms and 8 to 28 MiB each: in processes of their
// own, the tables of several versions are built side by side, apart from the program's memory and its address space,
// and each process judges texts of its version as read_glsl() does here. They are forked from a process that the
// program forks before it starts any thread, so that no fork copies a lock that another thread holds. Where there is no
// such process, the text is judged in the calling process; a text whose judge does not answer in its time, or ends as
// it reads it, is refused, never read again here.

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

/// Starts a judge for each version line in `heads` (as glsl_prepare() names them, once for each text) that has none,
/// and more for a version that many texts name; each builds the front end's tables of its version at once. Returns
/// the version lines that have no judge: where there is no process to fork them, or too many run or have ended.
std::vector<std::string> glsl_judges_begin(const std::vector<std::string>& heads);

/// The refusal of a text whose reading was given up because the process was asked to stop (stop_signals.h): it says
/// nothing of the text, and is not kept.
inline constexpr std::string_view kReadingStopped = "the text is not judged: the program is stopping";

/// read_glsl() of `text`, by a judge of its version: an idle one, else one more where each has answered before and is
/// busy, else the first to be free; one is started where the version has none, in the place of another version's
/// idle one where as many run as may. The judge's questions of the driver are asked of `driver_defines` on the calling
/// thread. A refusal where the judge did not answer within ten seconds, ended as it read the text, or its answer could
/// not be taken for want of memory, where the version's judges have ended too often, and at once, where the process is
/// asked to stop, kReadingStopped. Nothing where no judge may be started (there is no process to fork them, or none
/// could be made), for the caller to judge the text itself.
std::optional<GlslReading> glsl_judged_apart(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                             const GlslLimits& limits, const DriverMacros& driver_defines);

/// What a process that fork_apart_judge() forks runs: it answers requests on `link` until the program closes its end,
/// and never returns. Such a process is a child of the one that forks the GLSL judges, and ends with it.
using ApartJudge = void (*)(int link);

/// Has the processes that fork_apart_judge() forks run `judge`. Called at static initialisation, before
/// start_glsl_judges() forks the process that forks them.
void set_apart_judge(ApartJudge judge);

/// Forks a process that runs the judge of set_apart_judge(): the program's end of its link, a stream closed on exec,
/// or -1 where there is no process to fork it, or no judge was set.
int fork_apart_judge();

}  // namespace tvc
