#include "core/runtime/log.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

TEST(Log, LinesHaveHeaderTagAndMessageAndAreFlushedAtOnce) {
  const test::TempDir dir;
  ASSERT_TRUE(LogMgr::get()->start(dir.write("log.txt", "an earlier run\n").c_str(), true));
  tracef("one %d", 1);
  tracef_debug("dropped");
  Log& log = *LogMgr::get()->get_default_log();
  log.set_trace_header_mode(LogHeader::kTimeCounter);
  tracef_warning("two");
  log.set_trace_header_mode(LogHeader::kTime);
  tracef_error("three");
  log.set_trace_level_threshold(LogLevel::kDebug);
  log.trace_w(LogLevel::kDebug, L"f\u00FCnf");
  simple_tracef("plain %s", "text");
  log.write_to_file(false);
  tracef("not in the file");

  // The counter runs over the default log's whole life, which earlier tests of the process may have used.
  const std::string file = test::read_file(dir.path("log.txt"));
  const int first = std::atoi(file.substr(file.find('(') + 1).c_str());
  const std::string time = "[0-9]{2}:[0-9]{2}:[0-9]{2}";
  EXPECT_THAT(file, MatchesRegex("[0-9]{4}:[0-9]{2}:[0-9]{2}@" + time + utils::format("\\(%07d\\)", first) +
                                 "\t\\[info \\] one 1\n" +                                                //
                                 time + utils::format("\\(%07d\\)", first + 1) + "\t\\[warn \\] two\n" +  //
                                 time + "\t\\[error\\] three\n" +                                         //
                                 time + "\t\\[debug\\] f\xC3\xBCnf\n" + "plain text\n"));
}

TEST(Log, LinesStayWholeAndNumberedWhenThreadsWriteAtOnce) {
  constexpr int kThreads = 6, kLines = 200, kLength = 5000;
  const test::TempDir dir;
  Log* log = LogMgr::get()->create_log(dir.path("log.txt").c_str(), true);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([log, text = std::string(kLength, static_cast<char>('a' + t))] {
        for (int i = 0; i < kLines; ++i) log->tracef(LogLevel::kInfo, "%s", text.c_str());
      });
    }
  }
  LogMgr::get()->kill_log(log);

  const std::string file = test::read_file(dir.path("log.txt"));
  int count = 0;
  for (std::string_view rest = file; !rest.empty();) {
    const std::string_view line = utils::take_until(rest, '\n');
    ASSERT_EQ(line.substr(line.find('(')),
              utils::format("(%07d)\t[info ] ", ++count) + std::string(kLength, line.back()));
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST(Log, NoLineOfAnyThreadFollowsTheLastOne) {
  const test::TempDir dir;
  Log log;
  log.set_trace_header_mode(LogHeader::kTime);
  ASSERT_TRUE(log.open(dir.path("log.txt").c_str(), false));
  std::atomic<int> written = 0;
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
          log.trace(LogLevel::kWarning, "busy");
          log.simple_trace("plain");
          ++written;
        }
      });
    }
    while (written < 100) std::this_thread::yield();
    log.trace_last(LogLevel::kError, "the end");
    const int at_end = written;
    while (written < at_end + 100) std::this_thread::yield();
  }
  log.trace_last(LogLevel::kInfo, "not written either");
  EXPECT_THAT(test::read_file(dir.path("log.txt")), testing::EndsWith("\t[error] the end\n"));
}

TEST(Log, WithItsLockOffALogStillWritesWholeNumberedLines) {
  const test::TempDir dir;
  Log log;
  log.set_trace_header_mode(LogHeader::kTimeCounter);
  ASSERT_TRUE(log.open(dir.path("log.txt").c_str(), false));
  ASSERT_TRUE(log.uses_thread_lock());
  log.use_thread_lock(false);
  EXPECT_FALSE(log.uses_thread_lock());
  log.trace(LogLevel::kInfo, "unlocked");
  log.simple_trace("plain");
  log.use_thread_lock(true);
  log.trace(LogLevel::kWarning, "locked");
  EXPECT_THAT(test::read_file(dir.path("log.txt")), MatchesRegex("[0-9:]{8}\\(0000001\\)\t\\[info \\] unlocked\nplain\n"
                                                                 "[0-9:]{8}\\(0000002\\)\t\\[warn \\] locked\n"));
}

TEST(Log, ALongMessageIsCut) {
  const test::LogCapture log;
  simple_tracef("%s", std::string(10000, 'x').c_str());
  EXPECT_EQ(log.text(), std::string(8191, 'x') + '\n');
}

TEST(Log, ACallbackMayLog) {
  const test::TempDir dir;
  Log log;
  log.open(dir.path("log.txt").c_str(), false);
  log.set_trace_callback([](const char*, void* self) { static_cast<Log*>(self)->simple_trace("echo"); }, &log);
  log.simple_trace("call");
  EXPECT_EQ(test::read_file(dir.path("log.txt")), "call\necho\n");
}

TEST(Log, EachLineOfAMessageHasItsOwnHeader) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a compiler's message\n", {"a compiler's message"}},
      {"0:2: error: one\r\n0:3: error: two\n", {"0:2: error: one", "0:3: error: two"}},
      {"a\n\nb", {"a", "", "b"}},
      {"", {""}},
  };
  for (const auto& [message, lines] : cases) {
    const test::TempDir dir;
    Log log;
    log.set_trace_header_mode(LogHeader::kTime);
    ASSERT_TRUE(log.open(dir.path("log.txt").c_str(), false));
    log.trace(LogLevel::kError, message);
    std::string expected;
    for (const std::string& line : lines) expected += "[0-9]{2}:[0-9]{2}:[0-9]{2}\t\\[error\\] " + line + "\n";
    EXPECT_THAT(test::read_file(dir.path("log.txt")), MatchesRegex(expected)) << message;
  }
}

TEST(Log, AFileThatCannotBeCreatedOrWrittenIsNamedOnceOnStandardError) {
  const test::TempDir dir;
  const std::string folder = dir.path("folder");
  std::filesystem::create_directory(folder);
  Log log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(log.open(folder.c_str(), false));
  EXPECT_FALSE(log.open(folder.c_str(), false));
  log.tracef(LogLevel::kInfo, "kept for the next file");
  ASSERT_TRUE(log.open("/dev/full", false));
  log.tracef(LogLevel::kInfo, "lost");
  log.tracef(LogLevel::kInfo, "lost too");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, MatchesRegex("[^:]+: Unable to create the log " + folder + ": Is a directory\n" +
                                   "[^:]+: Unable to write the log /dev/full: No space left on device\n"));
}

TEST(Log, ErrorLinesReachTheStandardErrorOnceEachUnlessTheCallerTellsThem) {
  Log log;
  testing::internal::CaptureStderr();
  log.tracef(LogLevel::kError, "before a prefix");
  log.echo_errors("prog: ");
  for (int i = 0; i < 3; ++i) log.tracef(LogLevel::kError, "Material - there is no texture a.png");
  log.tracef(LogLevel::kWarning, "a warning");
  log.tracef(LogLevel::kInfo, "a line");
  {
    const ConsoleQuiet quiet;
    log.tracef(LogLevel::kError, "told by the caller");
  }
  log.tell_console("the caller's own line");
  log.tracef(LogLevel::kError, "two\nlines");
  for (int i = 0; i < 120; ++i) log.tracef(LogLevel::kError, "fault %d", i);
  log.echo_errors("");
  log.tracef(LogLevel::kError, "after");
  LogMgr::get()->flush_terminal();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, testing::StartsWith("prog: Material - there is no texture a.png\nprog: the caller's own line\n"
                                          "prog: two\nprog: lines\nprog: fault 0\n"));
  EXPECT_THAT(errors, testing::EndsWith("prog: fault 96\nprog: More errors than these are in the log only.\n"));
  EXPECT_THAT(errors, Not(testing::AnyOf(HasSubstr("before"), HasSubstr("warning"), HasSubstr("a line"),
                                         HasSubstr("told by"), HasSubstr("after"))));
}

TEST(Log, ErrorLinesReachTheStandardErrorWhileTheStandardOutputHasEveryLine) {
  Log log;
  log.echo_errors("prog: ");
  log.send_to_terminal(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log.tracef(LogLevel::kError, "an attribute to mend");
  log.tracef(LogLevel::kInfo, "a line");
  LogMgr::get()->flush_terminal();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: an attribute to mend\n");
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              testing::AllOf(HasSubstr("an attribute to mend"), HasSubstr("a line")));
}

TEST(Log, HeldErrorLinesWaitForTheirReleaseOrAreDropped) {
  Log log;
  log.echo_errors("prog: ");
  testing::internal::CaptureStderr();
  log.hold_errors();
  log.tracef(LogLevel::kError, "held 1");
  log.tell_console("held 2");
  LogMgr::get()->flush_terminal();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  log.release_errors();
  log.tracef(LogLevel::kError, "after the release");
  log.hold_errors();
  log.tracef(LogLevel::kError, "of a step that fails");
  log.drop_errors();
  log.release_errors();  // a failed step's errors stay dropped
  log.tracef(LogLevel::kError, "after the failure");
  // A reload that mends the failure tells what was dropped when it comes back.
  log.hold_errors();
  log.tracef(LogLevel::kError, "of a step that fails");
  log.release_errors();
  LogMgr::get()->flush_terminal();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "prog: held 1\nprog: held 2\nprog: after the release\n"
            "prog: after the failure\nprog: of a step that fails\n");

  // A failed step that tells some of its causes itself lets the others through, such as the one that led to it.
  testing::internal::CaptureStderr();
  log.hold_errors();
  log.tracef(LogLevel::kError, "a mistyped attribute");
  log.tracef(LogLevel::kError, "the step's reason");
  log.release_errors_except([](std::string_view text) { return text == "the step's reason"; });
  log.tracef(LogLevel::kError, "the step's reason");
  LogMgr::get()->flush_terminal();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: a mistyped attribute\nprog: the step's reason\n");
}

TEST(Log, LinesFromBeforeTheFirstFileWaitForIt) {
  const test::TempDir dir;
  Log log;
  log.simple_trace("before any file");
  ASSERT_FALSE(log.open(dir.path("no folder/log.txt").c_str(), false));
  log.simple_trace("while none opens");
  ASSERT_TRUE(log.open(dir.path("first.txt").c_str(), false));
  log.simple_trace("after");
  EXPECT_EQ(test::read_file(dir.path("first.txt")), "before any file\nwhile none opens\nafter\n");
  ASSERT_TRUE(log.open(dir.path("second.txt").c_str(), false));
  EXPECT_EQ(test::read_file(dir.path("second.txt")), "") << "only the first file gets them";

  Log closed;
  closed.simple_trace("dropped");
  closed.close();
  ASSERT_TRUE(closed.open(dir.path("closed.txt").c_str(), false));
  EXPECT_EQ(test::read_file(dir.path("closed.txt")), "");
}

/// Ends the child of a death test with `status`. The test's body runs again in the child, which so makes a folder of
/// its own for the log at `path`: it is removed first, since the child's end runs no destructor.
[[noreturn]] void end_child(const std::string& path, int status) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
  std::_Exit(status);
}

/// Logs to a terminal that takes nothing, a pipe that nobody reads, far more than it holds; exits with 0 when neither
/// the threads that log nor the end waited for it, the file got every line and the terminal is told of the gap.
[[noreturn]] void log_to_a_terminal_that_takes_nothing(const std::string& path) {
  constexpr int kLines = 1000;
  alarm(60);  // A wait that never ends fails the test instead of holding it.
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) end_child(path, 1);
  {
    Log log;
    if (!log.open(path.c_str(), false)) end_child(path, 2);
    log.send_to_terminal(true);
    const auto write_lines = [&log](char letter) {
      for (int i = 0; i < kLines; ++i) log.simple_trace(std::string(1000, letter));
    };
    std::jthread other(write_lines, 'b');
    write_lines('a');
  }
  const auto start = std::chrono::steady_clock::now();
  LogMgr::get()->flush_terminal();
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) end_child(path, 3);
  if (std::ranges::count(test::read_file(path), '\n') != 2 * kLines) end_child(path, 4);

  std::string seen;
  while (!seen.ends_with("lines of the log are missing here: the terminal took none.)\n")) {
    char buffer[65536];
    const ssize_t count = read(ends[0], buffer, sizeof buffer);
    if (count <= 0) end_child(path, 5);
    seen.append(buffer, static_cast<std::size_t>(count));
  }
  end_child(path, seen.size() < 2 * kLines * 1001 ? 0 : 6);
}

TEST(Log, ATerminalThatTakesNothingHoldsNeitherTheThreadsThatLogNorTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::TempDir dir;
  EXPECT_EXIT(log_to_a_terminal_that_takes_nothing(dir.path("log.txt")), testing::ExitedWithCode(0), "");
}

/// Logs far more than a pipe and the copy's room hold to a reader that starts late and then takes a little at a
/// time, slower than the copy's room empties in a second; exits with 0 when the reader got every line, in order, and
/// no note of a gap. A terminal that takes text slowly is not one that takes nothing.
[[noreturn]] void log_to_a_terminal_that_is_late_and_slow(const std::string& path) {
  constexpr int kLines = 600;
  alarm(60);
  std::fflush(stdout);  // What the test has written so far is not the log's.
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) end_child(path, 1);
  close(ends[1]);
  std::string seen;
  std::jthread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    char buffer[4096];  // about 200 kB a second
    for (;;) {
      const ssize_t count = read(ends[0], buffer, sizeof buffer);
      if (count <= 0) return;
      seen.append(buffer, static_cast<std::size_t>(count));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  {
    Log log;
    if (!log.open(path.c_str(), false)) end_child(path, 2);
    log.send_to_terminal(true);
    for (int i = 0; i < kLines; ++i) log.simple_trace(std::to_string(i) + ' ' + std::string(1000, 'a'));
  }
  LogMgr::get()->flush_terminal();
  // The reader sees the end of the pipe once all that was written is read.
  if (dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO) != STDOUT_FILENO) end_child(path, 4);
  reader.join();
  std::string expected;
  for (int i = 0; i < kLines; ++i) expected += std::to_string(i) + ' ' + std::string(1000, 'a') + '\n';
  end_child(path, seen == expected ? 0 : 3);
}

TEST(Log, ATerminalThatIsLateAndSlowLosesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::TempDir dir;
  EXPECT_EXIT(log_to_a_terminal_that_is_late_and_slow(dir.path("log.txt")), testing::ExitedWithCode(0), "");
}

/// Writes to the standard output and logs in turn; exits with 0 when the terminal got each text before the lines
/// logged after it, as it does when both go through the one stream.
[[noreturn]] void write_and_log_in_turn(const std::string& path) {
  alarm(60);
  std::fflush(stdout);  // What the test has written so far is not the log's.
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) end_child(path, 1);
  {
    Log log;
    if (!log.open(path.c_str(), false)) end_child(path, 2);
    log.send_to_terminal(true);
    for (const char* step : {"1", "3"}) {
      std::fputs("written ", stdout);
      std::fputs(step, stdout);
      std::fputc('\n', stdout);
      log.simple_trace(std::string("logged ") + step);
      LogMgr::get()->flush_terminal();
    }
  }
  std::fflush(stdout);
  close(STDOUT_FILENO);
  close(ends[1]);
  std::string seen;
  char buffer[4096];
  for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
    seen.append(buffer, static_cast<std::size_t>(count));
  end_child(path, seen == "written 1\nlogged 1\nwritten 3\nlogged 3\n" ? 0 : 3);
}

TEST(Log, TheTerminalGetsWhatWasWrittenToItBeforeTheLinesLoggedAfter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::TempDir dir;
  EXPECT_EXIT(write_and_log_in_turn(dir.path("log.txt")), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tvc
