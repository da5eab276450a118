#pragma once

#include <deque>

#include "core/runtime/thread.h"

namespace tve {

/// Non-zero integers, first in, first out, for any thread.
class SignalQueue {
 public:
  /// Refuses 0, which readers could not tell from an empty queue.
  int post_signal(int value);

  /// Removes and returns the oldest signal; 0 when there is none.
  int get_signal();

  /// The oldest signal, left in place; 0 when there is none.
  int peek_signal() const;

  void clear();

 private:
  mutable tvc::ThreadLock lock_;
  std::deque<int> signals_;
};

}  // namespace tve
