#pragma once

#include <string_view>

#include "core/node/ref.h"

namespace tvc {

class GpuProgram;
class GpuProgramData;

/// Compiles one of the core library's own OpenGL programs. No manager lists it. Null with another renderer, or when it
/// does not compile.
Ref<GpuProgram> make_built_in_program(Renderer* renderer, const char* name, std::string_view vertex,
                                      std::string_view pixel);

/// Binds a program for its own lifetime, and then the one that was bound before.
class ScopedProgram {
 public:
  ScopedProgram(Renderer* renderer, GpuProgram& program);
  ~ScopedProgram();
  ScopedProgram(const ScopedProgram&) = delete;
  ScopedProgram& operator=(const ScopedProgram&) = delete;

 private:
  Renderer* renderer_;
  GpuProgramData* previous_;
};

}  // namespace tvc
