#pragma once

#include <utility>

namespace tvc {

/// Sole owner of an object that an outside API names by value: a GL name, a Vulkan handle, an X id.
/// `T{}` means "nothing". `Release` is called with the value; it may carry what the call needs, such as a
/// device or a display.
template <typename T, typename Release>
class Handle {
 public:
  Handle() = default;
  explicit Handle(T value, Release release = {}) : value_(value), release_(std::move(release)) {}
  Handle(Handle&& other) noexcept : value_(other.release()), release_(std::move(other.release_)) {}
  ~Handle() { reset(); }

  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = other.release();
      release_ = std::move(other.release_);
    }
    return *this;
  }

  T get() const { return value_; }
  explicit operator bool() const { return value_ != T{}; }

  /// Frees the object now.
  void reset() {
    if (*this) release_(release());
  }

  /// Gives the object up without freeing it.
  T release() { return std::exchange(value_, T{}); }

 private:
  T value_{};
  [[no_unique_address]] Release release_{};
};

/// Makes a plain function the `Release` of a Handle or the deleter of a `std::unique_ptr`:
/// `std::unique_ptr<Display, ReleaseWith<XCloseDisplay>>`.
template <auto Function>
struct ReleaseWith {
  template <typename T>
  void operator()(T value) const {
    Function(value);
  }
};

}  // namespace tvc
