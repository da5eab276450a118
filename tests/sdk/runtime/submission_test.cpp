// Scores on their way to a server on this machine.

#include "sdk/runtime/submission/submission.h"

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <map>

#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/keys.h"
#include "sdk/demos/triangle_gl.h"
#include "sdk/runtime/demo_life.h"
#include "sdk/runtime/submission/form.h"
#include "sdk/runtime/submission/record.h"
#include "sdk/runtime/submission/transport.h"
#include "sdk/runtime/window3d.h"
#include "tests/sdk/runtime/sdk_fixture.h"
#include "tests/support/local_server.h"
#include "tests/support/program.h"

namespace {

using namespace tvc::utils;
using test::http_reply;
using test::LocalServer;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using Items = std::map<std::string, std::string>;

Items split_form(std::string_view form) {
  Items items;
  while (!form.empty()) {
    std::string_view item = take_until(form, '&');
    const std::string key(take_until(item, '='));
    items[key] = item;
  }
  return items;
}

std::string unscramble(const std::string& digits, tvc::Key key_name) {
  const tvc::Bytes key = tvc::read_key(key_name).value(), bytes = from_hex(digits).value();
  std::string text;
  for (const std::uint8_t byte : bytes) text += char(byte ^ key[text.size() % key.size()]);
  return text;
}

/// Reads a request as the score server does.
Items decode(const std::string& request) {
  Items envelope = split_form(request.substr(request.find("\r\n\r\n") + 4));
  EXPECT_EQ(unscramble(envelope["h"], tvc::Key::kScoreEnvelope), to_hex(md5_from_buffer(tvc::as_bytes(envelope["d"]))));
  Items form = split_form(unscramble(envelope["d"], tvc::Key::kScoreEnvelope));
  form["bs2"] = unscramble(form["bs2"], tvc::Key::kScoreValues);
  return form;
}

void set_results() {
  QZ_BenchmarkData& run = QZ.benchmark;
  run.score = run.frames = 6001;
  run.avg_fps = run.avg_fps_int = 100;
  run.preset_width = 1280;
  run.preset_height = 720;
  run.elapsed_s = 60;
  QZ.duration_ms = run.preset_duration_ms = 60'000;
}

class Submission : public SdkTest {
 protected:
  Submission() {
    QZ.plugins_disable_all = true;
    QZ.app_scores_server_name = "127.0.0.1";
    QZ.app_scores_url = "http://127.0.0.1/scores/";
    QZ.app_scores_submit_url = "/s2.php";
    QZ.app_submit_score_app_name = "Test (x64)";
    QZ.app_submit_score_user_agent = "Agent_1";
    qz::init(nullptr);
    set_results();
  }

  static int submit_to(const LocalServer& server) {
    g_score_server.port = server.port();
    g_score_data.reset();
    return ScoreSubmit(g_score_data);
  }

  static Items form() { return split_form(gpudb_forge_submit_data(g_score_data, tvc::Bytes{0})); }
  static std::string log() { return test::read_file(QZ.log_file_path); }
};

TEST(FormValue, KeepsOnlyWhatCannotChangeTheForm) {
  EXPECT_EQ(filter_submit_data2("", 9, 9), "NULL");
  EXPECT_EQ(filter_submit_data2("&=%\r\n", 9, 9), "");
  EXPECT_EQ(filter_submit_data2(" & a b,(é)@_", 99, 99), "a%20b()@_");
  EXPECT_EQ(filter_submit_data2("abcdef", 3, 99), "abc");
  EXPECT_EQ(filter_submit_data2("ab c", 99, 4), "ab") << "an escape is not split";
}

TEST_F(Submission, TheFormNamesTheSettingOfItsBenchmarkAndNoAnonymousUser) {
  g_score_data.screen_name = "AnonYmous";
  for (const char* key : {"screen_name", "submit_password", "benchmark_c1", "misc", "num_gpus", "comments"}) {
    EXPECT_FALSE(form().contains(key)) << key;
  }
  QZ.benchmark.demoid = 141;
  EXPECT_THAT(form(), IsSupersetOf(Items{{"benchmark_c1", "16"}, {"benchmark_c2", "0"}}));
  QZ.benchmark.demoid = 250;
  EXPECT_THAT(form(), IsSupersetOf(Items{{"benchmark_c1", "2"}, {"misc", "1_16_4"}}));
}

TEST_F(Submission, TheFormHasEachGpuWithTheReadingsThatItGave) {
  QZ.gpu_stats.entries.resize(2);
  QZ_BenchmarkGPUDataEntry& second = QZ.gpu_stats.entries[1];
  second.gpu_name = "Card 2";
  second.vendor_id = 0x1002;
  second.core_temp_max = 71.6f;
  second.power_max = 250;
  EXPECT_THAT(form(), IsSupersetOf(Items{{"num_gpus", "2"},
                                         {"gpu0_name", "NULL"},
                                         {"gpu0_core_temp_max", "-1"},
                                         {"gpu1_name", "Card%202"},
                                         {"gpu1_vendor_id", "4098"},
                                         {"gpu1_core_temp_max", "72"},
                                         {"gpu1_power_max", "250"},
                                         {"gpu1_amd_overdrive", "-1"}}));
  EXPECT_FALSE(form().contains("gpu0_amd_overdrive") || form().contains("gpu0_power_max"));
}

TEST_F(Submission, EachAnswerHasItsCode) {
  const struct {
    std::string answer;
    int code;
  } cases[] = {{"id: [12345]", 12345},
               {"] [7]", 7},
               {"[k&p=1]", 0},
               {"[MSG=No]", -1},
               {"[MSG=]", -5},
               {"[12a]", -5},
               {"[]", -5},
               {"[99999999999]", -5},
               {"] [7", -5},
               {"7", -5},
               {"[" + std::string(300, '1') + "]", -4}};
  for (const auto& [answer, code] : cases) {
    EXPECT_EQ(submit_to(LocalServer({http_reply(200, answer)})), code >= 0) << answer;
    EXPECT_EQ(g_score_data.score_id, code) << answer;
  }
  g_score_server.transfer_timeout_ms = 100;
  EXPECT_FALSE(submit_to(LocalServer({})));
  EXPECT_EQ(g_score_data.score_id, kSubmitNoAnswer) << "silence";
}

TEST_F(Submission, NothingIsContactedWithoutAServerOrAPresetSize) {
  LocalServer server({http_reply(200, "[1]")});
  QZ.benchmark.preset_width = 1600;
  EXPECT_FALSE(submit_to(server));
  set_results();
  QZ.app_scores_server_name.clear();
  EXPECT_FALSE(submit_to(server));
  EXPECT_THAT(server.finish(), testing::IsEmpty());
}

/// A demo with a user in front of it, who takes one step in each frame once the benchmark has finished.
class UsedDemo : public QZ_Demo_TriangleGL {
 public:
  /// A step is repeated until it answers true.
  void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }

  void click(int x, int y) {
    for (const bool down : {false, true, false, false}) {
      then([=, this] {
        mouse_x = x, mouse_y = y, mouse_button1 = down;
        return true;
      });
    }
  }

  void type(int y, std::string text) {
    click(kLeft, y);
    then([=, this] {
      for (const char c : text) imgui_add_input_char(c);
      return true;
    });
  }

  void await_outcome() {
    then([] { return g_score_data.done.load(); });
    then([] { return true; });
  }

  std::string message() const { return hud.score_box.form.message(); }

  // In a window of 1280 by 720.
  static constexpr int kLeft = 400, kNameY = 400, kPasswordY = 445, kCommentY = 490, kSubmitY = 525, kOpenPageY = 565;

 private:
  bool demo_render_frame(double dt) override {
    if (QZ.benchmark.done && !quit) {
      // What a real run scores here depends on the machine's load, and might not be fit for submission.
      if (!std::exchange(has_results_, true)) set_results();
      if (steps_.empty()) quit = true;
      if (!quit && steps_.front()()) steps_.pop_front();
      if (patience_.getMicroseconds() > 90'000'000) quit = true;
    }
    return QZ_Demo_TriangleGL::demo_render_frame(dt);
  }

  std::deque<std::function<bool()>> steps_;
  bool has_results_ = false;
  tvc::Timer patience_;
};

class SubmitButton : public Submission {
 protected:
  SubmitButton() {
    QZ.benchmark.enabled = QZ.benchmark.submit_score = true;
    QZ.benchmark.warmup_s = 0;
    QZ.app_submit_score_password_enabled = QZ.app_submit_score_user_comment_enabled = true;
    // In place of the browser.
    chmod(dir.write("xdg-open", "#!/bin/sh\nprintf %s \"$1\" > " + dir.path("opened")).c_str(), 0700);
    setenv("PATH", dir.path().c_str(), 1);
  }

  static void run(UsedDemo& demo, const LocalServer& server) {
    g_score_server.port = server.port();
    QZ.duration_ms = 1;
    demo.submit_score_allowed = true;
    demo.benchmark_id = 12;
    QZ_Window3D* window = qz_window3d_create({.width = 1280, .height = 720, .gl_version_major = 2});
    ASSERT_TRUE(window);
    printed([&] { EXPECT_EQ(qz_demo_run_in_window(demo, *window), 1); });
    qz_window3d_kill(window);
  }
};

TEST_F(SubmitButton, SendsTheRunAndTheEntriesAndLeadsToTheScorePage) {
  LocalServer server({http_reply(200, "[12345]")});
  UsedDemo demo;
  demo.type(demo.kNameY, "Ada&L");
  demo.type(demo.kPasswordY, "hunter2");
  demo.type(demo.kCommentY, "on air");
  demo.click(demo.kLeft, demo.kSubmitY);
  demo.await_outcome();
  demo.click(demo.kLeft, demo.kOpenPageY);
  run(demo, server);

  EXPECT_EQ(demo.message(), "Submit OK - score ID: 12345");
  const std::vector<std::string> requests = server.finish();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_THAT(requests[0], testing::StartsWith("POST /s2.php HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Agent_1\r\n"));
  EXPECT_THAT(decode(requests[0]), IsSupersetOf(Items{{"app_name", "Test%20(x64)"},
                                                      {"benchmark_id", "12"},
                                                      {"os_type", "2"},
                                                      {"screen_name", "AdaL"},
                                                      {"submit_password", "hunter2"},
                                                      {"comments", "on%20air"},
                                                      {"api3d", "OpenGL"},
                                                      {"bs2", "6001_6001_100_1280_720_0_0_60000_1"},
                                                      {"cs", "2050"}}));
  ASSERT_TRUE(g_score_data.open_score_page);
  EXPECT_TRUE(
      test::eventually([&] { return test::read_file(dir.path("opened")) == "http://127.0.0.1/scores/12345/hunter2"; }));
  EXPECT_THAT(log(), testing::AllOf(HasSubstr("SUBMIT URL: http://127.0.0.1/scores/12345"), Not(HasSubstr("hunter2"))));
}

TEST_F(SubmitButton, ShowsWhatElseCameOfIt) {
  const struct {
    const char *answer, *message;
  } cases[] = {{"[MSG=EP729]", "Maintenance mode, submissions are disabled"},
               {"[MSG=100%s wrong]", "100%s wrong"},
               {"[nonsense]", "Submit error."},
               {"[k&p=1]", "Submit ok (ID: 0)"},
               {nullptr, "Submit error."}};
  for (const auto& [answer, message] : cases) {
    LocalServer server({http_reply(200, answer ? answer : "")});
    if (!answer) server.finish();
    UsedDemo demo;
    demo.click(demo.kLeft, demo.kSubmitY);
    demo.await_outcome();
    run(demo, server);
    EXPECT_EQ(demo.message(), message);
  }
  EXPECT_THAT(log(), HasSubstr("error code: -4")) << "the closed port";
}

TEST_F(SubmitButton, TheWindowsEditingKeysReachTheFields) {
  // The title tells this process's window from those of other tests on the display.
  QZ.app_subname = "Keys" + std::to_string(getpid());
  // The fixture's PATH has only the stand-in browser.
  const auto xdotool = [](const std::string& arguments) {
    test::Process process({"/bin/sh", "-c", "/usr/bin/xdotool " + arguments});
    process.wait();
    std::string output = process.output();
    return output.substr(0, output.find('\n'));
  };
  LocalServer server({http_reply(200, "[7]")});
  UsedDemo demo;
  demo.type(demo.kNameY, "Adax");
  demo.then([&] {
    const std::string window = xdotool("search --name ' " + QZ.app_subname + " '");
    if (!window.empty()) xdotool("key --window " + window + " BackSpace Left Left Delete");
    return !window.empty();
  });
  int frames = 0;
  demo.then([&] { return ++frames == 30; });  // Time for the keys to go through the queue.
  demo.click(demo.kLeft, demo.kSubmitY);
  demo.await_outcome();
  run(demo, server);
  const std::vector<std::string> requests = server.finish();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(decode(requests[0])["screen_name"], "Aa");
}

TEST_F(SubmitButton, FramesGoOnWhileTheServerIsSilentAndTheRunEndsOnlyAfterTheSubmission) {
  g_score_server.transfer_timeout_ms = 90'000;
  LocalServer silent({});
  UsedDemo demo;
  demo.click(demo.kLeft, demo.kSubmitY);
  demo.click(demo.kLeft, demo.kNameY);
  demo.then([&] {
    EXPECT_EQ(demo.message(), "Submit in progress...");
    silent.finish();
    return true;
  });
  run(demo, silent);
  EXPECT_TRUE(g_score_data.done);
  EXPECT_EQ(demo.message(), "Submit failed.");
}

}  // namespace
