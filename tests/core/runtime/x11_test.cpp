#include "core/runtime/x11.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "core/runtime/log.h"
#include "tests/support/paths.h"

// After GoogleTest, whose names some of its macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tvc::x11 {
namespace {

class WindowProperties : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(connection_) << "no X display"; }

  void put(Atom type, int format, const void* items, int count) {
    XChangeProperty(display_, window_, name_, type, format, PropModeReplace, static_cast<const unsigned char*>(items),
                    count);
    XSync(display_, False);
  }

  WindowProperty read(bool remove) { return read_property(display_, window_, name_, remove); }

  const Connection connection_ = open_display();
  Display* const display_ = connection_.get();
  const Window window_ = display_ ? XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0) : 0;
  const Atom name_ = display_ ? atom(display_, "TARVON_TEST_PROPERTY") : 0;
};

TEST_F(WindowProperties, TextIsReadWholeAndDeletedOnlyWhenAsked) {
  std::string text(100'000, 'x');
  text[1] = '\0';
  text.back() = 'y';
  put(XA_STRING, 8, text.data(), static_cast<int>(text.size()));

  for (const bool remove : {false, true}) {
    const WindowProperty got = read(remove);
    EXPECT_EQ(got.type, XA_STRING);
    EXPECT_EQ(got.format, 8);
    EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), text);
  }
  const WindowProperty gone = read(false);
  EXPECT_EQ(gone.type, 0u);
  EXPECT_EQ(gone.format, 0);
  EXPECT_TRUE(gone.bytes.empty());
}

TEST_F(WindowProperties, ThirtyTwoBitItemsArriveAsLongs) {
  const long items[] = {1, 0x7FFFFFFF, 42};
  put(XA_CARDINAL, 32, items, 3);
  const WindowProperty got = read(false);
  EXPECT_EQ(got.format, 32);
  ASSERT_EQ(got.bytes.size(), sizeof items);
  std::vector<long> values(3);
  std::memcpy(values.data(), got.bytes.data(), sizeof items);
  EXPECT_EQ(values, std::vector<long>(std::begin(items), std::end(items)));
}

// Without the wake these waits, which have no time limit, would never end.
TEST(Wakeup, EndsAWaitWithoutAnEventFromThisOrAnotherThreadAndIsTakenByIt) {
  const Connection connection = open_display();
  ASSERT_TRUE(connection) << "no X display";
  const Wakeup wakeup;
  EXPECT_FALSE(wakeup.take());

  wakeup.wake();
  wakeup.wake();
  EXPECT_FALSE(wait_for_event(connection.get(), -1, &wakeup)) << "no event is pending";
  EXPECT_FALSE(wakeup.take()) << "the wait took both wakes";

  std::thread waker([&] { wakeup.wake(); });
  EXPECT_FALSE(wait_for_event(connection.get(), -1, &wakeup));
  waker.join();
  EXPECT_FALSE(wakeup.take());

  wakeup.wake();
  EXPECT_TRUE(wakeup.take());
  EXPECT_FALSE(wakeup.take());
}

// Several threads, each on a connection of its own, find their connections gone at once: one of them ends the process,
// and the others never come back into their calls, nor end it a second time.
TEST(LostConnection, EndsTheProcessOnceWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes to this test's folder
  const test::TempDir folder;
  const std::string log = folder.path("log.txt");
  const auto lose_connections = [&] {
    // The default log may have been used by earlier tests.
    LogMgr::get()->stop();
    LogMgr::get()->start(log.c_str(), true);
    LogMgr::get()->get_default_log()->write_to_file(true);
    // A program's echo of its error lines on the standard error: the line comes there once, all the same.
    LogMgr::get()->get_default_log()->echo_errors("program: ");
    init();
    constexpr int kThreads = 4;
    std::vector<Connection> connections(kThreads);
    for (Connection& connection : connections) {
      connection = open_display();
      // The server's answers no longer arrive, as if it had ended.
      if (!connection || shutdown(XConnectionNumber(connection.get()), SHUT_RD) != 0) std::_Exit(2);
    }
    std::latch ready(kThreads);
    std::vector<std::jthread> threads;
    for (Connection& connection : connections) {
      threads.emplace_back([&ready, display = connection.get()] {
        ready.arrive_and_wait();
        XSync(display, False);
        std::_Exit(3);
      });
    }
  };
  EXPECT_EXIT(lose_connections(), testing::ExitedWithCode(1),
              "^program: The connection to the X server [^\n]+ is lost: ending at once\\.\n$");
  const std::string written = test::read_file(log);
  EXPECT_EQ(written.find("is lost"), written.rfind("is lost")) << written;
  EXPECT_NE(written.find("[error] The connection to the X server"), std::string::npos) << written;
}

}  // namespace
}  // namespace tvc::x11
