// GLSL texts that nobody here wrote, those of a driver test suite that are meant to compile: the engine takes each that
// the driver compiles on its own, but for the few kinds that README admits. The suite is a package of
// scripts/packages.txt.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/render/shader_check/shader_check.h"
#include "tests/core/opengl/driver_verdict.h"
#include "tests/core/opengl/gl_test.h"
#include "tests/support/driver_suite.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// As in the players, before any thread: the texts go to the driver's judge before the test's own driver sees them,
// and so does every program before it links. A refusal of the judge's is of no kind that README admits.
const bool judges_started = (tvc::start_glsl_judges(), true);

/// Of the suite, every text and program in the plain build, which holds the whole suite to the driver's verdicts; under
/// the sanitizers, which are there for faults of memory and threads along the same paths, every eighth.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kEvery = 8;
#else
constexpr std::size_t kEvery = 1;
#endif

template <typename Item>
std::vector<Item> sampled(std::vector<Item> all) {
  std::vector<Item> kept;
  for (std::size_t i = 0; i < all.size(); i += kEvery) kept.push_back(std::move(all[i]));
  return kept;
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

/// Whether the driver's own judge refused it: it trapped, ran out of memory or did not finish, as the test's own
/// driver would, which is therefore not asked.
bool judged_away(std::string_view log) {
  return log.starts_with("the driver ") || log.starts_with("error: the driver ");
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
  const fs::path root = driver_suite();
  ASSERT_FALSE(root.empty()) << "the driver test suite of scripts/packages.txt is not installed";
  const std::vector<SuiteText> texts = sampled(suite_texts_meant_to_compile(root));
  ASSERT_GT(texts.size() * kEvery, 1000u);
  // The engine first: a text that asks more work or memory than the bounds take is not given to the driver alone,
  // which may end the process on it; each such refusal is one that README lists. A refusal for a bound that guards
  // the driver's reading is held to the driver's verdict like any other.
  std::size_t taken = 0, bounded = 0, judged = 0, compiled = 0, admitted_refusals = 0;
  for (const SuiteText& text : texts) {
    GpuProgramData& program = programs_.emplace_back();
    const bool loaded = load(program, text.stage, text.text);
    const std::string log = program.stages[text.stage].info_log;
    r.gpu_program_kill(&program);
    programs_.pop_back();
    if (loaded) {
      ++taken;
    } else if (log.starts_with("the text is refused for its ") && !bound_to_ask_about(log)) {
      ++bounded;
    } else if (judged_away(log)) {
      ++judged;
      std::cout << fs::relative(text.path, root).string() << ": " << log << "\n";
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
            << " to its bounds, the driver's judge refuses " << judged << ", and the engine refuses " << compiled
            << " that the driver compiles, " << admitted_refusals << " of them of the kinds that README admits\n";
  EXPECT_GT(taken, texts.size() / 2);
}

TEST_F(GlTest, TheEngineLinksTheProgramsOfADriverTestSuiteThatTheDriverLinks) {
  const fs::path root = driver_suite();
  ASSERT_FALSE(root.empty()) << "the driver test suite of scripts/packages.txt is not installed";
  const auto programs = sampled(suite_programs_that_draw(root));
  ASSERT_GT(programs.size() * kEvery, 1000u);
  std::size_t taken = 0, bounded = 0, judged = 0, linked = 0, admitted_refusals = 0;
  for (const auto& [path, stages] : programs) {
    GpuProgramData& program = programs_.emplace_back();
    std::string log;
    for (const SuiteText& text : stages) {
      if (!load(program, text.stage, text.text)) {
        log = program.stages[text.stage].info_log;
        break;
      }
    }
    const bool bound = log.empty() && r.gpu_program_bind(&program);
    if (bound) r.gpu_program_unbind(&program);
    if (log.empty() && !bound && program.get_info_log()) log = program.get_info_log();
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
    if (judged_away(log)) {
      ++judged;
      std::cout << fs::relative(path, root).string() << ": " << log << "\n";
      continue;
    }
    Stages texts;
    for (const SuiteText& text : stages) texts.emplace_back(text.stage, text.text);
    if (!driver_links(texts)) continue;
    ++linked;
    std::string all;
    for (const SuiteText& text : stages) all += text.text;
    if (admitted(log, all)) {
      ++admitted_refusals;
      continue;
    }
    ADD_FAILURE() << fs::relative(path, root).string() << ": " << (log.empty() ? "not linked" : log);
  }
  std::cout << programs.size() << " programs: the engine links " << taken << ", holds " << bounded
            << " to its bounds, the driver's judge refuses " << judged << ", and the engine refuses " << linked
            << " that the driver links, " << admitted_refusals << " of them of the kinds that README admits\n";
  EXPECT_GT(taken, programs.size() / 2);
}

}  // namespace
}  // namespace test
