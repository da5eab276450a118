#pragma once

// The GLSL texts of a driver test suite that nobody here wrote, a package of scripts/packages.txt: honest texts, which
// the tests hold the GLSL gate to and the benchmarks time it on.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/render/renderer_types.h"

namespace test {

struct SuiteText {
  std::filesystem::path path;
  tvc::GPU_SHADER_TYPE stage;
  std::string text;
};

/// The suite's folder, wherever the system's libraries are; empty where it is not installed.
std::filesystem::path driver_suite();

/// Its compiler tests that say they compile, one stage each, in the order of their paths.
std::vector<SuiteText> suite_texts_meant_to_compile(const std::filesystem::path& root);

/// The stages of its tests that draw, each a program of GLSL texts that are all written out in the test, and with at
/// most one text of each stage, in the order of their paths.
std::vector<std::pair<std::filesystem::path, std::vector<SuiteText>>> suite_programs_that_draw(
    const std::filesystem::path& root);

}  // namespace test
