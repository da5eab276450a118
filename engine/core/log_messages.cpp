#include "engine/core/log_messages.h"

#include <utility>

#include "core/runtime/text.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

constexpr size_t kMaxMessageLength = 65535;

size_t index_of(LogMessages::List list) { return static_cast<size_t>(list); }

}  // namespace

void LogMessages::add(List list, std::string message) {
  if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
  if (list == List::kGpuProgram || list == List::kPython) Utils::trace(message.c_str());
  if (list == List::kMissingFile) Utils::tracef_warning("%s", message.c_str());
  const tvc::ScopedLock lock(lock_);
  lists_[index_of(list)].push_back(std::move(message));
}

void LogMessages::add_script_error(SCRIPT_LANGUAGE language, const char* name, const char* error) {
  if (!error) return;
  const List list = language == SCRIPT_LANGUAGE_LUA    ? List::kLua
                    : language == SCRIPT_LANGUAGE_WREN ? List::kWren
                                                       : List::kPython;
  add(list, tvc::utils::format("script %s: %s", name, error));
}

size_t LogMessages::get_num(List list) const {
  const tvc::ScopedLock lock(lock_);
  return lists_[index_of(list)].size();
}

const char* LogMessages::get(List list, size_t index) const {
  const tvc::ScopedLock lock(lock_);
  const auto& messages = lists_[index_of(list)];
  return index < messages.size() ? messages[index].c_str() : nullptr;
}

void LogMessages::log_message_clear_all() {
  const tvc::ScopedLock lock(lock_);
  for (const List list : {List::kGpuProgram, List::kLua, List::kPython, List::kTexture, List::kMissingFile}) {
    lists_[index_of(list)].clear();
  }
}

}  // namespace tve
