#pragma once

// The steps that the creators of GPU programs share.

#include <functional>
#include <optional>
#include <string>

#include "core/render/gpu_program.h"

namespace tve {

class SceneNodeGpuProgram;

/// A GPU program that is being made, with the renderer of its window.
struct NewProgram {
  SceneNodeGpuProgram& node;
  tvc::GpuProgram& program;
  tvc::Renderer* renderer;
};

/// Whether a creator's name also becomes that of the scene node, by which scripts find the program.
enum class Naming { kProgramOnly, kProgramAndNode };

/// Makes a program in a window and has `build` load it. On success it counts as compiled and its id is written;
/// otherwise it stays in the scene without one being handed out.
int create_program(int window, int* id, const char* name, Naming naming, const std::function<bool(NewProgram&)>& build);

/// An entry of an archive, or of the demo's own. Nothing for a null or empty name; nothing and a warning that names
/// the program for an entry that is not there.
std::optional<std::string> read_zipped_shader(const tvc::GpuProgram& program, const char* zip, const char* entry);

/// Has the scene node keep the texts that the program was compiled from.
void keep_sources(NewProgram& made);

}  // namespace tve
