// The engine core's small channels and registries, which need no window.

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "engine/core/dropped_files.h"
#include "engine/core/event_queues.h"
#include "engine/core/memory_buffers.h"
#include "engine/core/script_locks.h"
#include "engine/core/shared_variables.h"

namespace tve {
namespace {

using Variable = SharedVariables::Variable;

constexpr int kThreads = 4;
constexpr int kRounds = 2000;

/// Runs `step(thread, round)` on several threads at once.
template <typename Step>
void hammer(Step step) {
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([=] {
      for (int round = 0; round < kRounds; ++round) step(thread, round);
    });
  }
}

TEST(EventQueues, MessagesComeBackInOrderWithTheirNamesCut) {
  EventQueues queues;
  queues.post_message(std::string(200, 'n').c_str(), 1);
  queues.post_message(nullptr, 2);
  char name[Core3D_Message::kNameSize];
  float value = 0;
  EXPECT_TRUE(queues.get_message(name, nullptr));
  EXPECT_EQ(name, std::string(127, 'n'));
  EXPECT_TRUE(queues.get_message(nullptr, &value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(queues.get_message(name, &value));

  for (const char* text : {"a", "b", "c"}) queues.network_messages_push(text);
  EXPECT_EQ(queues.network_messages_take(1), "b");
  EXPECT_EQ(queues.network_messages_take(2), std::nullopt);
  EXPECT_EQ(queues.network_messages_take(), "a");
}

TEST(EventQueues, NothingIsLostBetweenThreads) {
  EventQueues queues;
  DroppedFiles files;
  std::atomic<int> received = 0;
  hammer([&](int, int) {
    queues.post_signal(1);
    queues.post_message("m", 1);
    files.drop_files_add("file");
    received += queues.get_signal() + queues.get_message(nullptr, nullptr);
  });
  EXPECT_EQ(received, 2 * kThreads * kRounds);
  EXPECT_EQ(files.drop_files_get_num_files(), size_t{kThreads * kRounds});
}

TEST(DroppedFiles, NamesAreCutToTheCallersBuffer) {
  DroppedFiles files;
  files.drop_files_add("picture.png");
  files.drop_files_add_w(L"bild.png");
  char name[4];
  wchar_t wide_name[5];
  EXPECT_TRUE(files.drop_files_get_file_by_index(0, name, std::size(name)));
  EXPECT_STREQ(name, "pic");
  EXPECT_TRUE(files.drop_files_get_file_by_index_w(0, wide_name, std::size(wide_name)));
  EXPECT_STREQ(wide_name, L"bild");
  EXPECT_FALSE(files.drop_files_get_file_by_index(0, name, 0));
  EXPECT_FALSE(files.drop_files_get_file_by_index(1, name, std::size(name)));
}

TEST(SharedVariables, ArraysHaveOneTypeAndFixedBounds) {
  Variable variable("old");
  EXPECT_FALSE(variable.init("new", "integer", 0));
  EXPECT_EQ(variable.get_name(), "old");
  EXPECT_EQ(variable.get_type(), Variable::Type::kFloat);

  ASSERT_TRUE(variable.init("new", "integer", 4));
  variable.set_value_int(3, 7);
  variable.set_value_int(4, 7);
  variable.set_value_str(0, "text");
  EXPECT_EQ(variable.get_value_int(3), 7);
  EXPECT_EQ(variable.get_value_int(4), 0);
  EXPECT_STREQ(variable.get_value_str(0), "");

  ASSERT_TRUE(variable.init("new", "wstring", 100));
  variable.set_value_wstr(99, L"wide");
  EXPECT_STREQ(variable.get_value_wstr(99), L"wide");
  EXPECT_EQ(variable.get_value_int(99), 0);

  EXPECT_FALSE(variable.init("new", "Integer", 4));
  EXPECT_FALSE(variable.init("new", "real", SIZE_MAX));
  EXPECT_EQ(variable.get_type(), Variable::Type::kNone);
}

TEST(SharedVariables, ThreadsCreateUseAndKillThemSideBySide) {
  SharedVariables variables;
  const int oldest = variables.create("count", "integer", 1);
  variables.create("count", "integer", 1);
  hammer([&](int thread, int) {
    variables.with("count", [](Variable& v) { v.set_value_int(0, v.get_value_int(0) + 1); });
    const std::string own = std::to_string(thread);
    variables.create(own.c_str(), "string", 2);
    variables.with(std::to_string((thread + 1) % kThreads).c_str(), [](Variable& v) {
      v.set_value_str(1, "seen");
      EXPECT_STREQ(v.get_value_str(1), "seen") << "listed before its array was there";
    });
    EXPECT_TRUE(variables.kill(own.c_str()));
  });
  EXPECT_TRUE(variables.with(oldest, [](Variable& v) { EXPECT_EQ(v.get_value_int(0), kThreads * kRounds); }));
  EXPECT_FALSE(variables.kill("Count"));
}

TEST(ScriptLocks, TheyExcludeAndSurviveScriptSlips) {
  ScriptLocks locks;
  const size_t lock = locks.thread_lock_create();
  int count = 0;
  hammer([&](int, int) {
    locks.thread_lock_acquire(lock);
    ++count;
    locks.thread_lock_release(lock);
  });
  EXPECT_EQ(count, kThreads * kRounds);

  EXPECT_FALSE(locks.thread_lock_acquire(lock + 1));
  EXPECT_FALSE(locks.thread_lock_release(lock)) << "nobody holds it";
  EXPECT_TRUE(locks.thread_lock_acquire(lock));
  EXPECT_FALSE(locks.thread_lock_acquire(lock)) << "a second time would wait for ever";

  auto waiter = std::async(std::launch::async, [&] { return locks.thread_lock_acquire(lock); });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  locks.thread_lock_kill_all();
  EXPECT_FALSE(waiter.get());
}

TEST(MemoryBuffers, OnlyAddressesInsideALiveBlockAreKnown) {
  MemoryBuffers buffers;
  const uint8_t* block = buffers.memory_buffer_new(tvc::Bytes(10)).data();
  buffers.memory_buffer_del(block + 1);
  EXPECT_EQ(buffers.bytes_from(block + 3).size(), 7u);
  EXPECT_TRUE(buffers.bytes_from(block + 10).empty());
  EXPECT_TRUE(buffers.bytes_from(nullptr).empty());
  buffers.memory_buffer_del(block);
  EXPECT_TRUE(buffers.bytes_from(block).empty());
}

}  // namespace
}  // namespace tve
