#include "engine/core/dropped_files.h"

#include <string_view>

namespace tve {
namespace {

template <typename Char>
int copy_name(const std::vector<std::basic_string<Char>>& names, size_t index, Char* buffer, size_t size) {
  if (!buffer || size == 0 || index >= names.size()) return 0;
  buffer[names[index].copy(buffer, size - 1)] = 0;
  return 1;
}

}  // namespace

int DroppedFiles::drop_files_add(const char* name) {
  if (!name) return 0;
  const tvc::ScopedLock lock(lock_);
  names_.emplace_back(name);
  return 1;
}

int DroppedFiles::drop_files_add_w(const wchar_t* name) {
  if (!name) return 0;
  const tvc::ScopedLock lock(lock_);
  wide_names_.emplace_back(std::wstring_view(name).substr(0, kMaxWideLength));
  return 1;
}

size_t DroppedFiles::drop_files_get_num_files() const {
  const tvc::ScopedLock lock(lock_);
  return names_.size();
}

size_t DroppedFiles::drop_files_get_num_files_w() const {
  const tvc::ScopedLock lock(lock_);
  return wide_names_.size();
}

int DroppedFiles::drop_files_get_file_by_index(size_t index, char* buffer, size_t size) const {
  const tvc::ScopedLock lock(lock_);
  return copy_name(names_, index, buffer, size);
}

int DroppedFiles::drop_files_get_file_by_index_w(size_t index, wchar_t* buffer, size_t size) const {
  const tvc::ScopedLock lock(lock_);
  return copy_name(wide_names_, index, buffer, size);
}

int DroppedFiles::drop_files_cleanup() {
  const tvc::ScopedLock lock(lock_);
  names_.clear();
  wide_names_.clear();
  pending_ = false;
  return 1;
}

}  // namespace tve
