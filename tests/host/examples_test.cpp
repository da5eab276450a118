#include <filesystem>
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

INSTANTIATE_TEST_SUITE_P(All, Example, testing::ValuesIn(example_names()), [](const auto& info) { return info.param; });

// scripts/run packs a folder with the script that packs the examples, so that one with Vulkan shaders draws.
class PackedFolder : public PlayerTest {};

TEST_F(PackedFolder, HasItsVulkanShadersCompiled) {
  const std::string container = demos_.path("vulkan.tvez");
  Process pack({TARVON_CMAKE, "-DFOLDER=" + source_path("examples/vulkan"), "-DOUT=" + container,
                "-DPACK=" + build_path("tools/pack"), "-DGLSLANG=" TARVON_GLSLANG, "-DWORK=" + demos_.path("vulkan"),
                "-P", source_path("cmake/PackDemo.cmake")});
  ASSERT_EQ(pack.wait(), 0) << pack.output();

  bin_.write("conf.xml", "<vantorel_config/>");
  EXPECT_EQ(run(container, {"/benchmark_max_frames=4", "/screenshot_at_demo_end"}), 0);
  EXPECT_THAT(log(),
              testing::Not(testing::AnyOf(testing::HasSubstr("[error]"), testing::HasSubstr("[warn ] GPU program"))));
  const Picture picture = screenshot();
  EXPECT_GT(std::set(picture.pixels.begin(), picture.pixels.end()).size(), 16u) << "the picture is blank";
}

}  // namespace
}  // namespace test
