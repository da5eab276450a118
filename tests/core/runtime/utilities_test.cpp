#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "core/runtime/colour.h"
#include "core/runtime/files.h"
#include "core/runtime/keyboard.h"
#include "core/runtime/system_text.h"
#include "core/runtime/text.h"
#include "core/runtime/thread.h"
#include "core/runtime/timer.h"
#include "tests/support/paths.h"

namespace tvc::utils {
namespace {

TEST(Text, ConvertsBetweenEncodings) {
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(utf8_to_wide(utf8), L"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(wide_to_utf8(L"a\u00E9\u20AC\U0001F600"), utf8);
  EXPECT_EQ(utf8_to_widechar(utf8), u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(widechar_to_utf8(u"a\u00E9\u20AC\U0001F600"), utf8);

  // Overlong, a surrogate, beyond the last code point, cut short, a stray continuation.
  for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"}) {
    EXPECT_EQ(utf8_to_wide("x" + bad + "y"), L"x\uFFFDy");
    EXPECT_EQ(utf8_to_widechar("x" + bad + "y"), u"x");
  }
  EXPECT_EQ(widechar_to_utf8(std::u16string{u'x', 0xDC00, u'y'}), "x");
}

TEST(Text, Sanitizes) {
  const std::string text = "a b\t_-9%\xE9";
  EXPECT_EQ(sanitize_string(text, 99, 0), "a b_-9%");
  EXPECT_EQ(sanitize_string(text, 99, kSanitizeIdentifier | kSanitizeDoublePercent), "ab_-9");
  EXPECT_EQ(sanitize_string(text, 99, kSanitizeDropControls), "a b_-9%\xE9");
  EXPECT_EQ(sanitize_string(text, 99, kSanitizeDropExtended), "a b\t_-9%");
  EXPECT_EQ(sanitize_string("1%2%", 5, kSanitizeDoublePercent), "1%%2");
}

TEST(Text, GivesAFigureWholeWhereThatIsFair) {
  const std::pair<double, const char*> cases[] = {
      {60000, "60000"}, {2998.4, "2998"},  {100.9, "100"},    // cut, and no more than 1 % off
      {50.9, "50.900"}, {2.9985, "2.998"}, {0.489, "0.489"},  // cut to three decimals: the whole number is too far off
      {3, "3"},         {0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(fair_figure(value), text) << value;
}

TEST(Text, FindsTheFirstFieldOfAName) {
  const char* text = "processor\t: 0\nmodel name\t: Some CPU @ 2.0GHz\ncpu MHz : 1996.2\nmodel name : second\n";
  EXPECT_EQ(field_of(text, "model name", ':'), "Some CPU @ 2.0GHz");
  EXPECT_EQ(field_of(text, "cpu MHz", ':'), "1996.2");
  EXPECT_EQ(field_of(text, "model", ':'), std::nullopt);
  EXPECT_EQ(field_of("MemTotal:  16 kB", "MemTotal", ':'), "16 kB");
  EXPECT_EQ(field_of("", "MemTotal", ':'), std::nullopt);
}

TEST(Text, ReadsTheFirstFieldOfAFile) {
  const test::TempDir dir;
  const std::string long_value(3000, 'x');
  const std::string path = dir.write("fields", "flags : " + long_value + "\nname : first\nname : second\nlast : end");
  EXPECT_EQ(read_field(path, "flags", ':'), long_value);
  EXPECT_EQ(read_field(path, "name", ':'), "first");
  EXPECT_EQ(read_field(path, "last", ':'), "end");
  EXPECT_EQ(read_field(path, "none", ':'), std::nullopt);
  // A last line without a break that just fills the reads.
  const std::string filling(1019, 'y');
  EXPECT_EQ(read_field(dir.write("filled", "x : " + filling), "x", ':'), filling);
  EXPECT_EQ(read_field(dir.path("missing"), "name", ':'), std::nullopt);
  EXPECT_EQ(read_field("/dev/zero", "name", ':'), std::nullopt);
  EXPECT_TRUE(read_field("/proc/cpuinfo", "processor", ':'));
}

TEST(Text, ReadsTheFirstLineOfACommandWithoutWaitingForItsEnd) {
  struct Case {
    const char* command;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"echo one; echo two", "one"},
      {"printf 'no line break'", "no line break"},
      {"exit 3", std::nullopt},
      // A tool that hangs, after its answer and before it.
      {"echo one; exec sleep 1000", "one"},
      {"exec sleep 1000", std::nullopt},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.command);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(first_line_of_command(each.command), each.line);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kTimeForACommandsLine * 2);
  }
}

TEST(Files, ReadAndWriteReportFailures) {
  const test::TempDir dir;
  EXPECT_FALSE(file_content_read(dir.write("empty", "")));
  EXPECT_EQ(file_text_read(dir.path("empty")), "");
  EXPECT_FALSE(file_text_read(dir.path()));
  EXPECT_FALSE(file_check(dir.path()));
  EXPECT_FALSE(file_content_read("/dev/zero"));
  EXPECT_FALSE(file_content_write("/dev/full", as_bytes("x")));
  EXPECT_TRUE(file_text_read("/proc/self/status")->starts_with("Name:"));
}

TEST(Files, AnAppendThatTheDiskCannotHoldLeavesTheFileAsItWas) {
  // A file-size limit stands for a full disk: at the file's size the write fails, below it only a part is written.
  const test::TempDir dir;
  const std::string path = dir.write("scores.csv", "h\nrow 1\n");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const auto ignored_before = std::signal(SIGXFSZ, SIG_IGN);
  for (const auto& [room, reason] : {std::pair{0, EFBIG}, {3, ENOSPC}}) {
    SCOPED_TRACE(room);
    const rlimit limit{8u + static_cast<rlim_t>(room), before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string failure;
    const bool appended = file_append(path, "h\n", "row 2 and more\n", &failure);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(appended);
    EXPECT_EQ(failure, std::strerror(reason));
    EXPECT_EQ(test::read_file(path), "h\nrow 1\n");
  }
  std::signal(SIGXFSZ, ignored_before);
}

TEST(Files, SplitPaths) {
  for (const auto& [path, directory] :
       {std::pair{"a/b/c.txt", "a/b/"}, {"c.txt", "./"}, {"/c", "/"}, {"a/b/", "a/"}, {"", ""}}) {
    EXPECT_EQ(extract_dir_from_filename(path), directory);
  }
  EXPECT_EQ(split_path("\"a/b\\c d\"")->directory, "a/b\\");
  EXPECT_EQ(split_path("\"a/b\\c d\"")->file_name, "c d");
  EXPECT_FALSE(split_path("c"));
}

TEST(Time, SplitsDurations) {
  const SplitTime time = time_to_day_hour_min_sec(2 * 86400 + 3725.9);
  EXPECT_EQ(std::tuple(time.days, time.hours, time.minutes, time.seconds), std::tuple(2, 1, 2, 5));
  EXPECT_EQ(time_to_hour_min_sec(2 * 86400 + 3725.9).hours, 49);
}

// Threads that take the lock at once, often, each for a moment: none loses an increment, and none sleeps on for good
// after the lock was given back.
TEST(WordLock, KeepsOneThreadAtATimeAndWakesThoseThatWait) {
  constexpr int kThreads = 6, kTimes = 20000;
  WordLock lock;
  long count = 0;
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        for (int n = 0; n < kTimes; ++n) {
          const ScopedLock hold(lock);
          ++count;
          if (n % 1000 == 0) std::this_thread::yield();  // held longer now and then, so that others must sleep
        }
      });
    }
  }
  EXPECT_EQ(count, long{kThreads} * kTimes);
}

TEST(Colour, ConvertsBetweenHsvAndRgb) {
  for (const auto& [hsv, rgb] : {std::pair<vec3, vec3>{{120, 1, 1}, {0, 1, 0}},
                                 {{330, 1, 1}, {1, 0, 0.5f}},
                                 {{210, 0.5f, 0.8f}, {0.4f, 0.6f, 0.8f}},
                                 {{0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}}}) {
    EXPECT_TRUE(hsv2rgb(hsv).is_equal(rgb, 1e-5f)) << hsv.x;
    EXPECT_TRUE(rgb2hsv(rgb).is_equal(hsv, 1e-3f)) << hsv.x;
  }
  EXPECT_EQ(hsv2rgb({360, 1, 1}), vec3(1, 0, 0));
  EXPECT_EQ(hsv2rgb({-10, 0.25f, 1}), vec3(0.75f, 0.75f, 0.75f));
}

TEST(Keyboard, MapsScanCodesToKeySymbols) {
  Keyboard keyboard;
  for (const auto& [code, symbol] : {std::pair{1, XK_Escape},
                                     {11, XK_0},
                                     {14, XK_BackSpace},
                                     {28, XK_Return},
                                     {30, XK_A},
                                     {57, XK_space},
                                     {68, XK_F10},
                                     {200, XK_Up},
                                     {208, XK_Down},
                                     {211, XK_Delete}}) {
    EXPECT_EQ(Keyboard::convert_vk_to_kc(symbol), code);
    EXPECT_FALSE(keyboard.is_key_down(code));
    keyboard.set_virtual_key_state(symbol, true);
    EXPECT_TRUE(keyboard.is_key_down(code));
  }
  keyboard.set_key_state(KC_UP, false);
  EXPECT_FALSE(keyboard.is_key_down_raw(XK_Up));
  EXPECT_TRUE(keyboard.is_key_down_raw(XK_Down));
  EXPECT_FALSE(keyboard.is_key_down_raw(0x10000 + XK_A));
}

}  // namespace
}  // namespace tvc::utils
