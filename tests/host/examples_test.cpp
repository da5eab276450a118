#include <filesystem>
#include <regex>
#include <set>

#include "tests/host/player_fixture.h"

namespace test {
namespace {

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(source_path("examples"))) {
    if (std::filesystem::exists(entry.path() / "main.xml")) names.push_back(entry.path().filename());
  }
  return names;
}

class Example : public PlayerTest, public testing::WithParamInterface<std::string> {};

TEST_P(Example, PlaysWithoutErrorsAndDrawsSomething) {
  bin_.write("conf.xml", "<vantorel_config/>");  // Its absence is an error line of every first start.
  const int status = run("examples/" + GetParam() + ".tvez",
                         {"/benchmark_max_frames=4", "/screenshot_at_demo_end", "/scripting_error_level_high"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(player_->errors(), "");
  EXPECT_THAT(log(), testing::Not(testing::HasSubstr("[error]")));
  EXPECT_TRUE(logs("Score: 4 points"));

  const Picture picture = screenshot();
  EXPECT_GT(std::set(picture.pixels.begin(), picture.pixels.end()).size(), 16u) << "the picture is blank";
}

TEST_P(Example, DrawsWithTheSamplesThatItAsksFor) {
  // The render states are reset before the INIT scripts, and that leaves an OpenGL window's samples unused.
  const std::string folder = source_path("examples/" + GetParam());
  const std::string scene = read_file(folder + "/main.xml");
  std::smatch msaa;
  if (!std::regex_search(scene, msaa, std::regex(R"re(msaa="([^"]*)")re")) || msaa[1] == "Off" ||
      scene.find("renderer_type=\"Vulkan") != std::string::npos) {
    return;
  }
  std::string scripts = scene;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".lua") scripts += read_file(entry.path());
  }
  EXPECT_TRUE(std::regex_search(scripts, std::regex(R"(enable_state\("GL_MULTISAMPLE"\)|tv_renderer\.msaa\(1\))")))
      << "main.xml asks for " << msaa[1] << ", and no script turns multisampling on";
}

INSTANTIATE_TEST_SUITE_P(All, Example, testing::ValuesIn(example_names()), [](const auto& info) { return info.param; });

// scripts/run packs a folder with the script that packs the examples, so that one with Vulkan shaders draws.
class PackedFolder : public PlayerTest {
 protected:
  /// A copy of the Vulkan example, with notes beside its shaders.
  PackedFolder() {
    std::filesystem::copy(source_path("examples/vulkan"), folder_, std::filesystem::copy_options::recursive);
    demos_.write("vulkan/spirv/README.txt", "The shaders of the ring.");
  }

  Process pack(const std::string& work) const {
    return Process({TARVON_CMAKE, "-DFOLDER=" + folder_, "-DOUT=" + container_, "-DPACK=" + build_path("tools/pack"),
                    "-DGLSLANG=" TARVON_GLSLANG, "-DWORK=" + work, "-P", source_path("cmake/PackDemo.cmake")});
  }

  const std::string folder_ = demos_.path("vulkan");
  const std::string container_ = demos_.path("vulkan.tvez");
};

TEST_F(PackedFolder, HasItsVulkanShadersCompiled) {
  Process packing = pack(demos_.path("work"));
  ASSERT_EQ(packing.wait(), 0) << packing.errors();

  bin_.write("conf.xml", "<vantorel_config/>");
  EXPECT_EQ(run(container_, {"/benchmark_max_frames=4", "/screenshot_at_demo_end"}), 0);
  EXPECT_THAT(log(),
              testing::Not(testing::AnyOf(testing::HasSubstr("[error]"), testing::HasSubstr("[warn ] GPU program"))));
  const Picture picture = screenshot();
  EXPECT_GT(std::set(picture.pixels.begin(), picture.pixels.end()).size(), 16u) << "the picture is blank";
}

TEST_F(PackedFolder, IsNotPreparedWhereThatWouldEmptyIt) {
  for (const std::string& work : {folder_, folder_ + "/spirv", demos_.path()}) {
    Process packing = pack(work);
    EXPECT_NE(packing.wait(), 0) << work;
    EXPECT_THAT(packing.errors(), testing::HasSubstr("which is emptied first")) << work;
    ASSERT_TRUE(std::filesystem::exists(folder_ + "/main.xml")) << work;
  }
}

TEST(RunScript, PrintsItsUseForHelpAndBuildsNothing) {
  for (const char* help : {"--help", "-h"}) {
    Process run({source_path("scripts/run"), help});
    EXPECT_EQ(run.wait(), 0) << help << ": " << run.errors();
    EXPECT_THAT(run.output(), testing::StartsWith("usage: scripts/run [SWITCH...]            plays the first example\n"
                                                  "       scripts/run FOLDER [SWITCH...]"))
        << help;
    EXPECT_EQ(run.errors(), "") << help;
  }
}

}  // namespace
}  // namespace test
