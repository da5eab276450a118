#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tvc {

/// A thread that does a task again and again, with pauses that `wake` and `stop` cut short. Any thread but its own may
/// call these.
class PeriodicThread {
 public:
  /// Does the work once and returns the pause that follows, in milliseconds.
  using Task = std::function<std::uint64_t()>;

  ~PeriodicThread() { stop(); }

  /// The first pass begins at once. A running thread keeps its task. False when no thread can be made.
  bool start(Task task);
  /// Has the next pass begin without waiting for the end of the pause.
  void wake();
  /// Returns when the pass under way, if any, has ended.
  void stop();

 private:
  void run(const Task& task);
  void raise(bool& flag);

  std::mutex control_;  ///< Guards `thread_`.
  std::thread thread_;
  std::mutex flags_;
  std::condition_variable changed_;
  bool stop_requested_ = false;
  bool woken_ = false;
};

}  // namespace tvc
