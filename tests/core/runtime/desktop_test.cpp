#include "core/runtime/desktop.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime/shared_memory.h"
#include "core/runtime/thread.h"
#include "tests/support/paths.h"

namespace tvc::utils {
namespace {

/// For what another process brings about.
template <typename Condition>
bool eventually(Condition holds) {
  for (int attempt = 0; attempt < 1000 && !holds(); ++attempt) thread_sleep(10);
  return holds();
}

TEST(Desktop, AnAddressReachesTheOpenerUntouched) {
  const test::TempDir dir;
  const test::KeptVariable path("PATH");
  chmod(dir.write("xdg-open", "#!/bin/sh\nprintf '%s|%s' $# \"$1\" > " + dir.path("got")).c_str(), 0700);
  setenv("PATH", dir.path().c_str(), 1);
  EXPECT_FALSE(open_url("--help"));
  EXPECT_TRUE(open_url("http://a/?b c;$(d)"));
  EXPECT_TRUE(eventually([&] { return test::read_file(dir.path("got")) == "1|http://a/?b c;$(d)"; }));
  setenv("PATH", dir.path("none").c_str(), 1);
  EXPECT_FALSE(open_url("http://a/"));
}

// What the browser holds stays held after the run: a listening socket, above all, whose port the next run wants.
TEST(Desktop, TheOpenerGetsOnlyTheStandardStreamsInASessionOfItsOwn) {
  const test::TempDir dir;
  const test::KeptVariable path("PATH");
  // What the opener holds, in the order of its descriptors, its session, and the signals that it ignores.
  chmod(dir.write("xdg-open", "#!/bin/sh\nls -v /proc/$$/fd > " + dir.path("fds") + "; ps -o sid= -p $$ > " +
                                  dir.path("sid") + "; grep SigIgn /proc/$$/status > " + dir.path("got.part") +
                                  "; mv " + dir.path("got.part") + " " + dir.path("ignored"))
            .c_str(),
        0700);
  setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);
  const int kept_file = open(dir.path("xdg-open").c_str(), O_RDONLY);  // not closed on exec, as io.open's files
  ASSERT_TRUE(kept_file >= 3 && kept_file < 10) << kept_file;          // the shell keeps its own from 10 on
  EXPECT_TRUE(open_url("http://a/"));
  ASSERT_TRUE(eventually([&] { return !test::read_file(dir.path("ignored")).empty(); }));
  close(kept_file);
  std::istringstream listed(test::read_file(dir.path("fds")));
  std::vector<int> descriptors;
  for (int descriptor = 0; listed >> descriptor && descriptor < 10;) descriptors.push_back(descriptor);
  EXPECT_THAT(descriptors, testing::ElementsAre(0, 1, 2));
  EXPECT_NE(std::stoi(test::read_file(dir.path("sid"))), getsid(0));
  // glibc keeps signals 32 and 33 for itself, which a program cannot give their default action: the standard ones
  // count.
  const std::string ignored = test::read_file(dir.path("ignored"));
  EXPECT_EQ(std::stoull(ignored.substr(ignored.find('\t') + 1), nullptr, 16) & 0x7fffffffULL, 0U) << ignored;
}

TEST(Desktop, ReadsAnotherProgramsClipboardOfAnyLength) {
  const test::TempDir dir;
  for (const std::string& text : {std::string("gr\xC3\xBC\xC3\x9F"), std::string(3'000'000, 'x') + "end"}) {
    ASSERT_EQ(std::system(("xclip -selection clipboard >/dev/null 2>&1 " + dir.write("text", text)).c_str()), 0);
    EXPECT_TRUE(eventually([&] { return clipboard_get_text_v2() == text; })) << text.size();
  }
}

TEST(Desktop, FindsOpenGlOnlyWithADisplay) {
  int major = 0, width = 0;
  EXPECT_TRUE(check_opengl_support(&major, nullptr));
  EXPECT_GE(major, 3);
  EXPECT_TRUE(get_desktop_resolution(&width, nullptr) && width > 0);
  const test::KeptVariable display("DISPLAY");
  unsetenv("DISPLAY");
  EXPECT_FALSE(check_opengl_support(&major, nullptr));
  EXPECT_FALSE(get_desktop_resolution(&width, nullptr));
  EXPECT_FALSE(clipboard_get_text_v2());
}

TEST(SharedMemory, IsSharedBetweenProcessesByName) {
  shmem_linux_set_key_mode("atoi");
  const std::string name = std::to_string(0x54000000 + getpid());
  EXPECT_FALSE(shmem_create("no number", 64, ShmemAccess::kOwnerOnly));
  EXPECT_EQ(shmem_map(name, 64), nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (shmem_create(name, 64, ShmemAccess::kOwnerOnly)) std::strcpy(static_cast<char*>(shmem_map(name, 64)), "hello");
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(shmem_is_available(name, 65));
  EXPECT_STREQ(static_cast<char*>(shmem_map(name, 64)), "hello");
  EXPECT_EQ(shmem_map(name, 65), nullptr);
  shmem_kill(name);
  EXPECT_FALSE(shmem_is_available(name, 64));
  EXPECT_FALSE(shmem_unmap(name));
}

}  // namespace
}  // namespace tvc::utils
