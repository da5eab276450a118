#pragma once

// Small tools for calling Vulkan: ownership of its objects, its two-step listings and its result codes.

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/handle.h"

namespace tvc::vulkan {

/// Calls a `vkDestroy...` or `vkFree...` command of an object's parent.
template <typename Parent, typename T>
struct Destroy {
  Parent parent = VK_NULL_HANDLE;
  void (*command)(Parent, T, const VkAllocationCallbacks*) = nullptr;
  void operator()(T object) const { command(parent, object, nullptr); }
};

/// Calls vkDestroyInstance or vkDestroyDevice.
template <typename T>
struct DestroyRoot {
  void (*command)(T, const VkAllocationCallbacks*) = nullptr;
  void operator()(T object) const { command(object, nullptr); }
};

/// Sole owner of an object of a device or, with that `Parent`, of an instance.
template <typename T, typename Parent = VkDevice>
using Owned = Handle<T, Destroy<Parent, T>>;

/// Creates an object into `out`, which is left alone on failure.
template <typename Parent, typename Info, typename T>
VkResult create_owned(Parent parent, VkResult (*create)(Parent, const Info*, const VkAllocationCallbacks*, T*),
                      void (*destroy)(Parent, T, const VkAllocationCallbacks*), const Info& info,
                      Owned<T, Parent>& out) {
  T object = VK_NULL_HANDLE;
  const VkResult result = create(parent, &info, nullptr, &object);
  if (result == VK_SUCCESS) out = Owned<T, Parent>(object, {parent, destroy});
  return result;
}

/// What a command that is asked first for a count and then for the items has answered.
template <typename T>
struct Listing {
  std::vector<T> items;
  VkResult result = VK_SUCCESS;
  bool counted = false;  ///< The first of the two calls succeeded.
};

/// Calls `command(arguments..., &count, items)` twice. There are no items after a failure.
template <typename T, typename Command, typename... Arguments>
Listing<T> enumerate(Command command, Arguments... arguments) {
  Listing<T> list;
  uint32_t count = 0;
  list.result = command(arguments..., &count, nullptr);
  list.counted = list.result == VK_SUCCESS;
  if (!list.counted || count == 0) return list;
  list.items.resize(count);
  list.result = command(arguments..., &count, list.items.data());
  list.items.resize(list.result == VK_SUCCESS ? count : 0);
  return list;
}

/// The size of a container as Vulkan's count fields want it.
uint32_t count_of(const auto& items) { return static_cast<uint32_t>(std::size(items)); }

bool contains(const auto& names, std::string_view name) {
  return std::ranges::any_of(names, [&](std::string_view candidate) { return candidate == name; });
}

/// The extensions or layers to enable: each once, and only those that are on offer.
class NameList {
 public:
  explicit NameList(const std::vector<std::string>& offered) : offered_(offered) {}

  /// Returns whether the name is on offer.
  bool add(std::string_view name) {
    const auto found = std::ranges::find(offered_, name);
    if (found == offered_.end()) return false;
    if (!has(name)) names_.push_back(found->c_str());
    return true;
  }
  bool has(std::string_view name) const { return contains(names_, name); }
  uint32_t count() const { return count_of(names_); }
  const char* const* data() const { return names_.data(); }

 private:
  const std::vector<std::string>& offered_;
  std::vector<const char*> names_;
};

/// Rounds up to a multiple of `alignment`, a power of two.
constexpr uint64_t align_up(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

/// An encoded API version as "1.3.0".
inline std::string version_text(uint32_t version) {
  return std::to_string(VK_API_VERSION_MAJOR(version)) + '.' + std::to_string(VK_API_VERSION_MINOR(version)) + '.' +
         std::to_string(VK_API_VERSION_PATCH(version));
}

/// A result as the log shows it: "VK_NOT_READY (1)". The text lasts until the thread's next call.
const char* vk_err_to_str(VkResult result);

}  // namespace tvc::vulkan
