// GLSL texts that nobody here wrote, those of a driver test suite that are meant to compile: the engine takes each that
// the driver compiles on its own, but for the few kinds that README admits. The suite is a package of
// scripts/packages.txt.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/opengl/driver_verdict.h"
#include "tests/core/opengl/gl_test.h"

namespace test {
namespace {

namespace fs = std::filesystem;

struct Text {
  fs::path path;
  GPU_SHADER_TYPE stage;
  std::string text;
};

/// The suite's folder, wherever the system's libraries are.
fs::path suite() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib", error)) {
    if (fs::exists(entry.path() / "piglit" / "tests" / "spec")) return entry.path() / "piglit";
  }
  return {};
}

/// Its compiler tests that say they compile, one stage each, in the order of their paths.
std::vector<Text> texts_meant_to_compile(const fs::path& root) {
  static const std::map<std::string, GPU_SHADER_TYPE> kStages = {
      {".vert", GPU_SHADER_VERTEX},       {".frag", GPU_SHADER_PIXEL},     {".geom", GPU_SHADER_GEOMETRY},
      {".tesc", GPU_SHADER_TESS_CONTROL}, {".tese", GPU_SHADER_TESS_EVAL}, {".comp", GPU_SHADER_COMPUTE},
  };
  std::vector<Text> texts;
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
  std::ranges::sort(texts, {}, &Text::path);
  return texts;
}

/// The stages of its tests that draw, each a program of GLSL texts that are all written out in the test, and with at
/// most one text of each stage, in the order of their paths.
std::vector<std::pair<fs::path, std::vector<Text>>> programs_of_tests_that_draw(const fs::path& root) {
  static const std::map<std::string, GPU_SHADER_TYPE> kSections = {
      {"[vertex shader]", GPU_SHADER_VERTEX},
      {"[fragment shader]", GPU_SHADER_PIXEL},
      {"[geometry shader]", GPU_SHADER_GEOMETRY},
      {"[tessellation control shader]", GPU_SHADER_TESS_CONTROL},
      {"[tessellation evaluation shader]", GPU_SHADER_TESS_EVAL},
      {"[compute shader]", GPU_SHADER_COMPUTE},
  };
  std::vector<std::pair<fs::path, std::vector<Text>>> programs;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root / "tests/spec", error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".shader_test" || !it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<Text> stages;
    Text* current = nullptr;
    bool whole = true;  // whether every stage is a text of its own, and each stage has one
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with('[')) {
        const std::string section = line.substr(0, line.find(']') + 1);
        const auto stage = kSections.find(section);
        current = nullptr;
        if (stage != kSections.end()) {
          whole &= std::ranges::none_of(stages, [&](const Text& text) { return text.stage == stage->second; });
          current = &stages.emplace_back(Text{it->path(), stage->second, {}});
        } else if (section.find("shader") != std::string::npos) {
          whole = false;  // a stage that the suite makes or reads from elsewhere
        }
        continue;
      }
      if (current) current->text += line + '\n';
    }
    if (whole && !stages.empty()) programs.emplace_back(it->path(), std::move(stages));
  }
  std::ranges::sort(programs, {}, &std::pair<fs::path, std::vector<Text>>::first);
  return programs;
}

/// Whether a refusal is for a bound that a driver may safely be asked about: one that keeps the driver from
/// misreading a text (its conditions, outputs and arithmetic), not from work or memory that could end the process.
bool bound_to_ask_about(const std::string& log) {
  for (const char* kind : {"the text is refused for its conditions: ", "the text is refused for its outputs: ",
                           "the text is refused for its arithmetic: "}) {
    if (log.starts_with(kind)) return true;
  }
  return false;
}

/// The refusals that README admits for texts that a driver takes: what only an extension that the front end does not
/// know adds, and the rules that it holds more strictly than drivers do in every form that it reads.
bool admitted(const std::string& log, std::string_view text) {
  for (const char* kind : {
           "the text is not valid GLSL without ", "the text is refused for its conditions: they test ",
           "the text is refused for its outputs: ",  // a blend's second source, which the renderer does not take
       }) {
    if (log.starts_with(kind)) return true;
  }
  // Each one of the front end's messages, after the line that it names.
  for (const char* rule : {
           // a built-in call that it does not fold, or folds otherwise, in a constant expression
           "'' : array size must be a constant integer expression",
           "'' : array size must be a positive integer",
           "global const initializers must be constant",
           "non-constant global initializer",
           // the trinary functions of an extension that it reads for SPIR-V only
           "'min3' : no matching overloaded function found",
           "'mid3' : no matching overloaded function found",
           "'max3' : no matching overloaded function found",
           "'inverse' : no matching overloaded function found",
           // an image argument whose format differs from the parameter's
           "'format' : image formats must match",
           // what drivers refuse only when they link: a location past the context's, two outputs at one
           "'location' : location is too large",
           "'out for stage outputs' : not supported",
           "'index layout qualifier on fragment output'",
           // one test each of rules that the front end holds more strictly: an array parameter declared C's way in
           // GLSL ES 1.00, a macro given an empty argument, gl_InstanceIDARB, a counter's binding and a storage
           // array's length by extension in older versions, a file name in a line directive
           "'arrayed type' : not supported",
           "'macro expansion' : Too few args",
           "'gl_InstanceIDARB' : undeclared identifier",
           "'length' :  array must be declared with a size",
           "'filename-based #line'",
       }) {
    if (log.starts_with("the text is not valid GLSL: ") && log.find(rule) != std::string::npos) return true;
  }
  // Messages that the reading takes elsewhere, admitted only in the shape that README names.
  for (const auto& [rule, shapes] : std::initializer_list<std::pair<const char*, std::vector<std::string_view>>>{
           // a vertex stage's gl_Layer or gl_ViewportIndex by an extension that the front end does not know
           {"'built-in block redeclaration'", {"gl_Layer", "gl_ViewportIndex"}},
           // a counter's binding by extension in older versions
           {"'binding' : not supported", {"atomic_uint"}},
       }) {
    if (log.starts_with("the text is not valid GLSL: ") && log.find(rule) != std::string::npos &&
        std::ranges::any_of(shapes, [&](std::string_view shape) { return text.find(shape) != text.npos; }))
      return true;
  }
  return false;
}

TEST_F(GlTest, TheEngineTakesTheTextsOfADriverTestSuiteThatTheDriverCompiles) {
  const fs::path root = suite();
  ASSERT_FALSE(root.empty()) << "the driver test suite of scripts/packages.txt is not installed";
  const std::vector<Text> texts = texts_meant_to_compile(root);
  ASSERT_GT(texts.size(), 1000u);
  // The engine first: a text that asks more work or memory than the bounds take is not given to the driver alone,
  // which may end the process on it; each such refusal is one that README lists. A refusal for a bound that guards
  // the driver's reading is held to the driver's verdict like any other.
  std::size_t taken = 0, bounded = 0, compiled = 0, admitted_refusals = 0;
  for (const Text& text : texts) {
    GpuProgramData& program = programs_.emplace_back();
    const bool loaded = load(program, text.stage, text.text);
    const std::string log = program.stages[text.stage].info_log;
    r.gpu_program_kill(&program);
    programs_.pop_back();
    if (loaded) {
      ++taken;
    } else if (log.starts_with("the text is refused for its ") && !bound_to_ask_about(log)) {
      ++bounded;
    } else if (driver_compiles(text.stage, text.text)) {
      ++compiled;
      if (admitted(log, text.text)) {
        ++admitted_refusals;
      } else {
        ADD_FAILURE() << fs::relative(text.path, root).string() << ": " << log;
      }
    }
  }
  std::cout << texts.size() << " texts: the engine takes " << taken << ", holds " << bounded
            << " to its bounds, and refuses " << compiled << " that the driver compiles, " << admitted_refusals
            << " of them of the kinds that README admits\n";
  EXPECT_GT(taken, texts.size() / 2);
}

TEST_F(GlTest, TheEngineLinksTheProgramsOfADriverTestSuiteThatTheDriverLinks) {
  const fs::path root = suite();
  ASSERT_FALSE(root.empty()) << "the driver test suite of scripts/packages.txt is not installed";
  const auto programs = programs_of_tests_that_draw(root);
  ASSERT_GT(programs.size(), 1000u);
  std::size_t taken = 0, bounded = 0, linked = 0, admitted_refusals = 0;
  for (const auto& [path, stages] : programs) {
    GpuProgramData& program = programs_.emplace_back();
    std::string log;
    for (const Text& text : stages) {
      if (!load(program, text.stage, text.text)) {
        log = program.stages[text.stage].info_log;
        break;
      }
    }
    const bool bound = log.empty() && r.gpu_program_bind(&program);
    if (bound) r.gpu_program_unbind(&program);
    r.gpu_program_kill(&program);
    programs_.pop_back();
    if (bound) {
      ++taken;
      continue;
    }
    if (log.starts_with("the text is refused for its ") && !bound_to_ask_about(log)) {
      ++bounded;
      continue;
    }
    Stages texts;
    for (const Text& text : stages) texts.emplace_back(text.stage, text.text);
    if (!driver_links(texts)) continue;
    ++linked;
    std::string all;
    for (const Text& text : stages) all += text.text;
    if (admitted(log, all)) {
      ++admitted_refusals;
      continue;
    }
    ADD_FAILURE() << fs::relative(path, root).string() << ": " << (log.empty() ? "not linked" : log);
  }
  std::cout << programs.size() << " programs: the engine links " << taken << ", holds " << bounded
            << " to its bounds, and refuses " << linked << " that the driver links, " << admitted_refusals
            << " of them of the kinds that README admits\n";
  EXPECT_GT(taken, programs.size() / 2);
}

}  // namespace
}  // namespace test
