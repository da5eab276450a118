#include "tests/support/driver_suite.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace test {

namespace fs = std::filesystem;
using tvc::GPU_SHADER_COMPUTE, tvc::GPU_SHADER_GEOMETRY, tvc::GPU_SHADER_PIXEL, tvc::GPU_SHADER_TESS_CONTROL,
    tvc::GPU_SHADER_TESS_EVAL, tvc::GPU_SHADER_TYPE, tvc::GPU_SHADER_VERTEX;

fs::path driver_suite() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib", error)) {
    if (fs::exists(entry.path() / "piglit" / "tests" / "spec")) return entry.path() / "piglit";
  }
  return {};
}

std::vector<SuiteText> suite_texts_meant_to_compile(const fs::path& root) {
  static const std::map<std::string, GPU_SHADER_TYPE> kStages = {
      {".vert", GPU_SHADER_VERTEX},       {".frag", GPU_SHADER_PIXEL},     {".geom", GPU_SHADER_GEOMETRY},
      {".tesc", GPU_SHADER_TESS_CONTROL}, {".tese", GPU_SHADER_TESS_EVAL}, {".comp", GPU_SHADER_COMPUTE},
  };
  std::vector<SuiteText> texts;
  for (const char* folder : {"tests/spec", "generated_tests/spec"}) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error)) {
      const auto stage = kStages.find(it->path().extension().string());
      if (stage == kStages.end() || !it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string head = text.str().substr(0, text.str().find("[end config]"));
      if (head.find("expect_result: pass") == std::string::npos) continue;
      texts.push_back({it->path(), stage->second, text.str()});
    }
  }
  std::ranges::sort(texts, {}, &SuiteText::path);
  return texts;
}

std::vector<std::pair<fs::path, std::vector<SuiteText>>> suite_programs_that_draw(const fs::path& root) {
  static const std::map<std::string, GPU_SHADER_TYPE> kSections = {
      {"[vertex shader]", GPU_SHADER_VERTEX},
      {"[fragment shader]", GPU_SHADER_PIXEL},
      {"[geometry shader]", GPU_SHADER_GEOMETRY},
      {"[tessellation control shader]", GPU_SHADER_TESS_CONTROL},
      {"[tessellation evaluation shader]", GPU_SHADER_TESS_EVAL},
      {"[compute shader]", GPU_SHADER_COMPUTE},
  };
  std::vector<std::pair<fs::path, std::vector<SuiteText>>> programs;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root / "tests/spec", error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".shader_test" || !it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<SuiteText> stages;
    SuiteText* current = nullptr;
    bool whole = true;  // whether every stage is a text of its own, and each stage has one
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with('[')) {
        const std::string section = line.substr(0, line.find(']') + 1);
        const auto stage = kSections.find(section);
        current = nullptr;
        if (stage != kSections.end()) {
          whole &= std::ranges::none_of(stages, [&](const SuiteText& text) { return text.stage == stage->second; });
          current = &stages.emplace_back(SuiteText{it->path(), stage->second, {}});
        } else if (section.find("shader") != std::string::npos) {
          whole = false;  // a stage that the suite makes or reads from elsewhere
        }
        continue;
      }
      if (current) current->text += line + '\n';
    }
    if (whole && !stages.empty()) programs.emplace_back(it->path(), std::move(stages));
  }
  std::ranges::sort(programs, {}, &std::pair<fs::path, std::vector<SuiteText>>::first);
  return programs;
}

}  // namespace test
