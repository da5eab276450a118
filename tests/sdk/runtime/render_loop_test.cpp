#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <regex>

#include "engine/host_api/app.h"
#include "sdk/demos/demo.h"
#include "sdk/runtime/demo_life.h"
#include "sdk/runtime/score_files.h"
#include "sdk/runtime/shared_block.h"
#include "sdk/runtime/window3d.h"
#include "tests/sdk/runtime/sdk_fixture.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>

namespace {

using testing::HasSubstr;

/// Gives the top-level window of that size another, as a window manager would: `resize` changes it for real, and the
/// server then tells the window; otherwise it is only told. Tests on the same display come and go over the window, and
/// each exposure makes it read its real size again, so a size it was only told is undone by the next one.
bool configure_x_window(std::pair<int, int> size, std::pair<int, int> new_size, bool resize) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    found = XGetWindowAttributes(display, children[i], &attributes) && attributes.width == size.first &&
            attributes.height == size.second;
    if (!found) continue;
    if (resize) {
      XResizeWindow(display, children[i], new_size.first, new_size.second);
      continue;
    }
    XEvent event{};
    event.xconfigure = {.type = ConfigureNotify,
                        .send_event = True,
                        .display = display,
                        .event = children[i],
                        .window = children[i],
                        .width = new_size.first,
                        .height = new_size.second};
    XSendEvent(display, children[i], False, StructureNotifyMask, &event);
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return found;
}

/// Draws nothing, and leaves each frame to the test.
struct EmptyDemo : QZ_Demo {
  std::function<void(EmptyDemo&)> on_frame = [](EmptyDemo&) {};
  int drawn = 0;

  EmptyDemo() {
    name = "empty";
    hud.osi_enabled = false;
  }
  bool demo_init() override { return true; }
  bool demo_render_frame(double) override {
    ++drawn;
    on_frame(*this);
    return true;
  }
};

class RenderLoop : public SdkTest {
 protected:
  RenderLoop() {
    add_demo("empty");
    qz::init(nullptr);
  }

  /// The next run ends at these limits, or after a benchmark of `benchmark_ms` without warm-up and score box.
  static void limit_run(double max_time, std::uint64_t max_frames, std::int64_t benchmark_ms) {
    QZ.max_time = max_time;
    QZ.max_frames = max_frames;
    QZ.benchmark.enabled = benchmark_ms > 0;
    QZ.benchmark.warmup_s = 0;
    QZ.benchmark.display_score = false;
    QZ.duration_ms = benchmark_ms;
  }

  /// Gives what the run printed.
  static std::string run(EmptyDemo& demo, const char* msaa = "Off") {
    QZ_Window3D* window = qz_window3d_create({.width = 64, .height = 48, .gl_version_major = 2, .msaa = msaa});
    if (!window) return "no window";
    const std::string output = printed([&] { EXPECT_EQ(qz_demo_run_in_window(demo, *window), 1); });
    qz_window3d_kill(window);
    return output;
  }
};

TEST_F(RenderLoop, TheCombinedRunScoresTheInformationDemoAndThenTheTriangle) {
  qz::app_set_param_1i("benchmark_duration_ms", 1);
  qz::app_set_param_bool("benchmark_combined_gl_p1080", true);
  qz::app_set_param_bool("benchmark_display_score", false);
  QZ.benchmark.warmup_s = 0;
  QZ.demo_width = QZ.demo_height = 64;
  printed([] { EXPECT_EQ(qz::run_demo(nullptr, nullptr), 1); });
  EXPECT_THAT(test::read_file(dir.path("_scores.csv")), testing::ContainsRegex(",gl_base,.*,triangle-gl,"));
}

TEST_F(RenderLoop, EachRunOfAProcessEndsAtItsOwnLimit) {
  for (const int limit : {7, 3}) {
    qz::app_set_param_1i("max_frames", limit);
    EmptyDemo demo;
    EXPECT_THAT(run(demo), HasSubstr("- frames               : " + std::to_string(limit) + "\n"));
    EXPECT_EQ(demo.drawn, limit);
    EXPECT_EQ(QZ.benchmark.frames, limit);
  }
}

TEST_F(RenderLoop, FramesBeforeTheDemoIsReadyAndThoseOfTheWarmUpDoNotScore) {
  QZ.benchmark.enabled = true;
  QZ.benchmark.warmup_s = 0.3;
  QZ.duration_ms = 200;
  QZ.frame_sleep_ms = 1;
  EmptyDemo demo;
  demo.benchmark_id = 1;
  std::uint64_t timed = 0, ready = 0, after = 0;
  demo.on_frame = [&](EmptyDemo& self) {
    self.init_done = self.drawn >= 2;
    if (!QZ.benchmark.done) timed += QZ.timed_period_started, ready += QZ.demo_ready;
    if (QZ.benchmark.done && ++after == 3) self.quit = true;
  };
  const std::string output = run(demo);

  EXPECT_EQ(after, 3u) << "the loop goes on behind the score box";
  EXPECT_EQ(QZ.benchmark.total_frames, ready);
  EXPECT_EQ(ready, demo.drawn - after - 2);
  EXPECT_LE(QZ.benchmark.score, timed);
  EXPECT_LT(QZ.benchmark.score, ready);
  EXPECT_GE(QZ.run_time_s, 0.5);
  EXPECT_THAT(output, HasSubstr("- SCORE                : " + std::to_string(QZ.benchmark.score) +
                                "\n- duration             : 200 ms ("));
  EXPECT_EQ(output.find("Quick Stats"), output.rfind("Quick Stats"));
  const auto* block = static_cast<QZ_SharedBlock*>(tvc::utils::shmem_map(QZ.shmem_name, sizeof(QZ_SharedBlock)));
  EXPECT_EQ(block->slots[0].score, QZ.benchmark.score);
}

TEST_F(RenderLoop, TheRatesOfARunAgreeWithItsAverage) {
  struct Case {
    const char* name;
    std::uint64_t max_time, max_frames;
    double slow_from, slow_until;  ///< seconds of the run in which frames are slow
    double warmup_s = 0;           ///< a benchmark of 300 ms after it, when not 0
  };
  // A slow first second: an average with the faster last second left out of the extremes is above them. A benchmark
  // whose warm-up slows after its last whole second: one whose extremes take the warm-up's average of that second is
  // below them.
  for (const Case& limit :
       {Case{"two seconds", 2, 0, 0, 1}, Case{"a few frames", 0, 3, 0, 1}, Case{"a benchmark", 0, 0, 1, 1.5, 1.5}}) {
    QZ.max_time = limit.max_time;
    QZ.max_frames = limit.max_frames;
    QZ.benchmark.enabled = limit.warmup_s > 0;
    QZ.benchmark.warmup_s = limit.warmup_s;
    QZ.benchmark.display_score = false;
    QZ.duration_ms = 300;
    EmptyDemo demo;
    demo.on_frame = [&](EmptyDemo&) {
      if (QZ.run_time_s >= limit.slow_from && QZ.run_time_s < limit.slow_until) tvc::utils::thread_sleep(10);
    };
    run(demo);
    const QZ_BenchmarkData& result = QZ.benchmark;
    EXPECT_GT(result.min_fps, 0) << limit.name;
    if (limit.max_frames) {
      EXPECT_EQ(result.min_fps, result.avg_fps_int) << limit.name << ": one rate for all three";
      EXPECT_EQ(result.avg_fps_int, result.max_fps) << limit.name;
    } else {
      EXPECT_LT(result.min_fps, result.avg_fps_int) << limit.name;
      EXPECT_LT(result.avg_fps_int, result.max_fps) << limit.name;
    }
  }
}

TEST_F(RenderLoop, TheExtremesAreTheSlowestAndFastestPeriodsTheLastOneAndTheLastFrameIncluded) {
  struct Case {
    const char* name;
    std::uint64_t max_frames;
    std::int64_t benchmark_ms;  ///< a benchmark without warm-up, when not 0
    int stalled_frame;
    std::uint64_t stall_ms;
  };
  // A stall in the second frame ends the first period, which holds the two frames; the frames after it, under half a
  // second, are the last period, and the fastest.
  for (const Case& limit :
       {Case{"frames", 40, 0, 2, 1100}, Case{"a benchmark", 0, 1300, 2, 1100}, Case{"one frame", 1, 0, 1, 100}}) {
    limit_run(0, limit.max_frames, limit.benchmark_ms);
    EmptyDemo demo;
    demo.on_frame = [&](EmptyDemo& self) {
      if (self.drawn == limit.stalled_frame) tvc::utils::thread_sleep(limit.stall_ms);
    };
    run(demo);
    const QZ_BenchmarkData& result = QZ.benchmark;
    const std::string figures = testing::PrintToString(std::tuple(result.min_fps, result.avg_fps_int, result.max_fps));
    if (limit.max_frames == 1) {
      EXPECT_GE(result.preset_duration_ms, 100) << limit.name;
      EXPECT_GE(result.elapsed_s, 0.1) << limit.name;
      EXPECT_EQ(result.min_fps, result.max_fps) << limit.name << ": " << figures;
      EXPECT_EQ(result.avg_fps_int, result.max_fps) << limit.name << ": " << figures;
      EXPECT_TRUE(result.max_fps > 0 && result.max_fps < 10) << limit.name << ": " << figures;
    } else {
      EXPECT_LT(result.min_fps, 2) << limit.name << ": " << figures;
      EXPECT_LT(result.min_fps, result.avg_fps_int) << limit.name << ": " << figures;
      EXPECT_LT(2 * result.avg_fps_int, result.max_fps) << limit.name << ": " << figures;
    }
  }
}

TEST_F(RenderLoop, TheRowsFrameRatesAreThoseOfTheSummary) {
  struct Case {
    const char* name;
    double max_time;
    std::uint64_t max_frames;
    std::int64_t benchmark_ms;  ///< a benchmark without warm-up, when not 0
    int frame_sleep_ms;
    const char* file;
    const char* figure;  ///< what each of the three looks like
  };
  for (const Case& limit : {
           Case{"half a second", 0.5, 0, 0, 0, "_scores_maxtime.csv", "[1-9][0-9]*"},
           Case{"a benchmark", 0, 0, 300, 0, "_scores.csv", "[1-9][0-9]*\\.[0-9]{6}"},
           Case{"slower than a frame a second", 0, 2, 0, 1200, "_scores_maxframes.csv", "0\\.[0-9]{1,2}"},
       }) {
    SCOPED_TRACE(limit.name);
    limit_run(limit.max_time, limit.max_frames, limit.benchmark_ms);
    EmptyDemo demo;
    demo.on_frame = [&](EmptyDemo&) { tvc::utils::thread_sleep(limit.frame_sleep_ms); };
    const std::string output = run(demo);
    qz_benchmark_process_score();

    const std::string figure = std::string("(") + limit.figure + ")";
    std::smatch printed;
    ASSERT_TRUE(std::regex_search(
        output, printed, std::regex("FPS \\(min/avg/max\\) +: " + figure + " / " + figure + " / " + figure + "\n")))
        << output;
    const std::string row_end = "," + printed.str(2) + "," + printed.str(1) + "," + printed.str(3) + "\n";
    const std::string rows = test::read_file(dir.path(limit.file));
    EXPECT_TRUE(rows.ends_with(row_end)) << rows << "\n" << output;
    if (limit.max_time) {
      EXPECT_THAT(rows, HasSubstr(",Off,0.5,"));
    }
  }
}

TEST_F(RenderLoop, AStopRequestEndsTheRunWithoutResults) {
  qz::app_set_param_1i("max_frames", 100);
  EmptyDemo demo;
  demo.on_frame = [](EmptyDemo&) {
    tve_app_set_data_str("app_stop_demo_reason", "too %s hot");
    tve_app_set_stop_demo_state(true);
  };
  EXPECT_THAT(run(demo), HasSubstr("=\n*** WARNING *** demo stopped: too %s hot\n="));
  qz_benchmark_process_score();
  EXPECT_FALSE(std::filesystem::exists(dir.path("_scores_maxframes.csv")));
}

TEST_F(RenderLoop, TheWindowHasTheSamplesThatTheRunReports) {
  QZ.max_frames = 1;
  for (const auto& [text, expected] : {std::pair("4X MSAA", 4), std::pair("Off", 0)}) {
    EmptyDemo demo;
    int samples = -1;
    demo.on_frame = [&](EmptyDemo&) { glGetIntegerv(GL_SAMPLES, &samples); };
    EXPECT_THAT(run(demo, text), HasSubstr(std::string("- antialiasing         : ") + text));
    EXPECT_EQ(samples, expected);
  }
}

TEST_F(RenderLoop, OnlyAWindowThatIsNotFullScreenFollowsTheWindowManagersSize) {
  for (const bool fullscreen : {false, true}) {
    QZ_Window3D* window = qz_window3d_create({.width = 73, .height = 41, .fullscreen = fullscreen});
    ASSERT_TRUE(window);
    EmptyDemo demo;
    // The window manager's part: the odd size tells this window from those of other tests on the display. A
    // full-screen window is only told of the new size, since an exposure of a resized one follows its real size.
    std::chrono::steady_clock::time_point sent;
    // A size that is followed ends the wait at once; one that must not be is waited for a second.
    const auto patience = std::chrono::seconds(fullscreen ? 1 : 10);
    demo.on_frame = [&](EmptyDemo& self) {
      if (self.drawn == 2) {
        EXPECT_TRUE(configure_x_window({73, 41}, {50, 30}, !fullscreen));
        sent = std::chrono::steady_clock::now();
      }
      // The main thread looks for events every 10 ms.
      if (self.drawn > 2 && (self.width != 73 || std::chrono::steady_clock::now() - sent > patience)) {
        self.quit = true;
      }
    };
    printed([&] { EXPECT_EQ(qz_demo_run_in_window(demo, *window), 1); });
    qz_window3d_kill(window);
    EXPECT_EQ(std::pair(demo.width, demo.height), fullscreen ? std::pair(73, 41) : std::pair(50, 30)) << fullscreen;
  }
}

TEST_F(RenderLoop, ScoreRowsQuoteOnlyTheFieldsThatNeedIt) {
  QZ_BenchmarkData& result = QZ.benchmark;
  result.done = result.enabled = true;
  result.vendor = "plain text";
  result.renderer = "a \"fast\", soft one";
  result.preset_duration_ms = 60000;
  result.frames = 1234;
  qz_benchmark_process_score();
  qz_benchmark_process_score();  // a run has its rows once
  result.recorded = false;       // as the next run starts
  qz_benchmark_process_score();

  const std::string row = "[^\n]*,plain text,\"a \"\"fast\"\", soft one\",,0,0,NO,Off,60000,-1,1234,0,0,0\n";
  EXPECT_THAT(
      test::read_file(dir.path("_scores.csv")),
      testing::MatchesRegex("date,demo,platform,vendor,renderer,api_version,width,height,fullscreen,antialiasing,"
                            "duration,max_gpu_temp,score,avg_fps,min_fps,max_fps\n" +
                            row + row));
}

}  // namespace
