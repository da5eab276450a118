#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

/// The errors that scene compilation and INIT scripts collect for the host to display. Safe on any thread.
class LogMessages {
 public:
  /// `kMissingFile` holds the files that scripts asked for and the demo lacks, such as a shader module: the script goes
  /// on without what it would have made, so these are no errors of the scene.
  enum class List { kGpuProgram, kLua, kPython, kWren, kTexture, kMissingFile };

  /// Appends a message, cut to 65,535 characters. GPU-program and Python messages also go to the engine's log, and
  /// missing files as warnings; the Lua module and the texture compiler write their own lines there.
  void add(List list, std::string message);

  /// Appends "script <name>: <error>" to the list of the language; nothing for a null error.
  void add_script_error(SCRIPT_LANGUAGE language, const char* name, const char* error);

  size_t get_num(List list) const;

  /// Null past the end. The text is valid until log_message_clear_all().
  const char* get(List list, size_t index) const;

  /// Empties all lists but Wren's.
  void log_message_clear_all();

 private:
  static constexpr size_t kNumLists = 6;

  mutable tvc::ThreadLock lock_;
  std::array<std::deque<std::string>, kNumLists> lists_;
};

}  // namespace tve
