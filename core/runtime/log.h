#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/runtime/text.h"

namespace tvc {

// One line to the default log, from any thread. Messages are cut at 8191 bytes.
void tracef(const char* format, ...) TVC_PRINTF(1, 2);
void tracef_warning(const char* format, ...) TVC_PRINTF(1, 2);
void tracef_error(const char* format, ...) TVC_PRINTF(1, 2);
void tracef_debug(const char* format, ...) TVC_PRINTF(1, 2);
/// A line of info level without header and level tag.
void simple_tracef(const char* format, ...) TVC_PRINTF(1, 2);

enum class LogLevel { kError = 1, kWarning = 2, kInfo = 3, kDebug = 4 };

/// What stands before the level tag of each line.
enum class LogHeader { kDateTimeCounter = 0, kTime = 1, kTimeCounter = 2 };

/// Writes lines to a file, the terminal and a callback. A line is a header, a tab, a level tag and the
/// message; it is flushed at once to the file. The terminal gets its copy soon after, from a thread of its own, so
/// that a terminal that takes nothing holds no thread that logs. Up to 256 kB wait for it; past that, a line waits
/// while the terminal takes text, and once it has taken none for a second, lines are dropped until it does again, and a
/// note there counts them. A message of several lines makes as many, each with its header. Every operation may be
/// called from any thread.
class Log {
 public:
  /// Receives each line as written, without its line break, on the thread that wrote it. It may log itself.
  using Callback = void (*)(const char* line, void* user);
  using WideCallback = void (*)(const wchar_t* line, void* user);

  /// A log without a file, which does not echo and drops debug lines.
  Log();
  ~Log();

  /// Writes to this file from now on. Returns 0 when it cannot be opened. The first file that opens starts with
  /// the lines written before it (up to 256 kB of them). A file that cannot be created or written, as on a full disk,
  /// is named on standard error with the reason, once for each path.
  int open(const char* path, bool append);
  /// Also ends the wait for a first file: lines written before it are then dropped.
  void close();
  /// Whether a file is open that has got every line since it opened, so that a user may be sent there.
  bool has_every_line_in_file() const;

  /// With a prefix, such as the program's name and a colon, error lines also go to the standard error, after it: the
  /// message alone, on the terms of the terminal's copies, each text once, and no more than a hundred texts, which a
  /// note ends; also while the terminal gets every line. An empty prefix, the default, turns it off.
  void echo_errors(std::string_view prefix);
  /// The prefix that echo_errors() was given; empty while error lines are not echoed.
  std::string errors_prefix() const;
  /// Tells the standard error `text` on the same terms, without a line in the log: for a caller that writes its own
  /// line to the log in a ConsoleQuiet scope. Nothing without a prefix. With `again`, a text that it has told comes
  /// once more: for news that repeats an old text, as a fix that leaves the error it was to mend.
  void tell_console(std::string_view text, bool again = false);
  /// For a host that tells a failed step in a line of its own: while errors are held, the standard error gets none of
  /// the lines above. release_errors() sends those held, and the later ones as they come; drop_errors() forgets them,
  /// as never told, and sends the later ones as they come: the failed step's own line has told what they led to.
  void hold_errors();
  void release_errors();
  void drop_errors();
  /// Sends the held lines but those whose text `told` says the failed step's own lines tell, and forgets these, as
  /// drop_errors() does: for a step that tells its failure and a few of its causes itself.
  void release_errors_except(const std::function<bool(std::string_view text)>& told);

  /// While this is off the file gets no lines. It starts on.
  void write_to_file(bool enabled);
  void send_to_terminal(bool enabled);
  /// Lines of a level above the threshold are dropped.
  void set_trace_level_threshold(LogLevel threshold);
  LogLevel get_trace_level_threshold() const;
  bool admits(LogLevel level) const { return level <= get_trace_level_threshold(); }
  void set_trace_header_mode(LogHeader mode);
  /// Whether the lines that follow take the log's own lock. It starts on; switch it off only while a single thread
  /// writes to this log, since lines of concurrent writers are then no longer kept whole.
  void use_thread_lock(bool enabled);
  bool uses_thread_lock() const;
  /// Null removes the callback. Once this returns, no other thread is still inside the old one.
  void set_trace_callback(Callback callback, void* user);
  void set_trace_callback_w(WideCallback callback, void* user);

  void trace(LogLevel level, std::string_view text);
  /// Wide text is written as UTF-8.
  void trace_w(LogLevel level, std::wstring_view text);
  void tracef(LogLevel level, const char* format, ...) TVC_PRINTF(3, 4);
  void vtracef(LogLevel level, const char* format, va_list values) TVC_PRINTF(3, 0);
  /// A line of info level without header and level tag.
  void simple_trace(std::string_view text);
  void simple_trace_w(std::wstring_view text);
  /// Writes the log's last line, unless `text` is empty, and drops every line that follows: for an end that leaves
  /// threads running, whose later lines would contradict the one that ends the log.
  void trace_last(LogLevel level, std::string_view text);

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

/// How many error lines the calling thread has written to any log: a caller that would name a failure can tell so
/// whether the step that failed has named it already.
std::uint64_t errors_logged_by_this_thread();

/// While one lives, the error lines that this thread logs stay off the standard error: for a caller that tells the
/// user itself, as a host does when a step of the scene fails.
class ConsoleQuiet {
 public:
  ConsoleQuiet();
  ~ConsoleQuiet();
  ConsoleQuiet(const ConsoleQuiet&) = delete;
  ConsoleQuiet& operator=(const ConsoleQuiet&) = delete;
};

/// While one lives, the error lines that this thread logs begin with the place that `tell(state)` gives, such as
/// "main.lua:12: ", unless it gives none: for a script module around a script's run, since a failure that a script's
/// call meets is the script's to mend, and its path or name alone would not say which line asked for it.
class ErrorPlace {
 public:
  using Teller = std::string (*)(void* state);
  ErrorPlace(Teller tell, void* state);
  ~ErrorPlace();
  ErrorPlace(const ErrorPlace&) = delete;
  ErrorPlace& operator=(const ErrorPlace&) = delete;

 private:
  Teller outer_tell_;
  void* outer_state_;
};

/// Keeps the default log, which exists from the first use until the process ends, and any further logs.
class LogMgr {
 public:
  static LogMgr* get();

  /// Gives the default log its file, emptying it; with a null path or `enabled` off there is no file output.
  /// Does nothing when already started. Returns 0 when the file cannot be opened.
  int start(const char* path, bool enabled);
  /// Closes the default log's file, so that it can be started again.
  void stop();
  /// Writes `text` to the terminal as it stands, without header or line break, after the copies of the lines logged
  /// before it and on the same terms: the caller never waits on the standard output's stream, which a thread blocked
  /// in a write may hold for ever, and waits no longer than the copies do for a terminal that takes nothing.
  /// With `errors`, to the standard error.
  void write_to_terminal(std::string_view text, bool errors = false);
  /// Waits until the copies for the terminal of all logs are written, or until the terminal has taken nothing for a
  /// second. The usual exit does it; call it before an end that skips that.
  void flush_terminal();

  /// Never null.
  Log* get_default_log();
  /// The log that writes to `path`, made if need be; the default log for a null path.
  Log* create_log(const char* path, bool enabled);
  /// Closes and deletes a log made by create_log(). Ignores the default log.
  void kill_log(Log* log);

  // One line to the default log. The free tracef() functions take a format.
  void trace(std::string_view text);
  void trace_warning(std::string_view text);
  void trace_error(std::string_view text);
  void trace_debug(std::string_view text);
  void trace_w(std::wstring_view text);
  void simple_trace(std::string_view text);
  void simple_trace_w(std::wstring_view text);

 private:
  LogMgr();
  ~LogMgr();

  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace tvc
