#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "core/runtime/thread.h"
#include "engine/core/signal_queue.h"

namespace tve {

/// A named value that scripts and the host send each other.
struct Core3D_Message {
  static constexpr size_t kNameSize = 128;  ///< With the closing zero.

  std::string name;
  float value = 0;
};

/// The engine-wide queues of signals, named messages and network texts. All are first in, first out, safe on any
/// thread, and emptied when the engine core stops.
class EventQueues {
 public:
  int post_signal(int value) { return signals_.post_signal(value); }
  int get_signal() { return signals_.get_signal(); }

  /// Keeps the first 127 characters of the name; a null name is an empty one.
  int post_message(const char* name, float value);

  /// Takes the oldest message; 0 when there is none. `name` holds Core3D_Message::kNameSize characters. Either
  /// pointer may be null.
  int get_message(char* name, float* value);

  /// Answers 0 for a null text.
  int network_messages_push(const char* text);

  /// Removes and returns the text at a position, 0 being the oldest.
  std::optional<std::string> network_messages_take(size_t index = 0);
  size_t network_messages_get_num() const;
  void network_messages_clear();

  void clear();

 private:
  SignalQueue signals_;
  mutable tvc::ThreadLock lock_;
  std::deque<Core3D_Message> messages_;
  std::deque<std::string> network_messages_;
};

}  // namespace tve
