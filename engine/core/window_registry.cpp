#include "engine/core/window_registry.h"

#include <algorithm>
#include <utility>

#include "engine/core/window3d.h"

namespace tve {
namespace {

struct LastLookup {
  uint64_t revision = 0;
  int id = 0;
  Window3D* window = nullptr;
};

// Reached without a call, as the current window is.
[[gnu::tls_model("initial-exec")]] thread_local LastLookup last_lookup;

uint64_t new_revision() {
  static std::atomic<uint64_t> counter = 0;
  return ++counter;
}

bool is_rendered_by_caller(const Window3D& window) { return window.get_thread() == tvc::Thread(); }

template <typename Windows, typename Test>
Window3D* first_of(Windows&& windows, Test test) {
  for (const auto& window : windows) {
    if (test(*window)) return window.get();
  }
  return nullptr;
}

}  // namespace

constinit thread_local std::atomic<Window3D*> CurrentWindow::current_ = nullptr;

CurrentWindow::CurrentWindow(Window3D* window) : previous_(current_.load(std::memory_order_relaxed)) {
  current_.store(window, std::memory_order_relaxed);
}

CurrentWindow::~CurrentWindow() { current_.store(previous_, std::memory_order_relaxed); }

WindowRegistry::WindowRegistry() : revision_(new_revision()) {}

WindowRegistry::~WindowRegistry() = default;

Window3D* WindowRegistry::get_win3d(int id) const {
  if (Window3D* current = CurrentWindow::get(); id == 0 && current) return current;
  LastLookup& last = last_lookup;
  if (last.id != id || last.revision != revision_) {
    const tvc::ScopedLock lock(lock_);
    last = {revision_, id, resolve(id)};
  }
  return last.window;
}

Window3D* WindowRegistry::resolve(int id) const {
  if (id != 0) return first_of(windows_, [id](const Window3D& window) { return window.getid() == id; });
  return main_ && windows_.size() == 1 ? main_ : first_of(windows_, is_rendered_by_caller);
}

Window3D* WindowRegistry::get_win3d_from_handle(const void*, const void* window) const {
  const tvc::ScopedLock lock(lock_);
  return first_of(windows_, [window](const Window3D& candidate) { return candidate.get_native_window() == window; });
}

Window3D* WindowRegistry::get_win3d_from_cur_thread() const {
  if (Window3D* current = CurrentWindow::get(); current && is_rendered_by_caller(*current)) return current;
  const tvc::ScopedLock lock(lock_);
  return first_of(windows_, is_rendered_by_caller);
}

Window3D* WindowRegistry::get_first_win3d(bool worker) const {
  const tvc::ScopedLock lock(lock_);
  return first_of(windows_, [worker](const Window3D& window) { return window.is_worker() == worker; });
}

Window3D* WindowRegistry::get_last_win3d() const {
  const tvc::ScopedLock lock(lock_);
  const auto last = std::find_if(windows_.rbegin(), windows_.rend(), [](auto& window) { return !window->is_worker(); });
  return last == windows_.rend() ? nullptr : last->get();
}

void WindowRegistry::for_each(const std::function<void(Window3D&)>& visit) const {
  const tvc::ScopedLock lock(lock_);
  for (const auto& window : windows_) visit(*window);
}

int WindowRegistry::add_win3d(std::unique_ptr<Window3D>& window) {
  const tvc::ScopedLock lock(lock_);
  if (!window || windows_.size() == kMaxWindows) return 0;
  if (!main_ && !window->is_worker()) main_ = window.get();
  windows_.push_back(std::move(window));
  revision_ = new_revision();
  return 1;
}

std::unique_ptr<Window3D> WindowRegistry::remove_win3d(Window3D* window) {
  const tvc::ScopedLock lock(lock_);
  const auto found = std::ranges::find(windows_, window, &std::unique_ptr<Window3D>::get);
  if (found == windows_.end()) return nullptr;
  std::unique_ptr<Window3D> removed = std::move(*found);
  windows_.erase(found);
  if (main_ == window) main_ = nullptr;
  if (server_ == window) server_ = nullptr;
  revision_ = new_revision();
  return removed;
}

int WindowRegistry::set_server_window3d(int id) {
  Window3D* window = get_win3d(id);
  if (!window && id != kNoServerWindow) return 0;
  server_ = window;
  return 1;
}

}  // namespace tve
