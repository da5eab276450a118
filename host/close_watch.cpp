#include "host/close_watch.h"

#include <utility>

#include "core/runtime/x11_events.h"

namespace host {

CloseWatch::CloseWatch(void* display, unsigned long window, std::function<bool()> escape_closes,
                       std::function<void()> close)
    : display_(display),
      window_(window),
      escape_closes_(std::move(escape_closes)),
      close_(std::move(close)),
      thread_(&CloseWatch::watch, this) {}

CloseWatch::~CloseWatch() {
  ending_ = true;
  wakeup_.wake();
  thread_.join();
}

CloseWatch::Busy::Busy(CloseWatch* watch) : watch_(watch) {
  if (watch_) watch_->holds_.fetch_add(1, std::memory_order_relaxed);
}

CloseWatch::Busy::~Busy() {
  if (watch_) watch_->holds_.fetch_add(1, std::memory_order_relaxed);
}

// The main thread pays nothing for a frame but two counts: the watcher looks a few times a second whether the same
// hold lasts, rather than being woken at each.
void CloseWatch::watch() {
  std::uint64_t seen = 0;
  bool closed = false;  // in the hold that lasts
  while (!ending_) {
    tvc::x11::wait_for_event(nullptr, kLookEveryMs, &wakeup_);
    const std::uint64_t holds = holds_.load(std::memory_order_relaxed);
    if (std::exchange(seen, holds) != holds) {
      closed = false;
      continue;
    }
    if (holds % 2 == 0 || ending_) continue;
    // Looked at again after the close, so that a window that is destroyed meanwhile is still seen to be.
    if (tvc::x11::has_close_request(display_, window_, escape_closes_()) && !std::exchange(closed, true)) close_();
  }
}

}  // namespace host
