#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace tvc {

/// A shared object opened at run time with lazy binding, and closed with this object.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  /// Opens the first of the files that can be opened. A name without a slash is left to the system's search.
  DynamicLibrary(std::initializer_list<std::string> candidates);
  explicit DynamicLibrary(const std::string& file) : DynamicLibrary({file}) {}
  DynamicLibrary(DynamicLibrary&& other) noexcept { *this = std::move(other); }
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  ~DynamicLibrary() { close(); }

  explicit operator bool() const { return handle_ != nullptr; }
  /// Why the last candidate could not be opened.
  const std::string& error() const { return error_; }
  void close();

  /// The address of an export; null when there is none or the library is not open.
  void* symbol(const char* name) const;

  /// Points `function` at an export and tells whether there is one.
  template <typename Function>
  bool resolve(const char* name, Function*& function) const {
    function = reinterpret_cast<Function*>(symbol(name));
    return function != nullptr;
  }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tvc
