#include "engine/core/script_locks.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include "engine/core/script_threads.h"

namespace tve {

// Not a plain mutex: a script may release a lock that it does not hold, end while it holds one, or kill one that
// other threads wait for.
struct ScriptLocks::Lock {
  std::mutex mutex;
  // Also woken by the stop that ends the waiter's sleep.
  std::condition_variable_any changed;
  std::optional<tvc::Thread> holder;
  bool killed = false;
};

size_t ScriptLocks::thread_lock_create() {
  const tvc::ScopedLock list_lock(lock_);
  locks_.push_back(std::make_shared<Lock>());
  return locks_.size() - 1;
}

int ScriptLocks::thread_lock_acquire(size_t handle) {
  const std::shared_ptr<Lock> lock = find(handle);
  if (!lock) return 0;
  const std::stop_token stop = ScriptThreads::wait_token();
  std::unique_lock guard(lock->mutex);
  if (lock->holder == tvc::Thread()) return 0;
  if (!lock->changed.wait(guard, stop, [&] { return !lock->holder || lock->killed; })) return 0;
  if (lock->killed) return 0;
  lock->holder.emplace();
  return 1;
}

int ScriptLocks::thread_lock_release(size_t handle) {
  const std::shared_ptr<Lock> lock = find(handle);
  if (!lock) return 0;
  const std::lock_guard guard(lock->mutex);
  if (lock->holder != tvc::Thread()) return 0;
  lock->holder.reset();
  lock->changed.notify_one();
  return 1;
}

void ScriptLocks::thread_lock_kill_all() {
  const tvc::ScopedLock list_lock(lock_);
  for (const auto& lock : std::exchange(locks_, {})) {
    const std::lock_guard guard(lock->mutex);
    lock->killed = true;
    lock->changed.notify_all();
  }
}

std::shared_ptr<ScriptLocks::Lock> ScriptLocks::find(size_t handle) {
  const tvc::ScopedLock list_lock(lock_);
  return handle < locks_.size() ? locks_[handle] : nullptr;
}

}  // namespace tve
