#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/runtime/log.h"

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
  /// Why the last candidate could not be opened, or which export `entry` missed first.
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

  /// The export `name` as a function; null when there is none, and then `error()` names the first one missed.
  template <typename Function>
  Function* entry(const char* name) {
    Function* function = nullptr;
    if (!resolve(name, function) && handle_ && error_.empty()) error_ = file_ + " has no " + name;
    return function;
  }

  /// Open, and no `entry` missed.
  bool complete() const { return handle_ && error_.empty(); }

 private:
  void* handle_ = nullptr;
  std::string file_;
  std::string error_;
};

/// A function of a library opened at run time, called like the function itself.
template <typename Function>
class Export;

template <typename Result, typename... Arguments>
class Export<Result(Arguments...)> {
 public:
  Export(DynamicLibrary& library, const char* name) : function_(library.entry<Result(Arguments...)>(name)) {}
  Result operator()(Arguments... arguments) const { return function_(arguments...); }

 private:
  Result (*function_)(Arguments...);
};

/// What `open_on_first_use` keeps of `Entries`, apart from the function, so that every kind of `report` finds it.
template <typename Entries>
struct FirstUse {
  static inline std::once_flag once;
  static inline const Entries* entries = nullptr;
};

/// A library that most runs never call is opened on its first use instead of being linked: every library that the
/// program links is searched by each symbol look-up of the libraries loaded after it, the GL driver's thousands
/// among them, so each costs every start.
///
/// `Entries` holds a `DynamicLibrary library` member, declared first and initialised with the file, and the
/// `Export`s taken from it. It is made on the first call, from any thread, and kept until the process ends; the
/// result is null when the library or one of its exports is missing, and then the call that tried hands
/// `report` the reason, once for the process.
template <typename Entries, std::invocable<const std::string&> Report>
const Entries* open_on_first_use(const Report& report) {
  using Opened = FirstUse<Entries>;
  std::call_once(Opened::once, [&] {
    auto entries = std::make_unique<Entries>();
    if (entries->library.complete()) {
      Opened::entries = entries.release();
    } else {
      report(entries->library.error());
    }
  });
  return Opened::entries;
}

/// As above, the reason logged as an error line that begins with `what`.
template <typename Entries>
const Entries* open_on_first_use(const char* what) {
  return open_on_first_use<Entries>(
      [what](const std::string& error) { tracef_error("%s unavailable: %s", what, error.c_str()); });
}

}  // namespace tvc
