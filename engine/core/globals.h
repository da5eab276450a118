#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/thread.h"

namespace tvc {
class Log;
class Plugin;
}  // namespace tvc

namespace tve {

/// An array of int, int64_t or float that the scripts of all windows and threads share.
template <typename T>
class ScriptArray {
 public:
  /// Replaces the array with `count` zeros. A count that cannot be allocated leaves no array.
  void alloc(size_t count);
  /// These answer 0 for an index outside the array. `value` may be null.
  int set(size_t index, T value);
  int get(size_t index, T* value) const;

 private:
  mutable tvc::ThreadLock lock_;
  std::vector<T> values_;
};

/// The same for texts, each of at most `length` - 1 characters.
class ScriptTextArray {
 public:
  void alloc(size_t count, size_t length);
  int set(size_t index, const char* text);
  /// `text` has room for the array's `length`.
  int get(size_t index, char* text) const;
  /// Empty for an index outside the array.
  std::string get(size_t index) const;

 private:
  mutable tvc::ThreadLock lock_;
  size_t count_ = 0;
  size_t length_ = 0;
  std::vector<char> characters_;
};

/// The newest entries of a trace: a megabyte of text at most, in 32,768 entries at most. Any thread may use it.
///
/// Log lines arrive all the time and each is kept for a long while, so they share one buffer, taken when the first
/// arrives: a block of its own for each line would be scattered over the heap, and keep the memory around each of them
/// from going back to the system.
template <typename Char>
class TraceHistory {
 public:
  using String = std::basic_string<Char>;
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr size_t kMaxEntries = kMaxBytes / 32;

  /// An entry longer than the whole history keeps its end.
  void add(std::basic_string_view<Char> entry);
  void clear();
  /// The entries joined.
  String text() const;
  /// The entries, which are removed.
  std::vector<String> take();

 private:
  static constexpr size_t kMaxLength = kMaxBytes / sizeof(Char);

  /// `length` characters from the ring's position `first`.
  String copy(size_t first, size_t length) const;

  void drop_oldest();

  mutable tvc::ThreadLock lock_;
  // Two rings: the characters of the entries, oldest first from `first_char_`, and their lengths. They are left
  // unfilled, so that the system backs only what has been written.
  std::unique_ptr<Char[]> chars_;
  size_t first_char_ = 0;
  size_t char_count_ = 0;
  std::unique_ptr<uint32_t[]> lengths_;
  size_t first_entry_ = 0;
  size_t entry_count_ = 0;
};

/// What the whole engine library shares, for as long as it is loaded. The plain texts are set by the host before
/// scripts run; everything else may be used from any thread.
class TveGlobals {
 public:
  TveGlobals();
  ~TveGlobals();

  /// The application's version: major (0), minor, patch and build (3); -1 for any other index.
  int get_tve_version(int index) const;
  void set_tve_version(int major, int minor, int patch, int build) { version_ = {major, minor, patch, build}; }
  /// Keeps at most 127 characters; ignores null.
  void set_tve_build_date(const char* date);
  const char* get_tve_build_date() const { return build_date_.c_str(); }
  const char* get_app_directory() const { return app_directory.c_str(); }

  /// Appends to the captured log text.
  int add_trace(const char* text, bool newline);
  int add_trace_w(const wchar_t* text, bool newline);
  int clear_traces();
  /// Appends "hh:mm:ss - text" to what scripts have printed. 0 for a null or empty text.
  int add_scripting_trace(const char* text, bool newline);
  int add_scripting_trace_w(const wchar_t* text, bool newline);
  int clear_scripting_traces();

  /// Each of these texts is valid until the calling thread asks for it again.
  const char* get_traces() const;
  const wchar_t* get_traces_w() const;
  const char* get_scripting_traces() const;
  const wchar_t* get_scripting_traces_w() const;

  std::string app_directory;
  std::string scripting_libs_directory;
  std::string command_line;
  std::string hw_platform = "pc";
  std::atomic<float> dpi_scale = -1;  ///< -1 when not set

  TraceHistory<char> scripting_traces;
  TraceHistory<wchar_t> scripting_traces_w;
  /// The second log, which gets what scripts print; null when the host opened none.
  std::atomic<tvc::Log*> scripting_log = nullptr;
  /// Set while that plug-in is loaded, since it keeps data for textures.
  std::atomic<tvc::Plugin*> imagemagick_plugin = nullptr;

  ScriptArray<int> script_array_int;
  ScriptArray<int64_t> script_array_int64;
  ScriptArray<float> script_array_float;
  ScriptTextArray script_array_char;

 private:
  std::array<int, 4> version_{1, 1, 0, 0};
  std::string build_date_;
  TraceHistory<char> traces_;
  TraceHistory<wchar_t> traces_w_;
};

extern TveGlobals G;

}  // namespace tve
