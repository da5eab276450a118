
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <tuple>

#include "tests/host/player_fixture.h"

namespace test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Green below and blue above in the fifth frame; before it, black.
const std::string kTwoHalves = script("FRAME", R"(
  frame = (frame or 0) + 1
  local lit = frame == 5 and 1 or 0
  tv_renderer.set_scissor_state(1)
  tv_renderer.set_viewport_scissor(0, 0, 200, 100)
  tv_renderer.clear_color_depth_buffers(0, 0, lit, 1, 1)
  tv_renderer.set_viewport_scissor(0, 0, 200, 50)
  tv_renderer.clear_color_depth_buffers(0, lit, 0, 1, 1))");

/// The parameter is the window's `separate_render_thread`.
class Benchmark : public PlayerTest, public testing::WithParamInterface<int> {
 protected:
  std::string demo(const std::string& scripts, const std::string& attributes = {}) {
    return pack(window("Bench", attributes + " separate_render_thread='" + std::to_string(GetParam()) + "'") + scripts);
  }
  std::string scores() const { return read_file(bin_.path("_tarvon_scores.csv")); }
};

TEST_P(Benchmark, ByFramesEndsThereWithAnUprightPictureOfTheLastFrame) {
  const std::string scripts = kTwoHalves + script("INIT", "print(table.concat({tv_app.get_benchmark_params()}, '/'))") +
                              script("TERMINATE", "print('rendered ' .. frame .. '.')");
  EXPECT_EQ(run(demo(scripts), {"/benchmark_max_frames=5", "/screenshot_at_demo_end", "/benchmark_log_score", "/tl=4"}),
            0);
  EXPECT_TRUE(logs("200/100/Off"));
  std::smatch line;
  const std::string text = log();
  ASSERT_TRUE(std::regex_search(text, line,
                                std::regex(R"(\[Benchmark_Score\] - test: Bench - Score: 5 points, [1-9][0-9]*FPS )"
                                           R"(\(200x100 windowed, duration:([0-9]+) ms\)\.)")));
  EXPECT_TRUE(logs("rendered 5."));
  EXPECT_TRUE(logs("RenderThread - Window Bench - window->quit = true"));
  const std::string csv = scores();
  std::smatch row;
  ASSERT_TRUE(std::regex_search(csv, row, std::regex(",\"NO\",\"[^\"]*\",([0-9.]+),5,")))
      << "a limit of frames has its row too";
  EXPECT_EQ(static_cast<long long>(std::stod(row.str(1))), std::stoll(line.str(1)))
      << csv << "the row's duration and the line's whole milliseconds";

  const Picture picture = screenshot();
  ASSERT_EQ(std::pair(picture.width, picture.height), std::pair(200, 100));
  EXPECT_EQ(picture.at(10, 10), (Picture::Color{0, 0, 255}));
  EXPECT_EQ(picture.at(10, 90), (Picture::Color{0, 255, 0}));
}

TEST_P(Benchmark, ARowGivesTheRunsOwnDurationThatAgreesWithItsAverage) {
  struct Case {
    std::vector<std::string> switches;
    int shortest_ms, longest_ms;
  };
  for (const Case& limits : {
           Case{{"/benchmark_duration_ms=400", "/msaa=4"}, 400, 2000},
           // A frame limit that comes long before the duration.
           Case{{"/benchmark_max_frames=20", "/benchmark_duration_ms=60000"}, 0, 30000},
           // A last frame that goes far beyond the duration. The socket's library waits in whole milliseconds, cut
           // from what is left of its 1.5 s, so the wait may end a millisecond early.
           Case{{"/benchmark_duration_ms=300"}, 1498, 30000},
       }) {
    SCOPED_TRACE(limits.switches.front());
    std::filesystem::remove(bin_.path("_tarvon_scores.csv"));
    std::vector<std::string> switches = limits.switches;
    switches.push_back("/benchmark_log_score");
    const bool slow_end = limits.shortest_ms > 1000;
    // A wait in C that the limit's interruption does not end: a datagram socket's receive.
    const char* const last_frame =
        "local udp = require('socket.core').udp() udp:setsockname('127.0.0.1', 0) udp:settimeout(1.5) "
        "udp:receive() udp:close()";
    EXPECT_EQ(run(demo(slow_end ? script("FRAME", last_frame) : ""), switches), 0);
    const std::string csv = scores();
    ASSERT_THAT(csv, ContainsRegex(R"(MaxFPS.*"Bench","Linux .*,200,100,"NO","[^"]*",)"));
    double duration_ms = 0;
    int points = 0;
    float average = 0, min = 0, max = 0;
    const char* const row = &csv[csv.find("\",", csv.find("\"NO\"") + 5) + 2];
    ASSERT_EQ(std::sscanf(row, "%lf,%d,%f,%f,%f\n", &duration_ms, &points, &average, &min, &max), 5) << csv;
    EXPECT_TRUE(logs("Score: " + std::to_string(points) + " points"));
    EXPECT_TRUE(logs("duration:" + std::to_string(static_cast<long long>(duration_ms)) + " ms)."));
    EXPECT_GE(duration_ms, limits.shortest_ms) << csv;
    EXPECT_LT(duration_ms, limits.longest_ms) << csv;
    ASSERT_GT(average, 0);
    // The three decimals of the average, and the duration's whole milliseconds, which take less than 1 % off it, or
    // their three decimals.
    EXPECT_NEAR(average, points * 1000.0 / duration_ms, 0.0011 + average * std::min(1.0 / duration_ms, 0.0101)) << csv;
    EXPECT_TRUE(min > 0 && max >= min) << csv;
  }
}

TEST_P(Benchmark, TheRowsExtremesAreItsSlowestAndFastestPeriodsTheLastIncluded) {
  struct Case {
    const char* name;
    std::string frame;
    int duration_ms;
    float slowest_below;  ///< frames per second
  };
  for (const Case& run :
       {// A slow first second and a fast last one: the average is above the first and below the last.
        Case{"slow, then fast", "if tv_utils.get_elapsed_time() < 1 then tv_utils.thread_sleep(10) end", 2000, 101},
        // The first period, closed by the stall, holds two frames; the last one, under half a second, is fast.
        Case{"a stall, then a short end", "frame = (frame or 0) + 1 if frame == 2 then tv_utils.thread_sleep(1300) end",
             1700, 2}}) {
    SCOPED_TRACE(run.name);
    std::filesystem::remove(bin_.path("_tarvon_scores.csv"));
    const std::string duration = std::to_string(run.duration_ms);
    EXPECT_EQ(
        this->run(demo(script("FRAME", run.frame)), {"/benchmark_duration_ms=" + duration, "/benchmark_log_score"}), 0);
    const std::string csv = scores();
    const std::string settings = "\"NO\",\"\",";
    double duration_ms = 0;
    int points = 0;
    float average = 0, min = 0, max = 0;
    ASSERT_EQ(std::sscanf(&csv[csv.find(settings) + settings.size()], "%lf,%d,%f,%f,%f\n", &duration_ms, &points,
                          &average, &min, &max),
              5)
        << csv;
    EXPECT_GE(duration_ms, run.duration_ms) << csv;
    EXPECT_GT(min, 0) << csv;
    EXPECT_LT(min, run.slowest_below) << csv;
    EXPECT_LT(min, average) << csv;
    EXPECT_LT(average, max) << csv;
  }
}

TEST_P(Benchmark, AScriptCanEndItDuringInitWithItsOwnScore) {
  const std::string init = script("INIT", "tv_app.set_benchmark_score(777, 30, 20, 40) tv_app.stop_demo()");
  EXPECT_EQ(run(demo(init), {"/benchmark_duration_ms=600000", "/benchmark_log_score"}), 0);
  const std::string csv = scores();
  EXPECT_TRUE(std::regex_search(csv, std::regex(R"(,"NO","",[0-9]{1,4}(\.[0-9]{3})?,777,30\.000,20\.000,40\.000\n)")))
      << csv << "the run's own duration, and the script's figures";
}

TEST_P(Benchmark, AScoreWithAFractionIsRefusedWithALineAndAWholeOneInAnyFormIsTaken) {
  for (const auto& [arguments, refused, row] : {
           std::tuple{"1234.5, 30, 20, 40", "the score, 1234.5,", ""},
           std::tuple{"1000, 2000 / 19.5, 20, 40", "the average FPS, 102.5", ""},
           std::tuple{"1000, 30, 20, 2^40", "the highest FPS, 1099511627776.0, is no whole number of 32 bits", ""},
           std::tuple{"1234.0, '30', 20, 2^5", "", "1234,30.000,20.000,32.000"},
       }) {
    SCOPED_TRACE(arguments);
    std::filesystem::remove(bin_.path("_tarvon_scores.csv"));
    const std::string init =
        script("INIT", std::string("\ntv_app.set_benchmark_score(") + arguments + ")\ntv_app.stop_demo()", "name='s'");
    EXPECT_EQ(run(demo(init), {"/benchmark_duration_ms=600000", "/benchmark_log_score"}), 0);
    if (*refused) {
      const std::string line = std::string(":2: tv_app.set_benchmark_score refused: ") + refused;
      EXPECT_THAT(player_->errors(), HasSubstr(line));
      EXPECT_THAT(log(), HasSubstr(line));
      EXPECT_THAT(log(), Not(HasSubstr("Benchmark_Score")));
      EXPECT_EQ(scores(), "");
    } else {
      EXPECT_THAT(player_->errors(), Not(HasSubstr("refused")));
      EXPECT_THAT(scores(), HasSubstr(row));
    }
  }
}

TEST_P(Benchmark, TheErrorScreenIsRedAndGetsNoScore) {
  for (const char* renderer : {"renderer_type='OpenGL'", "renderer_type='Vulkan2'"}) {
    SCOPED_TRACE(renderer);
    const std::string path = demo(script("INIT", "error('boom')", "name='setup'"), renderer);
    EXPECT_EQ(run(path, {"/benchmark_duration_ms=50", "/benchmark_log_score", "/screenshot_at_demo_end"}), 1);
    EXPECT_THAT(log(), ContainsRegex("script setup: .*boom"));
    EXPECT_THAT(log(), Not(HasSubstr("Benchmark_Score")));
    EXPECT_EQ(scores(), "");
    const Picture::Color color = screenshot().at(100, 50);
    EXPECT_TRUE(color[0] > 200 && color[1] < 150 && color[1] == color[2]) << testing::PrintToString(color);
  }
}

TEST_P(Benchmark, AScriptErrorAfterTheFirstFrameDoesNotEndTheDemo) {
  const std::string frame = script("FRAME", "n = (n or 0) + 1 assert(n ~= 2)");
  EXPECT_EQ(run(demo(frame), {"/benchmark_max_frames=4"}), 0);
  EXPECT_TRUE(logs("Score: 4 points"));
}

TEST_P(Benchmark, TheMainThreadSleepsWhileItHasNothingToDo) {
  const std::string idle = script("FRAME", "require('socket.core').sleep(0.02)");
  const std::string path = GetParam() ? demo(idle) : demo("", "render_timer_interval='50'");
  Process& player = start(path, {"/benchmark_duration_ms=600000", "/log_framerate"});
  const auto main_thread_ms = [&] {
    const std::string id = std::to_string(player.id());
    return std::stoll(read_file("/proc/" + id + "/task/" + id + "/schedstat")) / 1000000;
  };
  ASSERT_TRUE(logs("cur FPS"));
  const long long before = main_thread_ms();
  ASSERT_TRUE(logs("cur FPS"));
  EXPECT_LT(main_thread_ms() - before, 150) << "milliseconds of the processor in a second";
}

INSTANTIATE_TEST_SUITE_P(Threads, Benchmark, testing::Values(0, 1));

TEST_F(PlayerTest, WritesItsNumbersWithAPointWhereTheUserWritesAComma) {
  const TempDir locales;
  ASSERT_EQ(Process({"localedef", "-i", "de_DE", "-f", "UTF-8", locales.path("de_DE.UTF-8")}).wait(), 0);
  environment_ = {"LOCPATH=" + locales.path(), "LC_ALL=de_DE.UTF-8"};
  Process comma({"printf", "%.1f", "0.5"}, environment_);
  ASSERT_EQ(comma.wait(), 0);
  ASSERT_EQ(comma.output(), "0,5") << "the user's own programs write a comma";

  const std::string init = script("INIT", "print('half is ' .. 0.5 .. ', ' .. tonumber('2.5') * 2 .. ' times 2')");
  EXPECT_EQ(run(pack(window("Bench") + init), {"/benchmark_duration_ms=200", "/benchmark_log_score"}), 0);
  EXPECT_TRUE(logs("half is 0.5, 5.0 times 2"));
  EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")),
              ContainsRegex(R"("NO","",[0-9]+(\.[0-9]{3})?,[0-9]+,[0-9]+\.[0-9]{3},[0-9]+\.[0-9]{3},[0-9]+\.[0-9]{3})"
                            "\n$"));
}

TEST_F(PlayerTest, AScoreRowThatCannotBeWrittenFailsTheRun) {
  const std::string demo = pack(window("Bench"));
  const std::string file = bin_.path("_tarvon_scores.csv");
  with_unwritable_file(file, [&](const char* obstacle, const char* reason) {
    SCOPED_TRACE(obstacle);
    EXPECT_EQ(run(demo, {"/benchmark_duration_ms=100", "/benchmark_log_score"}), 1);
    EXPECT_THAT(player_->errors(), HasSubstr("tarvon: Unable to write the score to " + file + ": " + reason + "\n"));
    EXPECT_EQ(run(demo, {"/benchmark_duration_ms=100"}), 0) << "no row was asked for";
  });
}

TEST_F(PlayerTest, EachWindowKeepsItsPictureWhereTheNameIsTaken) {
  // Pictures of another run stand under every name that this one could take.
  const std::string theirs = "another run's";
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  for (std::time_t second = now - 1; second < now + 60; ++second) {
    char name[32];
    std::strftime(name, sizeof name, "img_%Y%m%d.%H%M%S.bmp", std::localtime(&second));
    bin_.write(name, theirs);
  }
  // The first window ends the run, so it is the slower one.
  const auto painted = [](int layer, const std::string& source) {
    return script("FRAME", "tv_renderer.clear_color_depth_buffers(" + source, "layer='" + std::to_string(layer) + "'");
  };
  const std::string demo =
      pack(window("A", "layer='1' separate_render_thread='1'") + window("B", "layer='2'") +
           painted(1, "1, 0, 0, 1, 1) require('socket.core').sleep(0.2)") + painted(2, "0, 1, 0, 1, 1)"));
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=3", "/screenshot_at_demo_end"}), 0);

  int kept = 0;
  std::multiset<Picture::Color> colors;
  for (const auto& entry : std::filesystem::directory_iterator(bin_.path())) {
    if (!entry.path().filename().string().starts_with("img_")) continue;
    if (read_file(entry.path()) == theirs) {
      ++kept;
    } else {
      colors.insert(Picture(entry.path()).at(10, 10));
    }
  }
  EXPECT_EQ(kept, 61);
  EXPECT_EQ(colors, (std::multiset<Picture::Color>{{255, 0, 0}, {0, 255, 0}}));
}

TEST_F(PlayerTest, ScreenshotsGoIntoAFolderThatIsNamedWithoutItsClosingSlash) {
  const std::string demo =
      pack(window("Shot") + script("FRAME", "tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)"));
  const TempDir out;
  const std::string folder = out.path("shots");
  std::filesystem::create_directory(folder);
  const auto pictures_in = [](const std::string& place) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(place)) names.push_back(entry.path().filename());
    return names;
  };
  for (const std::string& named : {folder, folder + "/"}) {
    SCOPED_TRACE(named);
    EXPECT_EQ(run(demo, {"/benchmark_max_frames=2", "/screenshot_at_demo_end",
                         "/benchmark_screenshots_folder=\"" + named + "\""}),
              0);
    ASSERT_THAT(pictures_in(folder), ElementsAre(testing::StartsWith("img_")));
    EXPECT_THAT(pictures_in(out.path()), ElementsAre("shots"));
    Picture picture(folder + "/" + pictures_in(folder).front());
    EXPECT_EQ(picture.at(5, 5), (Picture::Color{0, 0, 255}));
    std::filesystem::remove(folder + "/" + pictures_in(folder).front());
  }
  // A name that is no folder is still the beginning of the pictures' names.
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=2", "/screenshot_at_demo_end",
                       "/benchmark_screenshots_folder=\"" + out.path("shot_") + "\""}),
            0);
  EXPECT_THAT(pictures_in(out.path()), testing::UnorderedElementsAre("shots", testing::StartsWith("shot_img_")));
}

TEST_F(PlayerTest, TheLastPictureOfAMultisampledWindowHoldsWhatTheWindowShows) {
  // A slanted edge of white on black covers 0 to 4 of each pixel's four samples: the window shows five levels of grey,
  // and so must its picture, not the two of a single sample.
  const std::string demo = pack(window("Edge", "width='64' height='64' gl_version_major='4' gl_version_minor='5'") +
                                script("INIT", R"(edge = tv_gpu_program.create([[#version 450
        const vec2 corners[3] = vec2[](vec2(-1, -1), vec2(1, -0.3), vec2(-1, 1));
        void main() { gl_Position = vec4(corners[gl_VertexID], 0, 1); }]],
        "#version 450\nout vec4 color; void main() { color = vec4(1); }"))") +
                                script("FRAME", R"(tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)
        tv_renderer.set_depth_test_state(0)
        tv_renderer.msaa(1)
        tv_gpu_program.bind(edge)
        tv_renderer.draw_triangles(3, 0))"));
  EXPECT_EQ(run(demo, {"/msaa=4", "/benchmark_max_frames=3", "/screenshot_at_demo_end"}), 0);
  std::set<int> quarters;
  for (const Picture::Color& color : screenshot().pixels) quarters.insert((color[0] * 4 + 127) / 255);
  EXPECT_THAT(quarters, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(PlayerTest, TheScoreBoxWaitsForAKey) {
  desktop_.emplace();
  Process& player = start(pack(window("Bench")), {"/benchmark_duration_ms=50", "/benchmark_display_score_box"});
  desktop_->focus(desktop_->wait_for_window("^Tarvon Player$"));
  EXPECT_TRUE(logs("Module: Bench"));
  desktop_->xdotool("key space");
  EXPECT_EQ(player.wait(), 0);
}

}  // namespace
}  // namespace test
