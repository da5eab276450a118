#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace tvc {

/// The identity of a thread: of the one that made it, until update() is called.
/// `stored == Thread()` tells whether the caller is that thread.
class Thread {
 public:
  void update() { id_ = pthread_self(); }
  bool is_equal(const Thread& other) const { return pthread_equal(id_, other.id_) != 0; }
  bool operator==(const Thread& other) const { return is_equal(other); }

 private:
  pthread_t id_ = pthread_self();
};

/// A mutex, not recursive. Hold it through a ScopedLock wherever a scope will do.
class ThreadLock {
 public:
  ThreadLock() = default;
  ~ThreadLock() { pthread_mutex_destroy(&mutex_); }
  ThreadLock(const ThreadLock&) = delete;
  ThreadLock& operator=(const ThreadLock&) = delete;

  void acquire() { pthread_mutex_lock(&mutex_); }
  void release() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

/// A lock of one atomic word, not recursive, for data that is taken very often and seldom wanted by two threads at
/// once: taking and giving back a free lock cost an atomic exchange each, inline. A thread that finds it taken sleeps
/// until the holder gives it back, and only then does giving it back wake anyone.
class WordLock {
 public:
  WordLock() = default;
  WordLock(const WordLock&) = delete;
  WordLock& operator=(const WordLock&) = delete;

  void acquire() {
    int free = kFree;
    if (!state_.compare_exchange_strong(free, kTaken, std::memory_order_acquire)) [[unlikely]]
      wait();
  }
  void release() {
    if (state_.exchange(kFree, std::memory_order_release) == kWanted) [[unlikely]]
      state_.notify_one();
  }

 private:
  static constexpr int kFree = 0, kTaken = 1, kWanted = 2;  // kWanted: taken, and someone may sleep on it

  [[gnu::noinline, gnu::cold]] void wait();

  std::atomic<int> state_ = kFree;
};

/// Holds a ThreadLock or a WordLock for its own lifetime.
template <typename Lock>
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(Lock& lock) : lock_(lock) { lock_.acquire(); }
  ~ScopedLock() { lock_.release(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lock& lock_;
};

namespace utils {

/// Yields the processor, then sleeps that long, even when signals arrive.
void thread_sleep(std::uint64_t milliseconds);

}  // namespace utils
}  // namespace tvc
