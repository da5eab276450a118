#include "sdk/runtime/shared_block.h"

#include <sys/wait.h>

#include <csignal>

#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

class SharedBlock : public SdkTest {
 protected:
  SharedBlock() { add_demo("scripted", "scene.xml"); }
  ~SharedBlock() override {
    kill_other();
    qz_shmem_terminate();
    if (block()) tvc::utils::shmem_kill(QZ.shmem_name);
  }

  /// Starts another process, which creates the block and is in the middle of the demo.
  void start_other() {
    other_ = fork();
    if (other_ == 0) {
      qz_shmem_init();
      qz_shmem_demo_set_running_state("scripted", true);
      tvc::utils::copy_text(block()->screen_name, "Ada");
      raise(SIGSTOP);
      _exit(0);
    }
    waitpid(other_, nullptr, WUNTRACED);
  }

  void kill_other() {
    if (other_ > 0) kill(other_, SIGKILL), waitpid(std::exchange(other_, 0), nullptr, 0);
  }

  static QZ_SharedBlock* block() {
    return static_cast<QZ_SharedBlock*>(tvc::utils::shmem_map(QZ.shmem_name, sizeof(QZ_SharedBlock)));
  }

 private:
  pid_t other_ = 0;
};

TEST_F(SharedBlock, APresetIsRefusedWhileAnotherInstanceRunsTheDemo) {
  start_other();
  qz::app_set_param_str("app_name", "Host");
  qz::init(nullptr);
  EXPECT_EQ(qz_shmem_get_num_instances(), 2u);
  EXPECT_EQ(QZ.app_submit_score_screen_name, "Ada");

  QZ.init_benchmark_preset(320, 200);
  qz::app_set_param_str("demo_name", "scripted");
  EXPECT_EQ(told([] { EXPECT_EQ(qz::run_demo(nullptr, nullptr), 0); }),
            "Benchmark PRESET - demo scripted is already running...\n"
            "In benchmark mode, only one instance of Host is allowed.\n");
  EXPECT_EQ(qz_shmem_num_running_demos(), 1);
  qz::terminate();
  EXPECT_EQ(block()->num_instances, 1u) << "only its creator removes the block";
}

TEST_F(SharedBlock, AKilledInstanceDoesNotBlockTheNext) {
  start_other();
  kill_other();
  ASSERT_TRUE(qz_shmem_is_available());
  qz_shmem_init();
  EXPECT_FALSE(qz_shmem_any_demo_is_running());
  EXPECT_EQ(qz_shmem_get_num_instances(), 1u);
}

TEST_F(SharedBlock, AMarkOfAKilledInstanceGoesWhileAnotherStaysAttached) {
  start_other();
  const pid_t witness = fork();
  if (witness == 0) {
    block();
    raise(SIGSTOP);
    _exit(0);
  }
  waitpid(witness, nullptr, WUNTRACED);
  kill_other();

  qz_shmem_init();
  EXPECT_EQ(tvc::utils::shmem_count_attachments(QZ.shmem_name), 2);
  EXPECT_FALSE(qz_shmem_demo_is_running("scripted"));
  EXPECT_EQ(qz_shmem_num_running_demos(), 0);
  EXPECT_EQ(block()->slots[0].running, 0u) << "the mark is cleared for launchers too";
  qz_shmem_demo_set_running_state("scripted", true);
  EXPECT_TRUE(qz_shmem_demo_is_running("scripted")) << "a live instance's mark holds";
  kill(witness, SIGKILL);
  waitpid(witness, nullptr, 0);
}

TEST_F(SharedBlock, ALauncherFindsTheScoreAtItsOffsets) {
  EXPECT_EQ(qz_shmem_num_running_demos(), -1);
  for (int i = 1; i <= 20; ++i) add_demo(std::to_string(i).c_str());
  qz::app_set_param_4i("app_version", 2, 11, 1, 4);
  qz_shmem_init();
  EXPECT_EQ(qz_shmem_demo_set_running_state("20", true), 0) << "there are only 20 slots";
  ASSERT_EQ(qz_shmem_demo_set_score_data("1", 1234, 60000, 20, 1920, 1080, std::string(80, 'r').c_str()), 1);

  const char* bytes = reinterpret_cast<const char*>(block());
  const char* slot = bytes + 12 + 160;
  const auto* numbers = reinterpret_cast<const unsigned*>(slot + 72);
  EXPECT_EQ(std::string_view(bytes, 8), "QZ5A\x02\x0B\x01\x04");
  EXPECT_THAT(std::vector(numbers, numbers + 5), testing::ElementsAre(1234, 60000, 20, 1920, 1080));
  EXPECT_EQ(slot + 96, std::string(63, 'r'));
  qz_shmem_terminate();
  EXPECT_FALSE(qz_shmem_is_available());
}

}  // namespace
