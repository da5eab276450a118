#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/types.h"

namespace tve {

/// One script of a demo: its source, where that came from, when it runs and how its last run went.
/// A copy is an independent script; give it a state of its own before running it on another thread.
///
/// The text setters ignore a null or empty text, and the getters answer null for a text that was never set.
class Script {
 public:
  void set_name(const char* name);
  const char* get_name() const;
  void set_filename(const char* filename);
  const char* get_filename() const;
  void set_zip_filename(const char* filename);
  const char* get_zip_filename() const;
  /// Whether the file name is used as it stands instead of relative to the demo's folder.
  void set_absolute_path(bool absolute) { absolute_path_ = absolute; }
  bool get_absolute_path() const { return absolute_path_; }
  /// Keeps at most 255 characters. The getter never answers null.
  void set_window3d_name(const char* name);
  const char* get_window3d_name() const { return window_name_.c_str(); }

  void set_run_mode(SCRIPT_RUN_MODE mode) { run_mode_ = mode; }
  SCRIPT_RUN_MODE get_run_mode() const { return run_mode_; }
  void set_language(SCRIPT_LANGUAGE language) { language_ = language; }
  SCRIPT_LANGUAGE get_language() const { return language_; }

  void set_source_code(const char* source);
  /// Sets the source that a scene file gives inline: a line break, then `text`, even when that is empty.
  void set_inline_source(std::string_view text);
  /// Sets a source as `get_source_code` gave it, from a stored scene. One that starts with an inline source's line
  /// break and holds no other carriage return is taken for inline text: the scene parser turns the line ends of
  /// inline text into line feeds, while a file's source keeps its carriage returns on every line that has one.
  void set_stored_source(const char* source);
  const char* get_source_code() const;
  size_t get_source_code_len() const { return source_.size(); }
  /// The source without the line break that an inline source is stored behind: the text that a language module
  /// compiles, so that the lines it names are those of the text as its author wrote it.
  std::string_view get_own_text() const { return std::string_view(source_).substr(inline_break_); }
  /// Changes whenever the source becomes a different text.
  unsigned get_source_revision() const { return source_revision_; }

  /// Takes over the source of `other`, to be compiled at the next run. 0 when `other` has no source.
  int update(const Script* other);
  /// Reads the source from `path`, or from the script's own file when that is null. An unreadable or empty
  /// file gives 0 and leaves the old source in place.
  int update_from_file(const char* path = nullptr);
  /// Turns carriage returns into spaces, keeping a continuation backslash directly before its line feed.
  static void cleanup_crlf(char* text);

  /// The interpreter state that runs the script (a `lua_State*` for Lua); owned by the language module.
  /// Moving to another state marks the script as not compiled.
  void set_script_state(void* state);
  void* get_script_state() const { return state_; }
  /// Whether the script asks for an interpreter state of its own.
  void set_create_new_state(bool own) { create_new_state_ = own; }
  bool get_create_new_state() const { return create_new_state_; }
  void set_compiled(bool compiled) { compiled_ = compiled; }
  bool is_compiled() const { return compiled_; }

  /// Set while the script fails to compile; the frame loop then skips it.
  void set_errors_state(bool errors) { errors_state_ = errors; }
  bool get_errors_state() const { return errors_state_; }
  /// A null or empty message leaves none.
  void set_error_msg(const char* message);
  const char* get_error_msg() const;
  /// Failed runs since the last success.
  void set_consecutive_errors(int count) { consecutive_errors_ = count; }
  int get_consecutive_errors() const { return consecutive_errors_; }
  /// Whether an error is to be told: each distinct one (its message names the line) once for a source, so that one
  /// which recurs every frame stays one line while a different one later is told too. An edit of the source, or a
  /// run that succeeds again after failing, lets them all be told once more.
  bool is_untold_error(const std::string& message);
  /// A script whose messages differ in every run, such as one that prints a counter into them, is told about this
  /// many times; the rest would flood the log.
  static constexpr size_t kMostToldErrors = 32;
  size_t told_error_count() const { return told_errors_.size(); }
  void forget_told_errors() { told_errors_.clear(); }

  /// Whether the source follows its file while the demo runs.
  void enable_livecoding(bool enabled) { livecoding_ = enabled; }
  bool get_livecoding_state() const { return livecoding_; }
  /// Set while the file holds an edit that does not compile, and the last good version runs in its place.
  void set_edit_rejected(bool rejected) { edit_rejected_ = rejected; }
  bool is_edit_rejected() const { return edit_rejected_; }
  /// The least time between two reloads, in seconds.
  void set_frame_update_delay(float seconds) { update_delay_ = seconds; }
  float get_frame_update_delay() const { return update_delay_; }
  /// Decides from the window's elapsed time, in seconds, whether this frame is due a reload.
  void update_time(float now);
  bool get_frame_update_state() const { return reload_due_; }

 private:
  /// `inline_break` is the length of the line break ahead of an inline source, else 0.
  void replace_source(std::string source, size_t inline_break = 0);

  SCRIPT_RUN_MODE run_mode_ = SCRIPT_RUN_MODE_ZOMBIE;
  SCRIPT_LANGUAGE language_ = SCRIPT_LANGUAGE_LUA;
  std::string name_;
  std::string filename_;
  std::string zip_filename_;
  bool absolute_path_ = false;
  std::string window_name_;
  std::string source_;
  size_t inline_break_ = 0;
  unsigned source_revision_ = 0;

  void* state_ = nullptr;
  bool create_new_state_ = false;
  bool compiled_ = false;
  int consecutive_errors_ = 0;
  bool errors_state_ = false;
  std::string error_message_;
  std::unordered_set<std::string> told_errors_;

  bool livecoding_ = false;
  bool edit_rejected_ = false;
  float update_delay_ = 0.2f;
  float last_update_time_ = 0;
  bool reload_due_ = false;
};

}  // namespace tve
