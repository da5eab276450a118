#include "core/runtime/log.h"
#include "core/runtime/log_hold.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/runtime/files.h"
#include "core/runtime/process.h"

namespace tvc {
namespace {

constexpr std::size_t kMessageCapacity = 8192;
/// What a log keeps of the lines written before its first file.
constexpr std::size_t kMaxEarlyBytes = 256 * 1024;

const char* tag_of(LogLevel level) {
  constexpr const char* kTags[] = {"[error]", "[warn ]", "[info ]", "[debug]"};
  return kTags[static_cast<int>(std::clamp(level, LogLevel::kError, LogLevel::kDebug)) - 1];
}

std::string make_header(LogHeader mode, unsigned line_number) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char time[32];
  std::strftime(time, sizeof time, mode == LogHeader::kDateTimeCounter ? "%Y:%m:%d@%H:%M:%S" : "%H:%M:%S", &local);
  return mode == LogHeader::kTime ? time : utils::format("%s(%07u)", time, line_number);
}

/// False, with errno, when the line did not reach the file.
bool write_line(std::FILE* file, const std::string& line) {
  return std::fprintf(file, "%s\n", line.c_str()) >= 0 && std::fflush(file) == 0;
}

Log& default_log() { return *LogMgr::get()->get_default_log(); }

thread_local int t_console_quiet = 0;
thread_local std::uint64_t t_errors_logged = 0;
thread_local LinesHeld* t_lines_held = nullptr;
thread_local ErrorPlace::Teller t_place_teller = nullptr;
thread_local void* t_place_state = nullptr;

/// The place that the running script of this thread is at, or an empty text.
std::string error_place() {
  if (!t_place_teller) return {};
  // A line that the teller logs itself goes without a place.
  const ErrorPlace::Teller tell = std::exchange(t_place_teller, nullptr);
  std::string place = tell(t_place_state);
  t_place_teller = tell;
  return place;
}

/// Whether the standard output and the standard error lead to one file, as a terminal or a pipe that takes both does.
bool streams_share_a_file() {
  struct stat output {
  }, error{};
  return fstat(STDOUT_FILENO, &output) == 0 && fstat(STDERR_FILENO, &error) == 0 && output.st_dev == error.st_dev &&
         output.st_ino == error.st_ino && output.st_rdev == error.st_rdev;
}

/// The copy of every log's lines for the terminal, which a thread of its own writes to standard output. A terminal
/// that is slow is waited for, so that it loses nothing; one that takes nothing for a while (a pipe that nobody reads,
/// a stopped pager) holds that thread alone: the threads that log and the end of the process wait for it no longer
/// than a second. Where the two streams lead to one file, one copy writes both, so that the reader finds their lines
/// in the order in which they came: an error before the output that follows it.
class TerminalCopy {
 public:
  /// What may wait for the terminal. A line that finds no room waits while the terminal takes text, and is dropped,
  /// and counted, once it has taken none for kPatience; so are the lines after it until the terminal takes text again.
  static constexpr std::size_t kMaxWaitingBytes = 256 * 1024;
  /// How long a line that finds no room, and the end of the process, wait for a terminal that takes nothing.
  static constexpr std::chrono::seconds kPatience{1};

  /// The copy that writes the standard output, or with `errors` the standard error. Made on its first line; never
  /// destroyed, since lines may come while the process ends.
  static TerminalCopy& get(bool errors = false) {
    static TerminalCopy* const output = make();
    made[0] = true;
    if (!errors) return *output;
    static TerminalCopy* const error = streams_share_a_file() ? output : make();
    made[1] = true;
    return *error;
  }

  static bool is_made(bool errors = false) { return made[errors].load(); }

  /// `text` is written as it stands: a line brings its own line break.
  void push(std::string_view text, bool errors) {
    const int stream = errors ? STDERR_FILENO : STDOUT_FILENO;
    if (direct_) {
      const std::scoped_lock lock(direct_mutex_);
      utils::flush_standard_streams();
      write_all(stream, text);
      return;
    }
    {
      std::unique_lock lock(mutex_);
      const auto fits = [&] { return waiting_bytes_ + text.size() <= kMaxWaitingBytes; };
      while (!fits()) {
        const std::uint64_t before = written_;
        if (written_ == stalled_at_ ||
            !changed_.wait_for(lock, kPatience, [&] { return written_ != before || fits(); })) {
          stalled_at_ = written_;
          ++dropped_[errors];
          return;
        }
      }
      take_note_of_dropped();
      append(stream, text);
    }
    changed_.notify_all();
  }

  /// Returns once all that waits is written, or once the terminal has taken nothing for kPatience.
  void flush() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty() || dropped_[0] > 0 || dropped_[1] > 0 || writing_) {
      const std::uint64_t before = written_;
      if (!changed_.wait_for(lock, kPatience, [&] { return written_ != before; })) return;
    }
  }

 private:
  /// Text for one stream; pieces are written in the order in which they came.
  struct Piece {
    int stream;
    std::string text;
  };

  static TerminalCopy* make() {
    auto* copy = new TerminalCopy;
    try {
      std::thread(&TerminalCopy::run, copy).detach();
    } catch (const std::system_error&) {
      // Where no thread can be had, as near the process's limits, the caller writes, and waits for the terminal.
      copy->direct_ = true;
    }
    static const bool flushed_at_exit = std::atexit(+[] {
                                          for (const bool errors : {false, true}) {
                                            if (is_made(errors)) get(errors).flush();
                                          }
                                        }) == 0;
    static_cast<void>(flushed_at_exit);
    return copy;
  }

  [[noreturn]] void run() {
    std::vector<Piece> pieces;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !waiting_.empty() || dropped_[0] > 0 || dropped_[1] > 0; });
        take_note_of_dropped();
        pieces.swap(waiting_);
        waiting_.clear();
        waiting_bytes_ = 0;
        writing_ = true;
      }
      // What scripts and the programs wrote to the standard streams before these lines were logged comes first, as
      // it did when the copy went through those streams.
      utils::flush_standard_streams();
      for (const Piece& piece : pieces) write_all(piece.stream, piece.text);
      pieces.clear();
      {
        const std::scoped_lock lock(mutex_);
        writing_ = false;
        ++written_;
      }
      changed_.notify_all();
    }
  }

  /// The caller holds the mutex.
  void append(int stream, std::string_view text) {
    if (waiting_.empty() || waiting_.back().stream != stream) waiting_.push_back({stream, {}});
    waiting_.back().text.append(text);
    waiting_bytes_ += text.size();
  }

  /// The caller holds the mutex. The note stands where the lines are missing.
  void take_note_of_dropped() {
    for (const bool errors : {false, true}) {
      std::size_t& dropped = dropped_[errors];
      if (dropped == 0) continue;
      append(errors ? STDERR_FILENO : STDOUT_FILENO,
             utils::format("(%zu lines of the log are missing here: the terminal took none.)\n", dropped));
      dropped = 0;
    }
  }

  /// Unbuffered, so that no lock of the standard output's stream is held while the terminal waits. A terminal that
  /// fails, as a pipe whose reader has gone does, loses the text. A blocking write returns only once the terminal has
  /// taken all of it, so the text goes in pieces small enough that a terminal which takes it slowly is seen to move.
  void write_all(int stream, std::string_view text) {
    constexpr std::size_t kPiece = 4096;
    while (!text.empty()) {
      const ssize_t count = ::write(stream, text.data(), std::min(text.size(), kPiece));
      if (count >= 0) {
        text.remove_prefix(static_cast<std::size_t>(count));
        const std::scoped_lock lock(mutex_);
        ++written_;
      } else if (errno == EAGAIN) {
        pollfd output = {stream, POLLOUT, 0};
        static_cast<void>(poll(&output, 1, -1));
      } else if (errno != EINTR) {
        return;
      }
      changed_.notify_all();
    }
  }

  static inline std::atomic<bool> made[2] = {false, false};

  bool direct_ = false;
  std::mutex direct_mutex_;  ///< keeps the lines of two callers apart when they write themselves
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Piece> waiting_;
  std::size_t waiting_bytes_ = 0;
  std::size_t dropped_[2] = {0, 0};  ///< lines dropped since the last note of it, for each stream
  bool writing_ = false;
  std::uint64_t written_ = 0;  ///< counts the terminal's progress
  /// The progress at which the terminal was found to take nothing: until it moves, a line without room drops at once.
  std::uint64_t stalled_at_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace

struct Log::Data {
  /// The caller holds the mutex.
  void write(const std::string& line) {
    if (file && to_file && !write_line(file.get(), line)) report_failure("write", errno);
    if (keeps_early_lines && !file && early_bytes + line.size() <= kMaxEarlyBytes) {
      early_bytes += line.size();
      early_lines.push_back(line);
    }
    if (to_terminal) TerminalCopy::get().push(line + '\n', false);

    // What a callback logs is not handed back to it.
    if (in_callback) return;
    in_callback = true;
    if (callback) callback(line.c_str(), callback_user);
    if (wide_callback) wide_callback(utils::utf8_to_wide(line).c_str(), wide_callback_user);
    in_callback = false;
  }

  /// The caller holds the mutex. Each text once, so that a fault that comes back every frame is told once; past
  /// kMaxEchoedErrors texts, a note sends the user to the log. The standard error gets it even while the standard
  /// output has the log's every line: that is where the user looks for what to mend.
  static constexpr std::size_t kMaxEchoedErrors = 100;

  void echo_error(std::string_view text) {
    if (error_prefix.empty() || echoed_errors.size() > kMaxEchoedErrors) return;
    if (!echoed_errors.emplace(text).second) return;
    const std::string line = echoed_errors.size() > kMaxEchoedErrors ? "More errors than these are in the log only" +
                                                                           (path.empty() ? "" : " (" + path + ")") + "."
                                                                     : std::string(text);
    std::string lines;
    for (std::string_view rest = line; !rest.empty();)
      lines.append(error_prefix).append(utils::take_until(rest, '\n')) += '\n';
    if (holding) {
      held.push_back({std::string(text), std::move(lines)});
    } else {
      TerminalCopy::get(true).push(lines, true);
    }
  }

  /// The caller holds the mutex. A text that was told, and has not made the list overflow, may be told again.
  void forget_echoed(std::string_view text) {
    if (echoed_errors.size() > kMaxEchoedErrors) return;
    const auto told = echoed_errors.find(text);
    if (told != echoed_errors.end()) echoed_errors.erase(told);
  }

  /// The log cannot tell of its own file in that file, so it says it once on standard error, where the user looks
  /// for such news.
  void report_failure(const char* action, int error) {
    file_failed = true;
    if (reported_path == path) return;
    reported_path = path;
    std::fprintf(stderr, "%s: Unable to %s the log %s: %s\n", program_invocation_short_name, action, path.c_str(),
                 std::strerror(error));
  }

  void forget_early_lines() {
    keeps_early_lines = false;
    early_lines = {};
    early_bytes = 0;
  }

  /// Held while a line is written, unless the lock is switched off.
  std::unique_lock<std::recursive_mutex> line_lock() {
    return uses_lock ? std::unique_lock(mutex) : std::unique_lock(mutex, std::defer_lock);
  }

  std::recursive_mutex mutex;
  std::atomic<bool> uses_lock = true;
  std::atomic<bool> ended = false;  ///< by trace_last()
  std::atomic<LogLevel> threshold = LogLevel::kInfo;
  File file;
  std::string path;           ///< of the file last opened, or tried
  std::string reported_path;  ///< whose failure has been told
  bool file_failed = false;   ///< since the file last opened, or was tried
  /// Until the first file opens, or the log is closed without one, lines wait for it here.
  bool keeps_early_lines = true;
  std::vector<std::string> early_lines;
  std::size_t early_bytes = 0;
  bool to_file = true;
  bool to_terminal = false;
  std::string error_prefix;  ///< when error lines are echoed on the standard error
  std::set<std::string, std::less<>> echoed_errors;
  bool holding = false;
  struct Held {
    std::string text;   ///< which has not been told when it is dropped
    std::string lines;  ///< what the standard error gets for it
  };
  std::vector<Held> held;  ///< the echoed texts that wait for release_errors
  LogHeader header = LogHeader::kDateTimeCounter;
  unsigned line_count = 0;
  bool in_callback = false;
  Callback callback = nullptr;
  void* callback_user = nullptr;
  WideCallback wide_callback = nullptr;
  void* wide_callback_user = nullptr;
};

Log::Log() : data_(std::make_unique<Data>()) {}
Log::~Log() = default;

int Log::open(const char* path, bool append) {
  const std::lock_guard lock(data_->mutex);
  data_->file = path ? utils::file_open(path, append ? "a" : "w") : nullptr;
  if (!path) return 0;
  data_->path = path;
  data_->file_failed = false;
  if (!data_->file) {
    data_->report_failure("create", errno);
    return 0;
  }
  if (data_->to_file) {
    for (const std::string& line : data_->early_lines) {
      if (!write_line(data_->file.get(), line)) data_->report_failure("write", errno);
    }
  }
  data_->forget_early_lines();
  return 1;
}

void Log::close() {
  const std::lock_guard lock(data_->mutex);
  data_->file.reset();
  data_->forget_early_lines();
}

bool Log::has_every_line_in_file() const {
  const std::lock_guard lock(data_->mutex);
  return data_->file && data_->to_file && !data_->file_failed;
}

void Log::write_to_file(bool enabled) {
  const std::lock_guard lock(data_->mutex);
  data_->to_file = enabled;
}

void Log::send_to_terminal(bool enabled) {
  const std::lock_guard lock(data_->mutex);
  data_->to_terminal = enabled;
}

void Log::echo_errors(std::string_view prefix) {
  const std::lock_guard lock(data_->mutex);
  data_->error_prefix = prefix;
}

std::string Log::errors_prefix() const {
  const std::lock_guard lock(data_->mutex);
  return data_->error_prefix;
}

void Log::tell_console(std::string_view text, bool again) {
  const std::lock_guard lock(data_->mutex);
  if (again) data_->forget_echoed(text);
  data_->echo_error(text);
}

void Log::hold_errors() {
  const std::lock_guard lock(data_->mutex);
  data_->holding = true;
  data_->held.clear();
}

void Log::release_errors() {
  release_errors_except([](std::string_view) { return false; });
}

void Log::drop_errors() {
  release_errors_except([](std::string_view) { return true; });
}

void Log::release_errors_except(const std::function<bool(std::string_view text)>& told) {
  const std::lock_guard lock(data_->mutex);
  if (!data_->holding) return;
  data_->holding = false;
  std::string lines;
  for (const Data::Held& held : data_->held) {
    if (!told(held.text)) {
      lines += held.lines;
    } else {
      // Dropped texts were never told: should they come back, as after a reload that mends the failure, they are.
      data_->echoed_errors.erase(held.text);
    }
  }
  if (!lines.empty()) TerminalCopy::get(true).push(lines, true);
  data_->held.clear();
}

std::uint64_t errors_logged_by_this_thread() { return t_errors_logged; }

LinesHeld::LinesHeld() : before_(std::exchange(t_lines_held, this)) {}

LinesHeld::~LinesHeld() { release(); }

void LinesHeld::stop() {
  if (!std::exchange(holding_, false)) return;
  if (t_lines_held == this) t_lines_held = before_;
}

void LinesHeld::release() {
  stop();
  for (Line& line : std::exchange(lines_, {})) line.log->trace(line.level, line.text);
}

void LinesHeld::drop() { lines_.clear(); }

bool LinesHeld::keep(Log& log, LogLevel level, std::string_view text) {
  if (!t_lines_held) return false;
  t_lines_held->lines_.push_back({&log, level, std::string(text)});
  return true;
}

ErrorPlace::ErrorPlace(Teller tell, void* state)
    : outer_tell_(std::exchange(t_place_teller, tell)), outer_state_(std::exchange(t_place_state, state)) {}

ErrorPlace::~ErrorPlace() {
  t_place_teller = outer_tell_;
  t_place_state = outer_state_;
}

ConsoleQuiet::ConsoleQuiet() { ++t_console_quiet; }
ConsoleQuiet::~ConsoleQuiet() { --t_console_quiet; }

void Log::set_trace_level_threshold(LogLevel threshold) { data_->threshold = threshold; }
LogLevel Log::get_trace_level_threshold() const { return data_->threshold; }

void Log::set_trace_header_mode(LogHeader mode) {
  const std::lock_guard lock(data_->mutex);
  data_->header = mode;
}

void Log::use_thread_lock(bool enabled) { data_->uses_lock = enabled; }
bool Log::uses_thread_lock() const { return data_->uses_lock; }

void Log::set_trace_callback(Callback callback, void* user) {
  const std::lock_guard lock(data_->mutex);
  data_->callback = callback;
  data_->callback_user = user;
}

void Log::set_trace_callback_w(WideCallback callback, void* user) {
  const std::lock_guard lock(data_->mutex);
  data_->wide_callback = callback;
  data_->wide_callback_user = user;
}

void Log::trace(LogLevel level, std::string_view text) {
  if (!admits(level)) return;
  std::string placed = level == LogLevel::kError ? error_place() : std::string();
  if (!placed.empty() && !text.starts_with(placed)) text = placed.append(text);
  if (LinesHeld::keep(*this, level, text)) return;
  const auto lock = data_->line_lock();
  if (data_->ended) return;
  // Each line of a text, such as a compiler's message, gets a header of its own; the line break that ends the text
  // adds none.
  while (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
  if (level == LogLevel::kError) ++t_errors_logged;
  if (level == LogLevel::kError && t_console_quiet == 0) data_->echo_error(text);
  do {
    std::string_view line = utils::take_until(text, '\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    data_->write((make_header(data_->header, ++data_->line_count) + '\t' + tag_of(level) + ' ').append(line));
  } while (!text.empty());
}

void Log::trace_w(LogLevel level, std::wstring_view text) { trace(level, utils::wide_to_utf8(text)); }

void Log::tracef(LogLevel level, const char* format, ...) {
  va_list values;
  va_start(values, format);
  vtracef(level, format, values);
  va_end(values);
}

void Log::vtracef(LogLevel level, const char* format, va_list values) {
  if (admits(level)) trace(level, utils::vformat(format, values).substr(0, kMessageCapacity - 1));
}

void Log::simple_trace(std::string_view text) {
  if (!admits(LogLevel::kInfo)) return;
  const auto lock = data_->line_lock();
  if (!data_->ended) data_->write(std::string(text));
}

void Log::simple_trace_w(std::wstring_view text) { simple_trace(utils::wide_to_utf8(text)); }

void Log::trace_last(LogLevel level, std::string_view text) {
  // Taken even while lines go without it, so that no line of another thread follows the last.
  const std::lock_guard lock(data_->mutex);
  if (!text.empty()) trace(level, text);
  data_->ended = true;
}

struct LogMgr::Data {
  Log default_log;
  std::mutex mutex;
  bool started = false;
  std::map<std::string, Log> further_logs;
};

LogMgr::LogMgr() : data_(std::make_unique<Data>()) {}
LogMgr::~LogMgr() = default;

LogMgr* LogMgr::get() {
  // Never destroyed: other objects log from their destructors while the process ends.
  static LogMgr* const instance = new LogMgr;
  return instance;
}

int LogMgr::start(const char* path, bool enabled) {
  const std::lock_guard lock(data_->mutex);
  if (data_->started) return 1;
  if (!path || !enabled) data_->default_log.close();
  data_->started = !path || !enabled || data_->default_log.open(path, false);
  return data_->started;
}

void LogMgr::flush_terminal() {
  for (const bool errors : {false, true}) {
    if (TerminalCopy::is_made(errors)) TerminalCopy::get(errors).flush();
  }
}

void LogMgr::write_to_terminal(std::string_view text, bool errors) {
  if (!text.empty()) TerminalCopy::get(errors).push(text, errors);
}

void LogMgr::stop() {
  const std::lock_guard lock(data_->mutex);
  data_->default_log.close();
  data_->started = false;
}

Log* LogMgr::get_default_log() { return &data_->default_log; }

Log* LogMgr::create_log(const char* path, bool enabled) {
  if (!path) return get_default_log();
  const std::lock_guard lock(data_->mutex);
  const auto [entry, is_new] = data_->further_logs.try_emplace(path);
  if (is_new && enabled) entry->second.open(path, false);
  return &entry->second;
}

void LogMgr::kill_log(Log* log) {
  const std::lock_guard lock(data_->mutex);
  std::erase_if(data_->further_logs, [&](const auto& entry) { return &entry.second == log; });
}

void LogMgr::trace(std::string_view text) { data_->default_log.trace(LogLevel::kInfo, text); }
void LogMgr::trace_warning(std::string_view text) { data_->default_log.trace(LogLevel::kWarning, text); }
void LogMgr::trace_error(std::string_view text) { data_->default_log.trace(LogLevel::kError, text); }
void LogMgr::trace_debug(std::string_view text) { data_->default_log.trace(LogLevel::kDebug, text); }
void LogMgr::trace_w(std::wstring_view text) { data_->default_log.trace_w(LogLevel::kInfo, text); }
void LogMgr::simple_trace(std::string_view text) { data_->default_log.simple_trace(text); }
void LogMgr::simple_trace_w(std::wstring_view text) { data_->default_log.simple_trace_w(text); }

void tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().vtracef(LogLevel::kInfo, format, values);
  va_end(values);
}

void tracef_warning(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().vtracef(LogLevel::kWarning, format, values);
  va_end(values);
}

void tracef_error(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().vtracef(LogLevel::kError, format, values);
  va_end(values);
}

void tracef_debug(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().vtracef(LogLevel::kDebug, format, values);
  va_end(values);
}

void simple_tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().simple_trace(utils::vformat(format, values).substr(0, kMessageCapacity - 1));
  va_end(values);
}

}  // namespace tvc
