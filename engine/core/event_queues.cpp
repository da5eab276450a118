#include "engine/core/event_queues.h"

#include <utility>

#include "core/runtime/text.h"

namespace tve {

int EventQueues::post_message(const char* name, float value) {
  std::string kept(tvc::utils::view(name).substr(0, Core3D_Message::kNameSize - 1));
  const tvc::ScopedLock lock(lock_);
  messages_.push_back({std::move(kept), value});
  return 1;
}

int EventQueues::get_message(char* name, float* value) {
  const tvc::ScopedLock lock(lock_);
  if (messages_.empty()) return 0;
  tvc::utils::copy_text(name, Core3D_Message::kNameSize, messages_.front().name);
  if (value) *value = messages_.front().value;
  messages_.pop_front();
  return 1;
}

int EventQueues::network_messages_push(const char* text) {
  if (!text) return 0;
  const tvc::ScopedLock lock(lock_);
  network_messages_.emplace_back(text);
  return 1;
}

std::optional<std::string> EventQueues::network_messages_take(size_t index) {
  const tvc::ScopedLock lock(lock_);
  if (index >= network_messages_.size()) return std::nullopt;
  std::string text = std::move(network_messages_[index]);
  network_messages_.erase(network_messages_.begin() + static_cast<ptrdiff_t>(index));
  return text;
}

size_t EventQueues::network_messages_get_num() const {
  const tvc::ScopedLock lock(lock_);
  return network_messages_.size();
}

void EventQueues::network_messages_clear() {
  const tvc::ScopedLock lock(lock_);
  network_messages_.clear();
}

void EventQueues::clear() {
  signals_.clear();
  const tvc::ScopedLock lock(lock_);
  messages_.clear();
  network_messages_.clear();
}

}  // namespace tve
