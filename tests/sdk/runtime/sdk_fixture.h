#pragma once

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "core/runtime/shared_memory.h"
#include "core/runtime/text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/qz.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

/// The SDK, not yet started, with an application directory and a shared block of its own. It relies on each test
/// having a process to itself.
class SdkTest : public testing::Test {
 protected:
  SdkTest() {
    for (const char* name : {"data", "keys.conf"}) {
      std::filesystem::create_symlink(test::build_path("bin/") + name, dir.path(name));
    }
    QZ.app_dir_dev_mode = dir.path();
    constexpr int kFirstKey = 0x5D000000;
    tvc::utils::shmem_linux_set_key_mode("atoi");
    QZ.shmem_name = std::to_string(kFirstKey + getpid());
  }
  ~SdkTest() override { qz::terminate(); }

  static void add_demo(const char* code, const char* scene_file = nullptr) {
    qz::demo_info info{.type = scene_file ? qz::kScriptedDemo : qz::kBuiltInDemo, .id = 1};
    tvc::utils::copy_text(info.code, code);
    tvc::utils::copy_text(info.filename, tvc::utils::view(scene_file));
    qz::add_demo(&info);
  }

  /// What the action prints on the console, which a thread of the log writes soon after.
  template <typename Action>
  static std::string printed(Action action) {
    testing::internal::CaptureStdout();
    action();
    return test::captured_stdout();
  }

  /// What the action tells the standard error, without the program's name before each line.
  template <typename Action>
  static std::string told(Action action) {
    testing::internal::CaptureStderr();
    action();
    return test::captured_stderr_lines();
  }

  test::TempDir dir;
};
