// The player on a desktop, with a user at the keyboard and the mouse.

#include <filesystem>

#include "core/runtime/x11.h"
#include "tests/host/player_fixture.h"

// After GoogleTest, whose names some of its macros would replace.
#include <X11/Xlib.h>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Scripts that log, as "NAME what values;", each change of what the window on `layer` sees.
std::string reporter(const std::string& name, int layer = 0) {
  const std::string on_layer = "layer='" + std::to_string(layer) + "'";
  const std::string init = "name = '" + name + R"(' seen = {}
    function say(...) print(name .. ' ' .. table.concat({...}, ' ') .. ';') end
    function watch(what, ...)
      local now = table.concat({...}, ' ')
      if seen[what] ~= now then seen[what] = now say(what, now) end
    end
    say('starts'))";
  return script("INIT", init, on_layer) + script("TERMINATE", "say('ends')", on_layer) +
         script("SIZE", "say('resized', tv_window.getsize(0))", on_layer) +
         script("FRAME", R"(
           watch('focus', tv_window.has_focus(0))
           watch('key A', tv_input.keyboard_is_key_down(30))
           watch('mouse', tv_input.mouse_get_position())
           watch('buttons', tv_input.mouse_get_button_state(1), tv_input.mouse_get_button_state(2))
           watch('wheel', tv_input.mouse_get_wheel_delta())
           require('socket.core').sleep(0.005))",
                on_layer);
}

/// A program that drags something onto a window.
class DragSource {
 public:
  DragSource(const Desktop& desktop, const std::string& target)
      : display_(tvc::x11::open_display(desktop.display())),
        window_(XCreateSimpleWindow(display_.get(), DefaultRootWindow(display_.get()), 0, 0, 1, 1, 0, 0, 0)),
        target_(std::stoul(target)) {}

  /// Without `data`, the source fails to deliver. Tells whether the target has taken the drop.
  bool drop(const char* type, const char* data) {
    XSetSelectionOwner(display_.get(), atom("XdndSelection"), window_, CurrentTime);
    send("XdndEnter", 5 << 24, atom(type));
    send("XdndPosition");
    EXPECT_EQ(receive(ClientMessage).xclient.message_type, atom("XdndStatus"));
    send("XdndDrop");
    if (type == std::string_view("text/uri-list")) answer(receive(SelectionRequest).xselectionrequest, data);
    const XClientMessageEvent finished = receive(ClientMessage).xclient;
    EXPECT_EQ(finished.message_type, atom("XdndFinished"));
    return finished.data.l[1] != 0;
  }

 private:
  Atom atom(const char* name) const { return tvc::x11::atom(display_.get(), name); }

  void send(const char* message, long flags = 0, Atom type = None) {
    XEvent event{.xclient = {.type = ClientMessage,
                             .window = target_,
                             .message_type = atom(message),
                             .format = 32,
                             .data = {.l = {static_cast<long>(window_), flags, static_cast<long>(type)}}}};
    XSendEvent(display_.get(), target_, False, NoEventMask, &event);
  }

  XEvent receive(int type) {
    XEvent event{};
    EXPECT_TRUE(eventually([&] { return XCheckTypedEvent(display_.get(), type, &event); }));
    return event;
  }

  void answer(const XSelectionRequestEvent& request, const char* data) {
    if (data) {
      XChangeProperty(display_.get(), target_, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data), std::string_view(data).size());
    }
    XEvent event{.xselection = {.type = SelectionNotify,
                                .requestor = target_,
                                .selection = request.selection,
                                .target = request.target,
                                .property = data ? request.property : None}};
    XSendEvent(display_.get(), target_, False, NoEventMask, &event);
  }

  const tvc::x11::Connection display_;
  const Window window_;
  const Window target_;
};

class DesktopTest : public PlayerTest {
 protected:
  DesktopTest() { desktop_.emplace(); }
  void xdotool(const std::string& arguments) { desktop_->xdotool(arguments); }

  /// Starts a run that the test ends with a key or a close request. Should that be lost on a loaded machine, the run
  /// ends by itself at a limit, and `ended_by_the_test` fails the test instead of leaving it to wait. A window that
  /// the test resizes, which a benchmark's may not be, has its scene's limit (scene_time_limit) instead.
  Process& start_until_ended(const std::string& demo, std::vector<std::string> switches = {}) {
    switches.emplace_back("/benchmark_duration_ms=30000");
    return start(demo, switches);
  }
  testing::AssertionResult ended_by_the_test() const {
    const std::string text = log();
    if (!tvc::utils::contains(text, "[Benchmark_Score]") && !tvc::utils::contains(text, "out of time")) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the run went on until its limit";
  }

  /// Waits until the demo runs in the window of that title, and gives it the keyboard.
  std::string focused(const std::string& title) {
    const std::string id = desktop_->wait_for_window("^" + title + " ");
    desktop_->focus(id);
    return id;
  }
};

/// A script of the window on `layer` that ends the run after 30 seconds.
std::string scene_time_limit(int layer = 0) {
  return script("FRAME", "if tv_utils.get_elapsed_time() > 30 then print('out of time') tv_app.stop_demo() end",
                "layer='" + std::to_string(layer) + "'");
}

/// The parameter is the window's `separate_render_thread`.
class OneWindow : public DesktopTest, public testing::WithParamInterface<int> {
 protected:
  std::string demo(const std::string& name, const std::string& scripts = {}) {
    return pack(window(name, "separate_render_thread='" + std::to_string(GetParam()) + "'") + reporter(name) + scripts);
  }
};

TEST_P(OneWindow, GetsKeysMouseAndSizeAndEndsOnEscape) {
  Process& player = start(demo("A", scene_time_limit()));
  const std::string id = focused("A");
  ASSERT_TRUE(logs("A focus 1;"));
  const std::pair<std::string, const char*> steps[] = {
      {"keydown a", "A key A 1;"},
      {"keyup a", "A key A 0;"},
      {"mousemove --window " + id + " 30 40", "A mouse 30 40;"},
      {"mousedown 1", "A buttons 1 0;"},
      {"mouseup 1 mousedown 3", "A buttons 0 1;"},
      {"mouseup 3 click 5", "A wheel -1;"},
      {"windowsize " + id + " 320 240", "A resized 320 240;"},
  };
  for (const auto& [action, reaction] : steps) {
    xdotool(action);
    ASSERT_TRUE(logs(reaction)) << action;
  }
  desktop_->wait_for_window("^A . Tarvon Player 0.67.2.0 . [0-9]+FPS .*llvmpipe");
  xdotool("key Escape");
  EXPECT_EQ(player.wait(), 0);
  EXPECT_TRUE(ended_by_the_test());
  EXPECT_TRUE(logs("A ends;"));
}

TEST_P(OneWindow, TypingReachesAnImGuiField) {
  start(demo("A", script("INIT", "tv_imgui.init_v2('') text = ''") + script("FRAME", R"(
    tv_imgui.frame_begin_v2(200, 100, -1, -1, 0, 0, 0, 0.01)
    tv_imgui.window_begin('panel', 200, 100, 0, 0, 0, 1, 1)
    frames = (frames or 0) + 1
    if frames == 3 then tv_imgui.set_keyboard_focus_here(0) end
    text = tv_imgui.input_text('field', 0, text, 0)
    if frames > 6 then watch('text', '[' .. text .. ']') end
    tv_imgui.window_end()
    tv_imgui.frame_end())")));
  ASSERT_TRUE(logs("A text [];"));
  focused("A");
  xdotool("type aB7");
  ASSERT_TRUE(logs("A text [aB7];"));
  xdotool("key BackSpace");
  EXPECT_TRUE(logs("A text [aB];"));
}

TEST_P(OneWindow, FillsTheScreenAndIsClosedByTheWindowManager) {
  Process& player = start(
      demo("A", script("INIT", "tv_utils.set_keyboard_key_enabled_state(1, 0)") + scene_time_limit()), {"/fullscreen"});
  const std::string id = focused("A");
  ASSERT_TRUE(logs("A resized 1024 768;"));
  xdotool("key Escape keydown a");
  ASSERT_TRUE(logs("A key A 1;")) << "Escape is switched off";
  xdotool("keyup a");
  desktop_->close(id);
  EXPECT_EQ(player.wait(), 0);
  EXPECT_TRUE(ended_by_the_test());
}

TEST_P(OneWindow, ReloadsAndRecoversFromTheErrorScene) {
  Process& player = start_until_ended(demo("A"));
  focused("A");
  demos_.write("demo.tvez", "spoilt");
  xdotool("key ctrl+r");
  ASSERT_TRUE(logs("A ends;"));
  focused("ERROR detected");
  demo("B");
  xdotool("key ctrl+r");
  focused("B");
  ASSERT_TRUE(logs("B focus 1;"));
  xdotool("key Escape");
  EXPECT_EQ(player.wait(), 0);
  EXPECT_TRUE(ended_by_the_test());
}

TEST_P(OneWindow, TakesDroppedFilesAfterDropsThatFailed) {
  start(demo("A", script("DRAG_N_DROP", R"(
    local name = tv_utils.drop_files_get_file_by_index
    say('got', tv_utils.drop_files_get_num_files(), name(0), name(1)))")));
  DragSource source(*desktop_, focused("A"));
  EXPECT_FALSE(source.drop("text/plain", "words"));
  EXPECT_FALSE(source.drop("text/uri-list", nullptr));
  EXPECT_TRUE(source.drop("text/uri-list", "file:///a%20b.png\r\nfile:///c.obj\r\n"));
  EXPECT_TRUE(logs("A got 2 /a b.png /c.obj;"));
}

TEST_P(OneWindow, SharesTheClipboardWithOtherPrograms) {
  start(demo("A", script("INIT", "tv_utils.clipboard_set_text('from the démo')") +
                      script("FRAME", "watch('clipboard', (tv_utils.clipboard_get_text()))")));
  ASSERT_TRUE(logs("A clipboard from the démo;"));
  EXPECT_EQ(desktop_->shell("xclip -o -selection clipboard"), "from the démo");
  EXPECT_EQ(desktop_->shell("xclip -o -selection clipboard -t TARGETS"), "UTF8_STRING\nSTRING\nTEXT");
  desktop_->shell("printf 'from outside' | xclip -selection clipboard");
  EXPECT_TRUE(logs("A clipboard from outside;"));
}

TEST_P(OneWindow, EndsAtOnceWhenItsXConnectionOrItsWindowIsLost) {
  for (const char* renderer : {"OpenGL", "Vulkan2"}) {
    for (const LostWindow& loss : kLostWindows) {
      SCOPED_TRACE(std::string(renderer) + ", " + loss.name);
      desktop_.emplace();
      const std::string attributes =
          "renderer_type='" + std::string(renderer) + "' separate_render_thread='" + std::to_string(GetParam()) + "'";
      Process& player = start(pack(window("A", attributes) + reporter("A")),
                              {"/benchmark_duration_ms=60000", "/benchmark_log_score"});
      const std::string id = desktop_->wait_for_window("^A ");
      ASSERT_TRUE(logs("A focus"));
      loss.take(*desktop_, id);
      EXPECT_EQ(player.wait(), 1) << player.errors();
      EXPECT_FALSE(std::filesystem::exists(bin_.path("_tarvon_scores.csv"))) << "no score for frames not shown";
      const std::string line = loss.line(*desktop_) + ": ending at once\\.\n";
      EXPECT_THAT(player.errors(), testing::ContainsRegex(line));
      EXPECT_THAT(log(), testing::ContainsRegex(line + "$"));
      EXPECT_EQ(log().find("ending at once"), log().rfind("ending at once")) << "one line";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, OneWindow, testing::Values(0, 1));

TEST_F(DesktopTest, WithoutARenderThreadAWindowIsLostWhileAFrameHoldsTheThreadThatReadsItsEvents) {
  for (const char* renderer : {"OpenGL", "Vulkan2"}) {
    for (const char* busy : {"os.execute('sleep 30')", "while true do end"}) {
      for (const LostWindow& loss : kLostWindows) {
        SCOPED_TRACE(std::string(renderer) + ", " + busy + ", " + loss.name);
        std::filesystem::remove(bin_.path("_tarvon_log.txt"));  // which the busy frame is awaited in
        desktop_.emplace();
        const std::string frame = "print('busy') " + std::string(busy);
        const std::string attributes = "renderer_type='" + std::string(renderer) + "' separate_render_thread='0'";
        Process& player =
            start(pack(window("A", attributes) + script("FRAME", frame)), {"/benchmark_duration_ms=60000"});
        const std::string id = desktop_->wait_for_window("^A ");
        ASSERT_TRUE(logs("busy"));
        loss.take(*desktop_, id);
        EXPECT_EQ(player.wait(), 1) << player.errors();
        EXPECT_THAT(player.errors(), testing::ContainsRegex(loss.line(*desktop_) + ": ending at once\\.\n"));
      }
    }
  }
}

TEST_F(DesktopTest, EachOfTwoWindowsGetsItsOwnEvents) {
  // The first window decides about render threads.
  Process& player = start(pack(window("A", "layer='1'") + window("B", "layer='2' separate_render_thread='0'") +
                               reporter("A", 1) + reporter("B", 2) + scene_time_limit(1)));
  const std::string second = focused("B");
  xdotool("keydown a");
  ASSERT_TRUE(logs("B key A 1;"));
  xdotool("keyup a windowsize " + second + " 320 240");
  ASSERT_TRUE(logs("B resized 320 240;"));
  desktop_->close(second);
  ASSERT_TRUE(logs("B ends;"));
  EXPECT_THAT(log(), Not(testing::AnyOf(HasSubstr("A key A 1"), HasSubstr("A resized"), HasSubstr("A ends"))));

  xdotool("windowsize " + focused("A") + " 320 240");
  ASSERT_TRUE(logs("A resized 320 240;"));
  xdotool("key Escape");
  EXPECT_EQ(player.wait(), 0);
  EXPECT_TRUE(ended_by_the_test());
}

TEST_F(DesktopTest, EveryEndingStopsAScriptThreadThatNeverReturns) {
  const std::string zombie = script("INIT", "tv_utils.exe_script('z', 1)") +
                             script("ZOMBIE", "while true do tv_utils.thread_sleep(10) end", "name='z'");
  const std::string stop_demo =
      script("FRAME", "frames = (frames or 0) + 1 if frames == 20 then tv_app.stop_demo() end");
  for (const std::string ending : {"frame limit", "stop_demo", "Escape", "closed window"}) {
    SCOPED_TRACE(ending);
    const std::string demo = pack(window("A") + zombie + (ending == "stop_demo" ? stop_demo : ""));
    const bool by_user = ending == "Escape" || ending == "closed window";
    Process& player = by_user                   ? start_until_ended(demo)
                      : ending == "frame limit" ? start(demo, {"/benchmark_max_frames=20"})
                                                : start(demo);
    if (ending == "Escape") {
      focused("A");
      xdotool("key Escape");
    } else if (ending == "closed window") {
      desktop_->close(focused("A"));
    }
    EXPECT_EQ(player.wait(), 0);
    if (by_user) {
      EXPECT_TRUE(ended_by_the_test());
    }
    EXPECT_THAT(log(), testing::AllOf(HasSubstr("waiting for script threads to end: z"),
                                      HasSubstr("Exit from Tarvon Player."), Not(HasSubstr("interrupted"))));
  }
}

TEST_F(DesktopTest, EscapeAndTheCloseButtonInterruptAScriptThatNeverReturns) {
  struct Case {
    const char* run_mode;
    const char* source;
    const char* render_thread;
    const char* title;  // of the window while the script runs
  };
  // Without a render thread the script holds the thread that reads the window's events. A command that the script
  // waits for is ended with it.
  for (const Case& run : {Case{"FRAME", "while true do end", "1", "A"}, Case{"FRAME", "while true do end", "0", "A"},
                          Case{"INIT", "while true do end", "1", "Brantel Tarvon"},
                          Case{"INIT", "while true do end", "0", "Brantel Tarvon"},
                          Case{"FRAME", "os.execute('sleep 1000')", "0", "A"}}) {
    for (const std::string ending : {"Escape", "closed window"}) {
      SCOPED_TRACE(std::string(run.run_mode) + " " + run.source + ", separate_render_thread " + run.render_thread +
                   ", " + ending);
      const std::string scripts = script(run.run_mode, std::string("print('spinning') ") + run.source, "name='spin'") +
                                  script("TERMINATE", "print('TERMINATE ran')");
      Process& player = start_until_ended(
          pack(window("A", "separate_render_thread='" + std::string(run.render_thread) + "'") + scripts));
      const std::string id = focused(run.title);
      ASSERT_TRUE(logs("spinning"));
      ending == "Escape" ? xdotool("key Escape") : desktop_->close(id);
      EXPECT_EQ(player.wait(), 0);
      EXPECT_TRUE(ended_by_the_test());
      EXPECT_TRUE(logs("script spin has not returned since the demo was asked to stop, its Lua code is interrupted"));
      EXPECT_TRUE(logs("TERMINATE ran"));
    }
  }
}

TEST_F(DesktopTest, ATimerPacesFramesAndTheirTimerScripts) {
  const std::string scripts =
      script("TIMER", "ticks = (ticks or 0) + 1") + script("TERMINATE", "print(ticks .. ' ticks')");
  const std::string demo = pack(window("A", "separate_render_thread='0' render_timer_interval='100'") + scripts);
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=3"}), 0);
  EXPECT_THAT(log(), testing::ContainsRegex("3 frames rendered during (0\\.[2-9]|[1-9])"));
  EXPECT_TRUE(logs("3 ticks"));
}

TEST_F(DesktopTest, ShowsProgressDuringInitAndCanBeClosedMeanwhile) {
  const std::string go_on = demos_.path("go on");
  const std::string init = "tv_utils.set_progress_bar_percent(50) repeat require('socket.core').sleep(0.01) until " +
                           ("io.open('" + go_on + "')");
  Process& player = start_until_ended(pack(window("A", "display_progress_bar='1'") + script("INIT", init)));
  const Window id = std::stoul(focused("Brantel Tarvon"));
  const tvc::x11::Connection display = tvc::x11::open_display(desktop_->display());
  const auto color_at = [&](int x) {
    XImage* image = XGetImage(display.get(), id, x, 50, 1, 1, AllPlanes, ZPixmap);
    const unsigned long color = image->f.get_pixel(image, 0, 0) & 0xffffff;
    image->f.destroy_image(image);
    return color;
  };
  EXPECT_TRUE(eventually([&] { return color_at(99) == 0xff0000 && color_at(100) == 0; }));
  xdotool("key Escape");
  demos_.write("go on", "");
  EXPECT_EQ(player.wait(), 0);
  EXPECT_TRUE(ended_by_the_test());
}

TEST_F(DesktopTest, TheRedScreenSaysWhatFailed) {
  Process& player = start_until_ended(pack(window("A") + script("INIT", "error('x')")));
  const Window id = std::stoul(focused("\\*\\*\\* ERRORS detected"));
  const tvc::x11::Connection display = tvc::x11::open_display(desktop_->display());
  // White letters on red, on a few lines: enough of them for words, and far from all of the window.
  const auto white = [&] {
    XImage* image = XGetImage(display.get(), id, 0, 0, 200, 100, AllPlanes, ZPixmap);
    int found = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) found += (image->f.get_pixel(image, x, y) & 0xffffff) == 0xffffff;
    }
    image->f.destroy_image(image);
    return found;
  };
  EXPECT_TRUE(eventually([&] { return white() > 100 && white() < 5000; })) << white();
  xdotool("key Escape");
  player.wait();
  EXPECT_TRUE(ended_by_the_test());
}

TEST_F(DesktopTest, ADenseScreenEnlargesTheWindow) {
  desktop_->shell("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi: 144'");
  const std::string init = "say(tv_utils.get_system_dpi(), tv_window.getsize(0), (tv_window.get_size_xml(0)))";
  const std::string demo = pack(window("A") + reporter("A") + script("INIT", init));
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=1"}), 0);
  EXPECT_TRUE(logs("A 144 300 200;"));
  environment_ = {"XDG_SESSION_TYPE=wayland"};
  EXPECT_EQ(run(demo, {"/benchmark_max_frames=1"}), 0);
  EXPECT_TRUE(logs("A 0 200 200;"));
}

}  // namespace
}  // namespace test
