#include "engine/host_api/messages.h"

#include <algorithm>
#include <cstring>

#include "engine/core/core3d.h"
#include "engine/core/event_queues.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

template <typename Action>
auto with_queues(Action action) {
  return with_core([&](Core3D& core) { return action(core.events()); });
}

}  // namespace

int TVE_C_Utils_Core3DPostSignal(int signal) {
  return with_queues([&](EventQueues& queues) { return queues.post_signal(signal); });
}

int TVE_C_Utils_Core3DGetSignal(int* signal) {
  return signal && with_queues([&](EventQueues& queues) { *signal = queues.get_signal(); });
}

int TVE_C_Utils_Core3DPostMessage(const char* name, float value) {
  return with_queues([&](EventQueues& queues) { return queues.post_message(name, value); });
}

int TVE_C_Utils_Core3DGetMessage(char* name, float* value) {
  return with_queues([&](EventQueues& queues) { return queues.get_message(name, value); });
}

int tve_utils_network_messages_push(const char* text) {
  return with_queues([&](EventQueues& queues) { return queues.network_messages_push(text); });
}

int tve_utils_network_messages_pop(char* text, size_t max_length, size_t* length) {
  return tve_utils_network_messages_get_by_index(0, text, max_length, length);
}

int tve_utils_network_messages_get_by_index(size_t index, char* text, size_t max_length, size_t* length) {
  const auto message = with_queues([&](EventQueues& queues) { return queues.network_messages_take(index); });
  if (!message) {
    put(length, size_t{0});
    return 0;
  }
  // Exactly `max_length` characters: the text, then zeros; a text as long as that has no terminator.
  if (text) std::strncpy(text, message->c_str(), max_length);
  put(length, std::min(message->size(), max_length));
  return 1;
}

int tve_utils_network_messages_get_num_(size_t* count) {
  return count && with_queues([&](EventQueues& queues) { *count = queues.network_messages_get_num(); });
}

int tve_utils_network_messages_clear() {
  return with_queues([](EventQueues& queues) { queues.network_messages_clear(); });
}
