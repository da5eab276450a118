#pragma once

// Programs of a few hundred bytes that the shader check's rules take and that end, hang or exhaust Mesa's compilers,
// for the tests that hold both programs to the line of the driver's own judge. Their pixel stages lie in
// tests/support/driver_traps: GLSL texts, and SPIR-V modules for OpenGL as assembly. Beside them, sixteen_loops.frag is
// one that the driver finishes, past the counts that the rules hold a text to where no judge runs.

#include <string>
#include <vector>

namespace test {

struct DriverTrap {
  const char* file;  ///< The pixel stage's, in tests/support/driver_traps.
  /// A regular expression of the line that refuses it.
  const char* line;

  bool spirv() const;
};

/// Each trap, named for its file.
const std::vector<DriverTrap>& driver_traps();

/// The pixel stage of `trap`: the text, or the module's bytes.
std::string driver_trap_stage(const DriverTrap& trap);

/// A vertex stage to go with each: GLSL for a text, a module for a module.
std::string driver_trap_vertex_stage(const DriverTrap& trap);

/// The name of a trap for a test, its file's without its extension.
std::string driver_trap_name(const DriverTrap& trap);

}  // namespace test
