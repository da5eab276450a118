#pragma once

#include <pthread.h>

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

/// Holds a ThreadLock for its own lifetime.
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(ThreadLock& lock) : lock_(lock) { lock_.acquire(); }
  ~ScopedLock() { lock_.release(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  ThreadLock& lock_;
};

namespace utils {

/// Yields the processor, then sleeps that long, even when signals arrive.
void thread_sleep(std::uint64_t milliseconds);

}  // namespace utils
}  // namespace tvc
