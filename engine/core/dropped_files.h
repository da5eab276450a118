#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/runtime/thread.h"

namespace tve {

/// The names of the files dropped on a window, kept until DRAG_N_DROP scripts have seen them. Safe on any thread.
class DroppedFiles {
 public:
  static constexpr size_t kMaxWideLength = 1023;

  /// Both answer 0 for null.
  int drop_files_add(const char* name);
  int drop_files_add_w(const wchar_t* name);

  size_t drop_files_get_num_files() const;
  size_t drop_files_get_num_files_w() const;

  /// Copies a name, cut to fit `size` characters with its closing zero. 0 for a null buffer or an unknown index.
  int drop_files_get_file_by_index(size_t index, char* buffer, size_t size) const;
  int drop_files_get_file_by_index_w(size_t index, wchar_t* buffer, size_t size) const;

  /// Marks the drop complete: the next frame of a window that has DRAG_N_DROP scripts runs them.
  void notify_drop_files() { pending_ = true; }

  bool is_notified() const { return pending_; }

  /// True once after each notification.
  bool take_notification() { return pending_.exchange(false); }

  /// Forgets the names and the notification.
  int drop_files_cleanup();

  /// Whether the host loads a dropped scene file in place of handing it to the scripts.
  std::atomic<bool> check_for_scene_file = true;

 private:
  mutable tvc::ThreadLock lock_;
  std::vector<std::string> names_;
  std::vector<std::wstring> wide_names_;
  std::atomic<bool> pending_ = false;
};

}  // namespace tve
