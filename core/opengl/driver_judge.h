#pragma once

// What the OpenGL driver does with a program, asked of the driver itself in a process that may be ended. The rules of
// the shader check predict some of what ends a driver; the driver's compilers fold, unroll and inline in ways that no
// rule predicts, and may trap, run out of memory or never finish on a text of a few hundred bytes. A driver judge is a
// process of its own, forked by the process that forks the GLSL judges (glsl_judges.h), with its own connection to
// the same X display and a context of the same version, profile and flags as the renderer's: it compiles a stage, or
// compiles, links and draws a whole program once, and answers. The program holds its time: a judge that has not
// answered by then is killed. It runs under a bound on its data; a judge that ended by a signal, ran out of memory or
// outlasted its time refuses the program with one line that says so. One judge of a context serves every request,
// its context made once; one that ended is replaced at the next request.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/render/renderer_types.h"

namespace tvc::gl {

/// The context that a judge makes, as the renderer's own.
struct JudgeContext {
  std::string display;  ///< As XDisplayString() names it.
  int major = 0;
  int minor = 0;
  int profile_mask = 0;  ///< GLX_CONTEXT_*_PROFILE_BIT_*; 0 for a context made without profiles.
  int flags = 0;         ///< GLX_CONTEXT_*_BIT_ARB.
};

/// The JudgeContext of the GLX context that is current on the calling thread.
JudgeContext current_judge_context();

/// One stage as the driver is given it: the text that it compiles, or a SPIR-V module whose entry point is `main`.
struct JudgedStage {
  GPU_SHADER_TYPE stage;
  bool spirv = false;
  std::string_view code;
};

/// A vertex input bound to a location before the program links, as glBindAttribLocation binds it.
struct BoundAttribute {
  std::string_view name;
  int location;
};

/// How long a judge has to answer one request, and to make its context.
inline constexpr int kJudgeSeconds = 10;
/// The most data (heap and private mappings) that a judge may take beyond what it held as it began: more than Mesa's
/// software drivers take for any program that they finish within the judge's time, less than what the texts that they
/// never finish take.
inline constexpr int kJudgeMegabytes = 2048;

/// Forks a judge of `context` where none runs, which makes its context while the program goes on, and returns at
/// once: for a renderer that has just made its own, so that its first program does not wait for the judge's.
void begin_driver_judge(const JudgeContext& context);

/// Whether a judge of `context` may be had: a process forks them, and too many have not failed to make the context.
bool driver_judge_available(const JudgeContext& context);

/// What the driver of `context` did with `stages`: compiled each (`link` false), or compiled, linked and drew them
/// once as one program (`link` true). Nothing where it finished, whatever its compiler or linker said of the text;
/// else the one line of its refusal, as "the driver ended on this text with SIGFPE while linking". Nothing also where
/// no judge could be had (no process forks them, or the judge could not make the context), for the caller to compile
/// as it would without one; `judged` then says false. A stop that the user asks for (stop_signals.h) while a judge
/// works ends the wait at once, with a refusal that `judged` says false of: it is no verdict to keep. Safe on any
/// thread; requests of one context wait for its judge. A link binds `attributes` first, as the program's own does, so
/// that the driver keeps what it makes of the program in its own cache under the key that the program's link looks for.
std::optional<std::string> driver_refusal(const JudgeContext& context, std::span<const JudgedStage> stages, bool link,
                                          bool* judged = nullptr, std::span<const BoundAttribute> attributes = {});

}  // namespace tvc::gl
