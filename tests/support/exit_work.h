#pragma once

// A demo's own library and an outside plug-in that have work to do when they are unloaded (tests/support/exit_work),
// and what a program that lets them do it leaves behind.

#include <string>
#include <string_view>

#include "tests/support/paths.h"

namespace test {

/// The CUDA plug-in, as Installation::add_plugin takes it.
inline constexpr const char* kExitWorkPlugin = "tests/support/exit_work/plugin_tvc_cuda_x64.so";

/// Script elements of a scene: at INIT the library is loaded and told to write into `folder`, and the CUDA plug-in is
/// asked for its devices; the library gets 40 frames, and then the demo stops.
std::string exit_work_scripts(const TempDir& folder);

/// Expects in `folder` all that the library writes at exit after 40 frames.
void expect_library_exit_work(const TempDir& folder);

/// Plug-ins that say which of their operations run, under the file names of the Vulkan renderer (its type
/// "Vulkan2") and of the artifact scanner.
inline constexpr const char* kMarkingRenderer = "tests/support/exit_work/plugin_tvc_vulkan2_x64.so";
inline constexpr const char* kMarkingScanner = "tests/support/exit_work/plugin_tvc_as_x64.so";

/// What a plug-in ("CUDA", "Vulkan2", "ArtifactScanner") has said on standard error of its operations and its exit
/// work, as in "initialize start".
std::string plugin_calls(std::string_view errors, std::string_view plugin = "CUDA");

}  // namespace test
