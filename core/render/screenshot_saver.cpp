#include "core/render/screenshot_saver.h"

#include "core/image/image_codec.h"
#include "core/runtime/log.h"

namespace tvc {

void ScreenshotSaver::push(Screenshot screenshot) {
  const std::lock_guard start_stop(start_stop_mutex_);
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) {
    saved_ = discarded_ = 0;
    stopping_ = false;
    last_type_.clear();
    last_options_.clear();
    thread_ = std::thread(&ScreenshotSaver::run, this);
  }
  changed_.wait(lock, [this] { return queued_bytes_ < backlog_; });

  screenshot.type = last_type_ = screenshot.type.value_or(last_type_);
  screenshot.options = last_options_ = screenshot.options.value_or(last_options_);
  queued_bytes_ += screenshot.image.get_size_in_bytes();
  queue_.push_back(std::move(screenshot));
  changed_.notify_all();
}

void ScreenshotSaver::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Screenshot next = std::move(queue_.front());
    queue_.pop_front();
    queued_bytes_ -= next.image.get_size_in_bytes();
    saving_ = true;
    changed_.notify_all();

    lock.unlock();
    if (next.flip) next.image.flip_vertical();
    // Whoever queued it has gone on, so the log is the one to tell.
    if (!next.codec->save_image_to_file(&next.image, next.path.c_str(), next.type->c_str(), next.options->c_str())) {
      tracef_error("Unable to write the screenshot %s", next.path.c_str());
    }
    lock.lock();

    saving_ = false;
    ++saved_;
    changed_.notify_all();
  }
}

void ScreenshotSaver::flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !saving_; });
}

void ScreenshotSaver::stop() {
  const std::lock_guard start_stop(start_stop_mutex_);
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    discarded_ = queue_.size();
    queue_.clear();
    queued_bytes_ = 0;
  }
  changed_.notify_all();
  thread_.join();
}

std::size_t ScreenshotSaver::saved() const {
  const std::lock_guard lock(mutex_);
  return saved_;
}

std::size_t ScreenshotSaver::waiting() const {
  const std::lock_guard lock(mutex_);
  return queue_.size() + discarded_;
}

void ScreenshotSaver::reset_saved() {
  const std::lock_guard lock(mutex_);
  saved_ = 0;
}

}  // namespace tvc
