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

/// What the plug-in has said on standard error of its operations and its exit work, as in "initialize start".
std::string plugin_calls(std::string_view errors);

}  // namespace test
