#include "core/render/shader_check/glsl_verdicts.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/text.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPasses = "#version 330\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
constexpr std::string_view kRefused = "#version 330\nvoid main() { undefined(); }\n";

/// A judge that counts its calls and answers as the check does.
struct CountingJudge {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  GlslJudge judge() const {
    return [calls = calls](std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                           const GlslLimits& limits, const DriverMacros& driver_defines) {
      ++*calls;
      return glsl_verdict(text, stage, device, limits, driver_defines);
    };
  }
};

/// The files of `folder` but for the key that seals its verdicts.
std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "seal") files.push_back(entry.path());
    }
  }
  return files;
}

TEST(GlslVerdicts, AVerdictIsKeptForLaterRunsAsTheCheckGaveIt) {
  const test::TempDir home;
  const fs::path folder = home.path("cache/glsl");
  CountingJudge counted;
  std::optional<std::string> passed, refused;
  {
    GlslVerdicts first(folder, GlslVerdicts::kMostBytes, counted.judge());
    passed = first.refusal(kPasses, GPU_SHADER_PIXEL);
    refused = first.refusal(kRefused, GPU_SHADER_PIXEL);
    EXPECT_EQ(first.refusal(kRefused, GPU_SHADER_PIXEL), refused);  // from memory
  }
  EXPECT_EQ(passed, std::nullopt);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("undefined"), std::string::npos) << *refused;
  EXPECT_EQ(*counted.calls, 2);
  EXPECT_EQ(files_in(folder).size(), 2u);

  GlslVerdicts second(folder, GlslVerdicts::kMostBytes, counted.judge());
  EXPECT_EQ(second.refusal(kPasses, GPU_SHADER_PIXEL), std::nullopt);
  EXPECT_EQ(second.refusal(kRefused, GPU_SHADER_PIXEL), refused);
  EXPECT_EQ(*counted.calls, 2);
}

TEST(GlslVerdicts, TheTextForTheDriverIsKeptWithTheVerdict) {
  const test::TempDir home;
  const GlslJudge rewrites = [](std::string_view text, GPU_SHADER_TYPE, const spirv::Limits*, const GlslLimits&,
                                const DriverMacros&) { return GlslVerdict{.text = "// read\n" + std::string(text)}; };
  const GlslVerdict judged =
      GlslVerdicts(home.path("glsl"), GlslVerdicts::kMostBytes, rewrites).judge(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(judged.text, "// read\n" + std::string(kPasses));
  const GlslVerdict found = GlslVerdicts(home.path("glsl")).judge(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(found.refusal, std::nullopt);
  EXPECT_EQ(found.text, judged.text);
}

TEST(GlslVerdicts, WhatJudgedATextIsPartOfItsKey) {
  const test::TempDir home;
  const spirv::Limits device;
  spirv::Limits fewer_outputs;
  fewer_outputs.stages[GPU_SHADER_PIXEL].output_locations = {4, "GL_MAX_DRAW_BUFFERS"};
  spirv::Limits renamed = fewer_outputs;
  renamed.stages[GPU_SHADER_PIXEL].output_locations.name = "GL_MAX_COLOR_ATTACHMENTS";
  const DriverMacros defines = [](std::string_view, std::string_view) { return true; };
  const DriverMacros leaves_out = [](std::string_view, std::string_view) { return false; };
  const std::string tests_extension =
      "#version 330\n#ifdef GL_ARB_gpu_shader5\n#endif\n" + std::string(kPasses.substr(13));

  CountingJudge counted;
  GlslVerdicts verdicts(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge());
  const struct {
    const char* what;
    std::string text;
    GPU_SHADER_TYPE stage;
    const spirv::Limits* device;
    GlslLimits limits;
    DriverMacros driver;
  } cases[] = {
      {"the first", std::string(kPasses), GPU_SHADER_PIXEL, nullptr, {}, {}},
      {"another stage", std::string(kPasses), GPU_SHADER_VERTEX, nullptr, {}, {}},
      {"a device", std::string(kPasses), GPU_SHADER_PIXEL, &device, {}, {}},
      {"a device limit", std::string(kPasses), GPU_SHADER_PIXEL, &fewer_outputs, {}, {}},
      {"the name of a device limit", std::string(kPasses), GPU_SHADER_PIXEL, &renamed, {}, {}},
      {"a text limit", std::string(kPasses), GPU_SHADER_PIXEL, nullptr, {.max_depth = 100}, {}},
      {"another text", std::string(kPasses) + " ", GPU_SHADER_PIXEL, nullptr, {}, {}},
      {"a driver to ask", std::string(kPasses), GPU_SHADER_PIXEL, nullptr, {}, defines},
  };
  for (const auto& c : cases) {
    const int before = *counted.calls;
    verdicts.refusal(c.text, c.stage, c.device, c.limits, c.driver);
    EXPECT_EQ(*counted.calls, before + 1) << c.what << " is judged";
    verdicts.refusal(c.text, c.stage, c.device, c.limits, c.driver);
    EXPECT_EQ(*counted.calls, before + 1) << c.what << " is judged once";
  }
  GlslVerdicts later(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge());
  const int before = *counted.calls;
  for (const auto& c : cases) later.refusal(c.text, c.stage, c.device, c.limits, c.driver);
  EXPECT_EQ(*counted.calls, before) << "each is found on disk";

  // The driver's answers are asked again before a verdict that followed from them is used.
  const auto judged_with = [&](GlslVerdicts& store, const DriverMacros& driver) {
    const int calls = *counted.calls;
    store.judge(tests_extension, GPU_SHADER_PIXEL, nullptr, {}, driver);
    return *counted.calls - calls;
  };
  EXPECT_EQ(judged_with(later, defines), 1);
  EXPECT_EQ(judged_with(later, defines), 0);
  EXPECT_EQ(judged_with(later, leaves_out), 1) << "the driver answers otherwise";
  GlslVerdicts last(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge());
  EXPECT_EQ(judged_with(last, leaves_out), 0);
}

TEST(GlslVerdicts, AFileThatIsNotAWholeVerdictOfItsKeyIsJudgedAgain) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  CountingJudge counted;
  GlslVerdicts(folder, GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  GlslVerdicts(home.path("other"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kPasses, GPU_SHADER_PIXEL);
  const std::vector<fs::path> files = files_in(folder), others = files_in(home.path("other"));
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(others.size(), 1u);
  const std::string refused_entry = test::read_file(files[0]), passed_entry = test::read_file(others[0]);
  const auto rewrite = [](const fs::path& path, const std::string& bytes) {
    fs::remove_all(path);
    std::ofstream(path, std::ios::binary) << bytes;
  };
  std::string flipped = refused_entry;
  flipped[flipped.size() / 2] ^= 0x20;
  const struct {
    const char* what;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"cut short", [&](const fs::path& path) { rewrite(path, refused_entry.substr(0, refused_entry.size() - 1)); }},
      {"a byte changed", [&](const fs::path& path) { rewrite(path, flipped); }},
      {"empty", [&](const fs::path& path) { rewrite(path, ""); }},
      {"another key's", [&](const fs::path& path) { rewrite(path, passed_entry); }},
      {"a folder in its place",
       [](const fs::path& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
      {"a FIFO in its place",
       [](const fs::path& path) {
         fs::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    c.damage(files[0]);
    const int before = *counted.calls;
    GlslVerdicts verdicts(folder, GlslVerdicts::kMostBytes, counted.judge());
    const std::optional<std::string> refusal = verdicts.refusal(kRefused, GPU_SHADER_PIXEL);
    EXPECT_TRUE(refusal && refusal->find("undefined") != std::string::npos) << c.what;
    EXPECT_EQ(*counted.calls, before + 1) << c.what;
    rewrite(files[0], refused_entry);
  }
}

TEST(GlslVerdicts, TheFolderStaysWithinItsBoundAndKeepsTheLatest) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  CountingJudge counted;
  GlslVerdicts verdicts(folder, 4 * 4096, counted.judge());
  std::string last;
  for (int i = 0; i < 12; ++i) {
    last = utils::format("#version 330\nout vec4 colour;\nvoid main() { colour = vec4(%d.0); }\n", i);
    verdicts.refusal(last, GPU_SHADER_PIXEL);
    EXPECT_LE(files_in(folder).size(), 4u) << i;
  }
  GlslVerdicts later(folder, 4 * 4096, counted.judge());
  const int before = *counted.calls;
  later.refusal(last, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, before);
}

// A scene's list is written again for each new text, and counts once towards the bound, as its last size.
TEST(GlslVerdicts, AFileWrittenAgainCountsOnceTowardsTheBound) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  GlslVerdicts verdicts(folder, 4 * 4096);
  verdicts.prepare("<scene/>");
  for (int i = 0; i < 3; ++i) {
    verdicts.judge(utils::format("#version 330\nout vec4 c;\nvoid main() { c = vec4(%d.0); }\n", i), GPU_SHADER_PIXEL);
    verdicts.write_waiting();  // the list, written again as it grows
  }
  EXPECT_EQ(files_in(folder).size(), 4u) << "three verdicts and the scene's list";
}

// A verdict makes the driver compile the text that it holds, so a folder that others may write into is not used.
TEST(GlslVerdicts, AFolderThatOthersMayWriteIntoIsNotUsed) {
  const test::TempDir home;
  const fs::path folder = home.path("shared/glsl");
  fs::create_directories(folder);
  fs::permissions(home.path("shared"), fs::perms::all);
  CountingJudge counted;
  GlslVerdicts(folder, GlslVerdicts::kMostBytes, counted.judge()).refusal(kPasses, GPU_SHADER_PIXEL);
  GlslVerdicts(folder, GlslVerdicts::kMostBytes, counted.judge()).refusal(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, 2);
  EXPECT_TRUE(files_in(folder).empty());
}

// Each open of the folder holds every level from the root down to be the user's, no link, that no one else may write
// into, at that open: a level swapped or opened to others mid-run is no longer used.
TEST(GlslVerdicts, EachOpenHoldsEveryLevelToBeTheUsers) {
  const test::TempDir home;
  const fs::path folder = home.path("cache/tarvon/glsl");
  const std::string others = "#version 330\nout vec4 colour;\nvoid main() { colour = vec4(0.5); }\n";
  CountingJudge counted;
  GlslVerdicts(folder, GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  ASSERT_EQ(files_in(folder).size(), 1u);
  const fs::path kept = files_in(folder).front();
  const struct {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"a level that others may write into",
       [&] { fs::permissions(home.path("cache/tarvon"), fs::perms::group_write, fs::perm_options::add); },
       [&] { fs::permissions(home.path("cache/tarvon"), fs::perms::group_write, fs::perm_options::remove); }},
      {"a level swapped for a link to a folder of the same verdicts",
       [&] {
         fs::rename(folder, home.path("cache/tarvon/real"));
         fs::create_directory_symlink("real", folder);
       },
       [&] {
         fs::remove(folder);
         fs::rename(home.path("cache/tarvon/real"), folder);
       }},
  };
  for (const auto& c : cases) {
    // The run began while the folder was the user's, and reads and writes it then.
    GlslVerdicts run(folder, GlslVerdicts::kMostBytes, counted.judge());
    const int before = *counted.calls;
    run.refusal(kPasses, GPU_SHADER_PIXEL);
    c.change();
    run.refusal(kRefused, GPU_SHADER_PIXEL);
    run.refusal(others, GPU_SHADER_PIXEL);
    EXPECT_EQ(*counted.calls, before + 3) << c.what << ": the kept verdict is not read";
    c.undo();
    EXPECT_EQ(files_in(folder).size(), 2u) << c.what << ": nothing is written meanwhile";
    for (const fs::path& file : files_in(folder)) {
      if (file != kept) fs::remove(file);  // as it was: the refused text's verdict alone
    }
  }
}

// Only this user's seal makes a verdict: the same entries under another folder's key are judged again.
TEST(GlslVerdicts, AVerdictIsTakenOnlyUnderTheUsersSeal) {
  const test::TempDir home;
  CountingJudge counted;
  GlslVerdicts(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  GlslVerdicts(home.path("other"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kPasses, GPU_SHADER_PIXEL);
  ASSERT_EQ(*counted.calls, 2);
  for (const fs::path& entry : files_in(home.path("glsl"))) fs::copy_file(entry, home.path("other") / entry.filename());
  GlslVerdicts(home.path("other"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, 3) << "sealed under the other folder's key";
  GlslVerdicts(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, 3) << "under its own";
  // A key that others may read seals nothing.
  fs::permissions(home.path("glsl/seal"), fs::perms::group_read, fs::perm_options::add);
  GlslVerdicts(home.path("glsl"), GlslVerdicts::kMostBytes, counted.judge()).refusal(kRefused, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, 4);
}

// Programs that run at once keep the folder within one bound between them.
TEST(GlslVerdicts, ProgramsAtOnceShareTheFoldersBound) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  GlslVerdicts one(folder, 4 * 4096), other(folder, 4 * 4096);
  for (int i = 0; i < 12; ++i) {
    (i % 2 ? one : other)
        .refusal(utils::format("#version 330\nout vec4 c;\nvoid main() { c = vec4(%d.0); }\n", i), GPU_SHADER_PIXEL);
    EXPECT_LE(files_in(folder).size(), 4u) << i;
  }
}

TEST(GlslVerdicts, ARefusalForWantOfMemoryIsNotKept) {
  const test::TempDir home;
  int calls = 0;
  GlslVerdicts verdicts(
      home.path("glsl"), GlslVerdicts::kMostBytes,
      [&](std::string_view, GPU_SHADER_TYPE, const spirv::Limits*, const GlslLimits&, const DriverMacros&) {
        ++calls;
        return GlslVerdict{.refusal = std::string("the text is refused: ") + kNoMemoryForModule};
      });
  verdicts.refusal(kPasses, GPU_SHADER_PIXEL);
  verdicts.refusal(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(files_in(home.path("glsl")).empty());
}

TEST(GlslVerdicts, WithoutAFolderVerdictsAreKeptForTheRun) {
  CountingJudge counted;
  GlslVerdicts verdicts({}, GlslVerdicts::kMostBytes, counted.judge());
  EXPECT_TRUE(verdicts.folder().empty());
  verdicts.refusal(kPasses, GPU_SHADER_PIXEL);
  verdicts.refusal(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(*counted.calls, 1);
}

TEST(GlslVerdicts, AScenePreparesTheVersionsOfTheTextsThatItsLastRunLeftUnkept) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  const std::string scene = "<raw_data>" + std::string(kPasses) + "</raw_data>\n<!-- #version 450 core -->";
  using Heads = std::vector<std::string>;
  {
    GlslVerdicts first(folder);
    EXPECT_EQ(first.prepare(scene), (Heads{"#version 330", "#version 450 core"})) << "as the scene names them";
    first.judge(kPasses, GPU_SHADER_PIXEL);
  }
  const std::vector<fs::path> kept = files_in(folder);
  EXPECT_EQ(GlslVerdicts(folder).prepare(scene), Heads{}) << "its text is kept";
  EXPECT_EQ(GlslVerdicts(folder).prepare(scene + " "), (Heads{"#version 330", "#version 450 core"})) << "another scene";
  for (const fs::path& file : kept) {
    GlslVerdicts later(folder);
    fs::remove(file);
    const Heads heads = later.prepare(scene);
    EXPECT_TRUE(heads == Heads{"#version 330"} || heads == (Heads{"#version 330", "#version 450 core"}))
        << heads.size();
    later.judge(kPasses, GPU_SHADER_PIXEL);
  }
}

/// The name of the file that keeps the verdict on a pixel text.
fs::path verdict_file_of(std::string_view text) {
  const test::TempDir alone;
  GlslVerdicts(alone.path("glsl")).judge(text, GPU_SHADER_PIXEL);
  return files_in(alone.path("glsl")).at(0).filename();
}

TEST(GlslVerdicts, AScenesKeptVerdictsAreReadWhileItIsPrepared) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  const std::string scene = "<raw_data>" + std::string(kPasses) + "</raw_data><raw_data>" + std::string(kRefused);
  CountingJudge counted;
  std::optional<std::string> refused;
  {
    GlslVerdicts first(folder, GlslVerdicts::kMostBytes, counted.judge());
    first.prepare(scene);
    EXPECT_EQ(first.refusal(kPasses, GPU_SHADER_PIXEL), std::nullopt);
    refused = first.refusal(kRefused, GPU_SHADER_PIXEL);
  }
  ASSERT_TRUE(refused);
  const fs::path passes = folder / verdict_file_of(kPasses), refuses = folder / verdict_file_of(kRefused);
  const std::string refusal_entry = test::read_file(refuses.string());
  {
    // Once the scene is prepared, its texts find their verdicts in memory, whatever becomes of the files.
    GlslVerdicts later(folder, GlslVerdicts::kMostBytes, counted.judge());
    EXPECT_EQ(later.prepare(scene), std::vector<std::string>{});
    fs::remove(passes);
    fs::remove(refuses);
    EXPECT_EQ(later.refusal(kPasses, GPU_SHADER_PIXEL), std::nullopt);
    EXPECT_EQ(later.refusal(kRefused, GPU_SHADER_PIXEL), refused);
    EXPECT_EQ(*counted.calls, 2);
  }
  // A verdict in the file of another text's name is neither read ahead nor found for that text.
  for (const fs::path& file : {passes, refuses}) std::ofstream(file, std::ios::binary) << refusal_entry;
  GlslVerdicts again(folder, GlslVerdicts::kMostBytes, counted.judge());
  EXPECT_EQ(again.prepare(scene), std::vector<std::string>{"#version 330"});
  EXPECT_EQ(again.refusal(kPasses, GPU_SHADER_PIXEL), std::nullopt);
  EXPECT_EQ(*counted.calls, 3);
}

TEST(GlslVerdicts, AScenesPreparationReadsAFewMegabytesOfItsVerdictsAndLooksForTheRest) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  // Each of 1 MiB, as the driver's text keeps the lines of the comment.
  std::vector<std::string> texts;
  std::string scene;
  for (int i = 0; i < 6; ++i) {
    texts.push_back("#version 330\nout vec4 colour;\nvoid main() { colour = vec4(" + std::to_string(i) + ".0); }\n" +
                    std::string(1 << 20, '\n'));
    scene += "<raw_data>" + texts.back() + "</raw_data>";
  }
  CountingJudge counted;
  {
    GlslVerdicts first(folder, GlslVerdicts::kMostBytes, counted.judge());
    first.prepare(scene);
    for (const std::string& text : texts) EXPECT_EQ(first.refusal(text, GPU_SHADER_PIXEL), std::nullopt);
  }
  ASSERT_EQ(*counted.calls, 6);
  GlslVerdicts later(folder, GlslVerdicts::kMostBytes, counted.judge());
  EXPECT_EQ(later.prepare(scene), std::vector<std::string>{}) << "every verdict is there";
  for (const std::string& text : texts) fs::remove(folder / verdict_file_of(text));
  for (const std::string& text : texts) EXPECT_EQ(later.refusal(text, GPU_SHADER_PIXEL), std::nullopt);
  EXPECT_EQ(*counted.calls, 8) << "four were read into memory, two are judged again";
}

// Texts of several versions judged on threads of their own while the front end's tables are still being built give
// the verdicts that they give one after another.
TEST(GlslVerdicts, TextsAreJudgedSideBySideWhileTheTablesAreBuilt) {
  const std::vector<std::string> texts = {
      "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n",
      "#version 150\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n",
      "#version 400\nout vec4 colour;\nvoid main() { colour = vec4(nothing); }\n",
      "#version 440 core\nlayout(location = 0) out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n",
  };
  std::string scene;
  for (const std::string& text : texts) scene += "<raw_data>" + text + "</raw_data>\n";
  glsl_prepare(scene);
  std::vector<std::optional<std::string>> side_by_side(texts.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < texts.size(); ++i)
      threads.emplace_back([&, i] { side_by_side[i] = glsl_refusal(texts[i], GPU_SHADER_PIXEL); });
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(side_by_side[i], glsl_refusal(texts[i], GPU_SHADER_PIXEL)) << texts[i];
  EXPECT_TRUE(side_by_side[2]);
  EXPECT_EQ(std::count(side_by_side.begin(), side_by_side.end(), std::nullopt), 3);
}

/// Texts of which the check asks the driver, with the driver's answers, and one of which it asks nothing.
struct Asking {
  std::string_view what;
  std::string text;
};
const std::vector<Asking> kAsking = {
    {"a probe of an extension that the driver defines",
     "#version 330\n#ifdef GL_ARB_gpu_shader5\nout vec4 colour;\n#else\nout vec4 other;\n#endif\n"
     "void main() { colour = vec4(1.0); }\n"},
    {"one that it does not define",
     "#version 330\n#ifdef GL_ARB_shader_ballot\nundefined();\n#endif\n"
     "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n"},
    {"a probe of a profile's macro",
     "#version 150 compatibility\n#ifdef GL_core_profile\nout vec4 o;\n#endif\n"
     "void main() { o = vec4(1.0); }\n"},
    {"nothing asked", std::string(kRefused)},
};
/// What a driver of this test defines, and the questions that it was asked.
struct TestDriver {
  std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
  DriverMacros macros() const {
    return [asked = asked](std::string_view head, std::string_view name) {
      asked->push_back(std::string(head) + '\t' + std::string(name));
      return name == "GL_ARB_gpu_shader5";
    };
  }
};
constexpr std::string_view kDriver = "vendor\nrenderer\n4.5\n";

// A worker judges a text as the thread that uses it would, with the driver's answers kept for its identity, and the
// thread that uses it then judges nothing.
TEST(GlslVerdicts, AWorkersVerdictIsTheOneTheTextGetsWhereItIsUsed) {
  for (const Asking& case_ : kAsking) {
    TestDriver driver;
    const GlslVerdict where_used = GlslVerdicts({}).judge(case_.text, GPU_SHADER_PIXEL, nullptr, {}, driver.macros());
    EXPECT_EQ(driver.asked->empty(), case_.what == "nothing asked") << case_.what;
    CountingJudge counted;
    GlslVerdicts verdicts({}, GlslVerdicts::kMostBytes, counted.judge());
    for (const std::string& question : *driver.asked) {
      const std::size_t tab = question.find('\t');
      const std::string name = question.substr(tab + 1);
      verdicts.keep_driver_answer(kDriver, GPU_SHADER_PIXEL, question.substr(0, tab), name,
                                  name == "GL_ARB_gpu_shader5");
    }
    verdicts.judge_soon(case_.text, GPU_SHADER_PIXEL, nullptr, {}, std::string(kDriver)).wait();
    EXPECT_EQ(*counted.calls, 1) << case_.what;
    const GlslVerdict ahead = verdicts.judge(case_.text, GPU_SHADER_PIXEL, nullptr, {}, driver.macros());
    EXPECT_EQ(*counted.calls, 1) << case_.what;
    EXPECT_EQ(ahead.refusal, where_used.refusal) << case_.what;
    EXPECT_EQ(ahead.text, where_used.text) << case_.what;
  }
}

// Where no answer is kept for a question that the check asks, or for another driver, the worker's reading is not
// used: the thread that uses the text judges it, asking its driver.
TEST(GlslVerdicts, AQuestionThatNoAnswerKeptCoversIsLeftToTheThreadThatUsesTheText) {
  const Asking& asks = kAsking.front();
  for (const bool other_driver : {false, true}) {
    CountingJudge counted;
    GlslVerdicts verdicts({}, GlslVerdicts::kMostBytes, counted.judge());
    if (other_driver)
      verdicts.keep_driver_answer("another", GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_gpu_shader5", true);
    verdicts.judge_soon(asks.text, GPU_SHADER_PIXEL, nullptr, {}, std::string(kDriver)).wait();
    TestDriver driver;
    const GlslVerdict used = verdicts.judge(asks.text, GPU_SHADER_PIXEL, nullptr, {}, driver.macros());
    EXPECT_EQ(*counted.calls, 2);
    EXPECT_FALSE(driver.asked->empty());
    EXPECT_EQ(used.text, GlslVerdicts({}).judge(asks.text, GPU_SHADER_PIXEL, nullptr, {}, driver.macros()).text);
  }
}

// The thread that uses a text while a worker judges it waits for that verdict, rather than judging it a second time.
TEST(GlslVerdicts, ATextBeingJudgedIsWaitedFor) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  const GlslJudge slow = [calls](std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                 const GlslLimits& limits, const DriverMacros& driver_defines) {
    ++*calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return glsl_verdict(text, stage, device, limits, driver_defines);
  };
  GlslVerdicts verdicts({}, GlslVerdicts::kMostBytes, slow);
  const spirv::Limits device;
  std::vector<GlslTicket> tickets;
  for (const std::string_view text : {kPasses, kRefused})
    tickets.push_back(verdicts.judge_soon(std::string(text), GPU_SHADER_PIXEL, &device));
  EXPECT_EQ(verdicts.refusal(kPasses, GPU_SHADER_PIXEL, &device), std::nullopt);
  EXPECT_TRUE(verdicts.refusal(kRefused, GPU_SHADER_PIXEL, &device));
  EXPECT_TRUE(tickets[0].ready());
  tickets[1].wait();
  EXPECT_EQ(*calls, 2);
  // Judged under other limits, a text is another text.
  verdicts.refusal(kPasses, GPU_SHADER_PIXEL);
  EXPECT_EQ(*calls, 3);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Where no thread can be started (here, for want of address space for its stack, in a process of its own that has
// no stacks of ended threads to take), the text is judged where it is used, as it would be without judge_soon().
TEST(GlslVerdicts, WhereNoWorkerCanStartTheTextIsJudgedWhereItIsUsed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto judged_where_used = [] {
    CountingJudge counted;
    GlslVerdicts verdicts({}, GlslVerdicts::kMostBytes, counted.judge());
    const std::optional<std::string> refusal = GlslVerdicts({}).refusal(kRefused, GPU_SHADER_PIXEL);
    std::string status;
    std::ifstream file("/proc/self/status");
    for (std::string line; std::getline(file, line);)
      if (line.starts_with("VmSize:")) status = line;
    rlimit was{};
    getrlimit(RLIMIT_AS, &was);
    rlimit tight = was;
    tight.rlim_cur = std::stoull(status.substr(7)) * 1024 + (std::size_t{2} << 20);
    if (setrlimit(RLIMIT_AS, &tight) != 0) std::_Exit(2);
    const GlslTicket ticket = verdicts.judge_soon(std::string(kRefused), GPU_SHADER_PIXEL);
    setrlimit(RLIMIT_AS, &was);
    const bool judged_nowhere = ticket.ready() && *counted.calls == 0;
    const bool judged_here = verdicts.refusal(kRefused, GPU_SHADER_PIXEL) == refusal && *counted.calls == 1;
    std::_Exit(judged_nowhere && judged_here ? 0 : 1);
  };
  EXPECT_EXIT(judged_where_used(), testing::ExitedWithCode(0), "");
}
#endif

// The driver's answers are kept for later runs by the driver's identity, as verdicts are, and bounded.
TEST(GlslVerdicts, TheDriversAnswersAreKeptForItsIdentity) {
  const test::TempDir home;
  const fs::path folder = home.path("glsl");
  {
    GlslVerdicts first(folder);
    first.keep_driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_gpu_shader5", true);
    first.keep_driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_shader_ballot", false);
  }
  GlslVerdicts later(folder);
  EXPECT_EQ(later.driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_gpu_shader5"), true);
  EXPECT_EQ(later.driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_shader_ballot"), false);
  for (const auto& [identity, stage, head] :
       {std::tuple{std::string_view("another"), GPU_SHADER_PIXEL, "#version 330\n"},
        {kDriver, GPU_SHADER_VERTEX, "#version 330\n"},
        {kDriver, GPU_SHADER_PIXEL, "#version 450\n"}})
    EXPECT_EQ(later.driver_answer(identity, stage, head, "GL_ARB_gpu_shader5"), std::nullopt) << identity << head;
  for (std::size_t i = 0; i < GlslVerdicts::kMostDriverAnswers; ++i)
    later.keep_driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_EXT_" + std::to_string(i), true);
  EXPECT_EQ(later.driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", "GL_ARB_gpu_shader5"), std::nullopt);
  const std::string last = "GL_EXT_" + std::to_string(GlslVerdicts::kMostDriverAnswers - 1);
  EXPECT_EQ(GlslVerdicts(folder).driver_answer(kDriver, GPU_SHADER_PIXEL, "#version 330\n", last), true);
}

}  // namespace
}  // namespace tvc
