#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/runtime/thread.h"

namespace tve {

/// The locks with which scripts on different threads exclude each other. A lock's handle is its position.
class ScriptLocks {
 public:
  size_t thread_lock_create();

  /// Waits until the caller holds the lock. Answers 0 for an unknown handle, when the caller holds the lock already,
  /// when the lock is killed during the wait, and when what ends the caller's `ScriptThreads::sleep` ends the wait.
  int thread_lock_acquire(size_t handle);

  /// Answers 0, and does nothing, unless the caller holds the lock.
  int thread_lock_release(size_t handle);

  /// Forgets every lock, and wakes the threads that wait for one.
  void thread_lock_kill_all();

 private:
  struct Lock;

  std::shared_ptr<Lock> find(size_t handle);

  tvc::ThreadLock lock_;
  std::vector<std::shared_ptr<Lock>> locks_;
};

}  // namespace tve
