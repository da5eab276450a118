#pragma once

// GLSL texts are read by a front end made for the purpose before any driver compiles them. Drivers expand every call,
// unroll short loops and reserve each variable as the text asks, and may hang or crash on a text of a few hundred
// bytes that asks for millions of anything. A text is read from the syntax tree that the front end makes of it into
// the call graph and the bytes of shader_description.h, and held to the rules of shader_rules.h
// that a SPIR-V module is held to; the text that the driver then compiles is the caller's own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/renderer_types.h"
#include "core/render/shader_check/shader_rules.h"

namespace tvc {

/// What a GLSL text may ask for besides its calls.
struct GlslLimits {
  /// The most tokens that its macros may come to: `per_token` for each token of the text, and `allowance` more.
  std::uint64_t macro_per_token = 16;
  std::uint64_t macro_allowance = std::uint64_t{1} << 16;
  /// The most members that one of its structures may come to, with the members of the structures in it.
  std::uint64_t max_structure_members = std::uint64_t{1} << 16;
  /// The deepest that its syntax tree, and with it every expression, may nest.
  std::uint64_t max_depth = 1024;
  /// The most calls that one of its functions may make, its macros expanded. The front end checks each call of a
  /// function against the calls that the function made before it.
  std::uint64_t max_function_calls = 4096;
  /// The most components of the constant arrays that it holds, as initialisers or as tables: those that a module may
  /// hold (shader_rules.h).
  std::uint64_t max_array_constants = spirv::Limits::kMostArrayConstants;
  /// The most components of its uniforms outside blocks, for a device that does not give its own limit on them
  /// (`spirv::StageLimits::uniform_components`).
  std::uint64_t max_uniform_components = std::uint64_t{1} << 16;
  /// The most bytes that it may come to with its subroutines read as functions: `subroutine_per_byte` for each of its
  /// own with its macros expanded, and `subroutine_allowance` more.
  std::uint64_t subroutine_per_byte = 4;
  std::uint64_t subroutine_allowance = std::uint64_t{1} << 16;
  /// Not 0 where the driver's own judge compiles, links and draws the text in a process that it may end, under a
  /// time and a memory bound, before the driver of the program's own process sees it. The rules that only predict
  /// what ends or hangs a driver's compilers (how many loops nest or follow one another, the cases of switches, the
  /// operations that calls and loop steps come to, -2147483648 divided) are then left to it; those that bound the
  /// front end's own reading, hold the text to the device's limits, or keep what the renderers read of it stay.
  std::uint64_t driver_judges = 0;
};

/// Whether the driver defines the macro of extension `name` in a text that begins with the version line `head`, its
/// words spaced once (nothing for a text without one). A driver defines one for some of the extensions that its
/// context names, not for all: not for those that add nothing to the language.
using DriverMacros = std::function<bool(std::string_view head, std::string_view name)>;

/// What the gate makes of a GLSL text: why it must not reach a driver, or the text that the driver compiles in its
/// place.
struct GlslReading {
  std::optional<std::string> refusal;
  /// The front end's one preprocessor reading of the text, the tree judged: its macros expanded, the branches that its
  /// conditions leave out and its comments gone, every line where it was (for a text that has neither macros nor
  /// conditions, the same tokens, read without the preprocessor). The driver compiles this, so that it compiles the
  /// branch judged, whatever its own preprocessor would make of the text.
  std::string text;
};

/// The reading of the GLSL text of `stage`. Its refusal is one line of text without a closing full stop, as "the text
/// is refused for its calls: its function fib calls itself, and no shader may recurse"; nothing when it is within the
/// bounds. Every pass reads its lines as the front end does (a lone carriage return ends one, and a backslash at the
/// end of one joins the next to it, at every version), and its macros and conditions are expanded once, by the front
/// end, with each macro that it tests of an extension, or of a profile, defined exactly where `driver_defines` says
/// that the driver defines it (without that, one that tests an extension that the front end does not know is refused
/// unless it requires it): the driver is given that reading, so that the branch judged is the one compiled. What the
/// reading expands is then held to the bounds. A text with subroutines is read with each made an ordinary function,
/// and a call through a subroutine uniform as a call of each function that it may reach. A text that the front end
/// takes only at later versions, or where a driver reads what it does not (a geometry stage's `varying`, a global
/// constant that only the driver folds), is read in that form, tokens and branches unchanged, and that reading is held
/// to every bound in its place; one that it cannot read in any form is refused with its first error. The text
/// includes its version line, if any; one without compiles as GLSL 1.10. It ends at its first NUL, if any, as it does
/// for a driver. The front end holds the text's layouts to the limits of `device` that it gives (a geometry stage's
/// vertices, a workgroup's size, the clip distances, the bindings, locations and components), and its gl_Max constants
/// take their values; without them, its own defaults.
GlslReading read_glsl(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device = nullptr,
                      const GlslLimits& limits = {}, const DriverMacros& driver_defines = {});

/// The refusal of `read_glsl`.
std::optional<std::string> glsl_refusal(std::string_view text, GPU_SHADER_TYPE stage,
                                        const spirv::Limits* device = nullptr, const GlslLimits& limits = {},
                                        const DriverMacros& driver_defines = {});

/// Whether `name` is a macro of the language's profiles, which `DriverMacros` is asked of as of an extension's.
bool is_profile_macro(std::string_view name);

/// Begins what the front end needs before it reads texts of the versions that `#version` lines anywhere in `text` name
/// (a scene, a script, a shader text): its tables of each version's built-ins, which it builds once for a process, in
/// some 30 ms and 8 to 28 MiB for each: in the judges of those versions (glsl_judges.h), and on a thread of its own for
/// those that have none. A reading that needs them first waits for them.
/// Returns at once, with the version lines named, as "#version 330 core"; a line that names no version that the front
/// end reads is passed over.
std::vector<std::string> glsl_prepare(std::string_view text);

/// The version lines that glsl_prepare() names in `text`, without beginning anything.
std::vector<std::string> glsl_named_versions(std::string_view text);

/// Builds the front end's tables of the version line `head` on the calling thread, as a first reading of a text that
/// begins with it would, where this process has not built them yet.
void glsl_build_tables(const std::string& head);

}  // namespace tvc
