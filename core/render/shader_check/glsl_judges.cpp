#include "core/render/shader_check/glsl_judges.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/log.h"
#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

// What goes between the program and a judge, over a stream, each message behind its length: one request, the judge's
// questions of the driver each answered, then its reading.
constexpr char kRequest = 'J', kQuestion = 'Q', kAnswer = 'A', kReading = 'V';
/// The forker's word on a link whose judge the system would not fork, as under a limit of processes.
constexpr char kNotForked = 'N';
/// The most bytes of one text or name that either side takes: past that, the stream is taken for damaged.
constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 31;
/// The processors that the program may run on.
unsigned cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}
/// The judges of one version that may run at once, and of all versions.
const unsigned kCores = cores();
const std::size_t kMostJudgesOfAVersion = std::clamp(kCores - 1, 1u, 4u);
const std::size_t kMostJudges = std::max(kCores, 4u);
/// The texts of one version that a judge more is started for: about as many as a judge reads in the time that it
/// takes to build its tables, so that it pays for its memory.
constexpr std::size_t kTextsForAnotherJudge = 64;
/// How long a judge has to answer a request, its tables built first: past that it is given up for stuck, and its text
/// refused. A text that the bounds hold is read in well under a second.
constexpr int kMillisecondsToAnswer = 10'000;
/// The judges of one version that may end without answering before its texts are refused.
constexpr int kMostEnded = 3;
/// What a request to the forker names in place of a version line for a process of set_apart_judge()'s.
constexpr std::string_view kApartHead = "apart";
constinit std::atomic<ApartJudge> apart_judge{nullptr};
/// How often the program looks for a request to stop while it waits for a judge: the run ends well within a second.
constexpr int kMillisecondsBetweenLooks = 50;

/// A time by which the other side must have read or written, on the monotonic clock; none for a judge, which waits
/// for the program as long as the program runs.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

/// Whether `link` becomes ready for `events` before the deadline. The program, which waits with a deadline, also stops
/// waiting once the process is asked to stop (stop_signals.h).
bool ready(int link, short events, const Deadline& deadline) {
  for (;;) {
    int wait = -1;
    if (deadline) {
      if (stop_signals::requested() != 0) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, kMillisecondsBetweenLooks));
    }
    pollfd polled{link, events, 0};
    const int result = poll(&polled, 1, wait);
    if (result < 0 && errno == EINTR) continue;
    if (result == 0 && deadline && std::chrono::steady_clock::now() < *deadline) continue;
    return result == 1;
  }
}

bool send_all(int link, const void* data, std::size_t size, const Deadline& deadline) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    if (!ready(link, POLLOUT, deadline)) return false;
    const ssize_t sent = send(link, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool receive_all(int link, void* data, std::size_t size, const Deadline& deadline) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    if (!ready(link, POLLIN, deadline)) return false;
    const ssize_t got = recv(link, at, size, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

/// A message being made, sent whole behind its length.
struct Message {
  explicit Message(char kind) : bytes(sizeof(std::uint64_t), '\0') { bytes += kind; }

  std::string bytes;

  void number(std::uint64_t value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
  void text(std::string_view value) {
    number(value.size());
    bytes += value;
  }
  /// A name that may be null, told from an empty one.
  void name(const char* value) {
    bytes += value ? '\1' : '\0';
    if (value) text(value);
  }
  bool send_on(int link, const Deadline& deadline = {}) {
    const std::uint64_t size = bytes.size() - sizeof size;
    std::memcpy(bytes.data(), &size, sizeof size);
    return send_all(link, bytes.data(), bytes.size(), deadline);
  }
};

/// The next message off a link, read whole; `failed` once the link has ended or held what no message holds.
struct Received {
  explicit Received(int link, const Deadline& deadline = {}) {
    std::uint64_t size = 0;
    failed = !receive_all(link, &size, sizeof size, deadline) || size == 0 || size > kMostBytes;
    if (failed) return;
    bytes.resize(static_cast<std::size_t>(size));
    failed = !receive_all(link, bytes.data(), bytes.size(), deadline);
    kind = failed ? '\0' : bytes[0];
    at = 1;
  }

  std::string bytes;
  std::size_t at = 0;
  char kind = '\0';
  bool failed = false;

  std::uint64_t number() {
    std::uint64_t value = 0;
    failed = failed || bytes.size() - at < sizeof value;
    if (failed) return 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
  }
  char byte() {
    failed = failed || at == bytes.size();
    return failed ? '\0' : bytes[at++];
  }
  std::string_view text() {
    const std::uint64_t size = number();
    failed = failed || bytes.size() - at < size;
    if (failed) return {};
    const std::string_view value = std::string_view(bytes).substr(at, static_cast<std::size_t>(size));
    at += static_cast<std::size_t>(size);
    return value;
  }
};

/// The device's limits, the names that they quote by value.
void put_limits(Message& message, const spirv::Limits& device) {
  struct Writer {
    Message& message;
    void operator()(const char* name) const { message.name(name); }
    void operator()(std::uint64_t value) const { message.number(value); }
    void operator()(std::int64_t value) const { message.number(static_cast<std::uint64_t>(value)); }
    void operator()(std::uint32_t value) const { message.number(value); }
    void operator()(bool value) const { message.number(value); }
    void count(const std::vector<spirv::ResourceLimit>& resources) const { message.number(resources.size()); }
  };
  spirv::for_each_limit_field(device, Writer{message});
}

/// The limits that put_limits() sent. A judge keeps the names that they quote for as long as it runs.
spirv::Limits take_limits(Received& received) {
  struct Reader {
    Received& received;
    void operator()(const char*& name) const {
      static std::unordered_set<std::string> names;  // a judge has one thread
      if (received.byte() == '\0' || received.failed) {
        name = nullptr;
        return;
      }
      name = names.emplace(received.text()).first->c_str();
    }
    void operator()(std::uint64_t& value) const { value = received.number(); }
    void operator()(std::int64_t& value) const { value = static_cast<std::int64_t>(received.number()); }
    void operator()(std::uint32_t& value) const { value = static_cast<std::uint32_t>(received.number()); }
    void operator()(bool& value) const { value = received.number() != 0; }
    void count(std::vector<spirv::ResourceLimit>& resources) const {
      const std::uint64_t size = received.number();
      received.failed = received.failed || size > 64;
      resources.resize(received.failed ? 0 : static_cast<std::size_t>(size));
    }
  };
  spirv::Limits device;
  spirv::for_each_limit_field(device, Reader{received});
  return device;
}

/// Each of the text's own limits.
std::array<std::uint64_t*, 10> fields_of(GlslLimits& limits) {
  static_assert(sizeof(GlslLimits) == 10 * sizeof(std::uint64_t), "a new limit must join the request");
  return {&limits.macro_per_token,        &limits.macro_allowance,
          &limits.max_structure_members,  &limits.max_depth,
          &limits.max_function_calls,     &limits.max_array_constants,
          &limits.max_uniform_components, &limits.subroutine_per_byte,
          &limits.subroutine_allowance,   &limits.driver_judges};
}

// ---- The judge: a process of one thread that reads texts for one program until the program's end.

// A judge ends itself where it reads for longer than the program waits for it, and a little more: the program has
// given it up by then. It does not count the time that it waits for the program's answers.
constexpr unsigned kSecondsToRead = kMillisecondsToAnswer / 1000 + 2;

[[noreturn]] void judge_texts(int link, const std::string& head) {
  struct sigaction ends {};
  ends.sa_handler = SIG_DFL;
  sigaction(SIGALRM, &ends, nullptr);
  alarm(kSecondsToRead);
  glsl_build_tables(head);
  alarm(0);
  for (;;) {
    Received request(link);
    if (request.kind != kRequest) _exit(0);
    alarm(kSecondsToRead);
    const auto stage = static_cast<GPU_SHADER_TYPE>(request.number());
    const bool has_device = request.byte() == '\1';
    const spirv::Limits device = has_device ? take_limits(request) : spirv::Limits{};
    GlslLimits limits;
    for (std::uint64_t* limit : fields_of(limits)) *limit = request.number();
    const bool asks_driver = request.byte() == '\1';
    const std::string_view text = request.text();
    if (request.failed) _exit(0);
    DriverMacros driver;
    if (asks_driver) {
      driver = [link](std::string_view question_head, std::string_view name) {
        const unsigned left = alarm(0);
        Message question(kQuestion);
        question.text(question_head);
        question.text(name);
        if (!question.send_on(link)) _exit(0);
        Received answer(link);
        const char defined = answer.byte();
        if (answer.kind != kAnswer) _exit(0);
        if (answer.failed) _exit(0);
        alarm(std::max(left, 1u));
        return defined == '\1';
      };
    }
    const GlslReading reading = read_glsl(text, stage, has_device ? &device : nullptr, limits, driver);
    alarm(0);
    Message answer(kReading);
    answer.bytes += reading.refusal ? '\1' : '\0';
    answer.text(reading.refusal.value_or(""));
    answer.text(reading.text);
    if (!answer.send_on(link)) _exit(0);
  }
}

/// The process that forks the judges: each request on the channel names a version line and carries the judge's end
/// of its link to the program. It ends with the channel, and each judge with its link or with it.
[[noreturn]] void fork_judges(int channel, pid_t program) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != program) _exit(0);
  setpgid(0, 0);  // out of the reach of the terminal's signals
  utils::take_process_name("glsl-judges");
  channel = utils::keep_only_channel(channel);
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  for (const int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    sigaction(signal, &ignored, nullptr);  // an ignored SIGCHLD takes the judges back to the system as they end
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const pid_t forker = getpid();
  for (;;) {
    char head[64];
    int link = -1;
    std::size_t links = 0;
    bool cut = false;
    const ssize_t got = utils::receive_with_descriptors(channel, head, sizeof head, {&link, 1}, links, cut);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) _exit(0);
    if (links == 0) continue;
    const pid_t judge = cut ? -1 : fork();
    if (judge < 0 && !cut) {
      const int error = errno;
      Message refused(kNotForked);
      refused.text(std::strerror(error));
      refused.send_on(link, std::chrono::steady_clock::now());
    }
    if (judge == 0) {
      ::close(channel);
      const std::string_view named(head, static_cast<std::size_t>(got));
      if (named == kApartHead) {
        const ApartJudge judge = apart_judge.load();
        utils::take_process_name("driver-judge");
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!judge || getppid() != forker) _exit(0);
        judge(link);
        _exit(0);
      }
      // As "glsl 330": the version line without its "#version".
      utils::take_process_name(("glsl" + std::string(head, static_cast<std::size_t>(got)).substr(8)).c_str());
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != forker) _exit(0);
      judge_texts(link, std::string(head, static_cast<std::size_t>(got)));
    }
    ::close(link);  // the judge's, or the program learns that none came of it
  }
}

// ---- The program's side.

struct Judge {
  int link;
  bool busy;
  /// Whether it has answered: its tables are built.
  bool answered = false;
};

struct Judges {
  /// The process that forked the forker: a child that fork() makes of it has no judges of its own, since the links
  /// that it copied are the program's.
  std::atomic<pid_t> program = -1;
  std::mutex mutex;
  std::condition_variable freed;
  /// The channel to the process that forks the judges; -1 where there is none, or once it has ended.
  int forker = -1;
  /// The process that forks the judges, a child of the program's, which the program takes back once it has ended.
  pid_t forker_process = -1;
  /// By version line; kMostJudges in all.
  std::unordered_map<std::string, std::vector<Judge>> of_version;
  std::size_t running = 0;
  /// By version line, the judges that ended without answering.
  std::unordered_map<std::string, int> ended;
};

/// Never destroyed: a thread may still ask a judge while the program ends.
Judges& judges() {
  static auto* const all = new Judges;
  return *all;
}

/// Takes back the process that forks the judges where it has ended, killed from outside as well, so that it is not
/// left a zombie; with `ended`, it is known to have ended or to be ending, and is waited for. Under the lock.
void take_back_forker(Judges& all, bool ended) {
  if (all.forker_process <= 0) return;
  // Where another waiter of the program's took it back first, its channel tells.
  if (waitpid(all.forker_process, nullptr, ended ? 0 : WNOHANG) != all.forker_process && !ended) return;
  if (all.forker >= 0) ::close(all.forker);
  all.forker = -1;
  all.forker_process = -1;
}

/// Ends an idle judge of a version other than `head`, one of a version that has more first, to make room for one of
/// `head`; false where every judge is busy. Under the lock.
bool end_idle_judge(Judges& all, const std::string& head) {
  std::vector<Judge>* chosen = nullptr;
  for (auto& [version, of_version] : all.of_version) {
    if (version == head || std::ranges::none_of(of_version, [](const Judge& judge) { return !judge.busy; })) continue;
    if (!chosen || of_version.size() > chosen->size()) chosen = &of_version;
  }
  if (!chosen) return false;
  const auto idle = std::ranges::find(*chosen, false, &Judge::busy);
  ::close(idle->link);  // it ends as it reads the end of its link
  chosen->erase(idle);
  --all.running;
  return true;
}

/// A judge of `head`, busy, at the end of its version's list; false where none could be started. Under the lock.
bool start_judge(Judges& all, const std::string& head) {
  if (all.forker < 0 || head.size() > 63 || all.running >= kMostJudges || all.ended[head] >= kMostEnded) return false;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // Without waiting: a forker that does not take its requests is not waited for under the lock.
  const ssize_t sent = utils::send_with_descriptors(all.forker, head.data(), head.size(), {&ends[1], 1}, MSG_DONTWAIT);
  ::close(ends[1]);
  if (sent != static_cast<ssize_t>(head.size())) {
    ::close(ends[0]);
    if (sent < 0 && errno != ENOBUFS && errno != ENOMEM && errno != EAGAIN) {
      // Its end of the channel closes as it ends.
      take_back_forker(all, true);
    }
    return false;
  }
  try {
    all.of_version[head].push_back({ends[0], true});
  } catch (const std::bad_alloc&) {
    ::close(ends[0]);
    return false;
  }
  ++all.running;
  return true;
}

/// The version line of the judges of `head`: the core profile, which the front end reads a version without a profile
/// as, is named by neither, since its tables are the same.
std::string judged_as(std::string head) {
  if (head.ends_with(" core")) head.resize(head.size() - 5);
  return head;
}

/// The version line of the judges that read `text`: the first that it names, else the one that a text without
/// one is read at.
std::string version_of(std::string_view text) {
  std::vector<std::string> heads = glsl_named_versions(text);
  return heads.empty() ? std::string("#version 110") : judged_as(std::move(heads.front()));
}

/// How a judge's reading of a text ended where it gave none: the judge is given up then.
enum class Unanswered {
  kEnded,      ///< it ended first, or said what no judge says
  kLate,       ///< it did not answer in time
  kStopping,   ///< the process was asked to stop meanwhile
  kNoMemory,   ///< taking its answer ran out of memory
  kNotForked,  ///< the system would not fork it
};

/// What one judge makes of the request: its reading, or why it gave none.
std::variant<GlslReading, Unanswered> ask(int link, Message& request, const DriverMacros& driver_defines) try {
  // The driver's questions are answered outside the judge's time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMillisecondsToAnswer);
  const auto unanswered = [&] {
    if (stop_signals::requested() != 0) return Unanswered::kStopping;
    return std::chrono::steady_clock::now() >= deadline ? Unanswered::kLate : Unanswered::kEnded;
  };
  if (!request.send_on(link, deadline)) return unanswered();
  for (;;) {
    Received said(link, deadline);
    if (said.kind == kQuestion) {
      const std::string_view head = said.text(), name = said.text();
      if (said.failed) return Unanswered::kEnded;
      const auto asked = std::chrono::steady_clock::now();
      Message answer(kAnswer);
      answer.bytes += driver_defines && driver_defines(head, name) ? '\1' : '\0';
      deadline += std::chrono::steady_clock::now() - asked;
      if (!answer.send_on(link, deadline)) return unanswered();
      continue;
    }
    if (said.kind == kNotForked) {
      // Named once for the run: its texts are then read here, as where there is no forker.
      static std::once_flag told;
      const std::string_view why = said.text();
      std::call_once(told, [&] {
        tracef_warning("Unable to start a process that reads GLSL texts apart (%.*s): the program reads them itself",
                       static_cast<int>(why.size()), why.data());
      });
      return Unanswered::kNotForked;
    }
    if (said.kind != kReading) return said.failed ? unanswered() : Unanswered::kEnded;
    const bool refused = said.byte() == '\1';
    const std::string_view refusal = said.text();
    GlslReading reading{.text = std::string(said.text())};
    if (said.failed) return Unanswered::kEnded;
    if (refused) reading.refusal = std::string(refusal);
    return reading;
  }
} catch (const std::bad_alloc&) {
  return Unanswered::kNoMemory;
}

/// The refusal of a text whose judge gave no reading.
GlslReading refusal_of(Unanswered why) {
  switch (why) {
    case Unanswered::kLate:
      return {utils::format("the text is refused: the front end did not finish reading it in %d s",
                            kMillisecondsToAnswer / 1000)};
    case Unanswered::kStopping:
      return {std::string(kReadingStopped)};
    case Unanswered::kNoMemory:
      return {std::string("the text is refused: ") + kNoMemoryForModule};
    case Unanswered::kEnded:
    case Unanswered::kNotForked:
      break;
  }
  return {"the text is refused: the front end ended while it read it"};
}

}  // namespace

void start_glsl_judges() {
  // Not under the lock, which the fork would copy as it stands.
  static constinit std::atomic_flag started;
  if (started.test_and_set()) return;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t program = getpid();
  const pid_t forker = fork();
  if (forker == 0) {
    ::close(ends[0]);
    fork_judges(ends[1], program);
  }
  ::close(ends[1]);
  if (forker < 0) {
    tracef_warning("Unable to start the processes that read GLSL texts apart (%s): the program reads them itself",
                   std::strerror(errno));
    ::close(ends[0]);
    return;
  }
  Judges& all = judges();
  const std::scoped_lock lock(all.mutex);
  all.forker = ends[0];
  all.forker_process = forker;
  all.program = program;
}

void set_apart_judge(ApartJudge judge) { apart_judge.store(judge); }

int fork_apart_judge() {
  Judges& all = judges();
  if (all.program != getpid() || !apart_judge.load()) return -1;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  ssize_t sent = -1;
  {
    const std::scoped_lock lock(all.mutex);
    if (all.forker >= 0)
      sent =
          utils::send_with_descriptors(all.forker, kApartHead.data(), kApartHead.size(), {&ends[1], 1}, MSG_DONTWAIT);
  }
  ::close(ends[1]);
  if (sent != static_cast<ssize_t>(kApartHead.size())) {
    ::close(ends[0]);
    return -1;
  }
  return ends[0];
}

bool glsl_judges_run() {
  Judges& all = judges();
  if (all.program != getpid()) return false;
  const std::scoped_lock lock(all.mutex);
  return all.forker >= 0;
}

std::vector<std::string> glsl_judges_begin(const std::vector<std::string>& heads) {
  Judges& all = judges();
  if (all.program != getpid()) return heads;
  try {
    // A version named by many texts has judges enough to read them side by side.
    std::unordered_map<std::string, std::size_t> texts;
    for (const std::string& head : heads) ++texts[judged_as(head)];
    std::vector<std::string> left;
    const std::scoped_lock lock(all.mutex);
    for (const std::string& named : heads) {
      const std::string head = judged_as(named);
      const std::size_t wanted = std::min(1 + texts[head] / kTextsForAnotherJudge, kMostJudgesOfAVersion);
      while (all.of_version[head].size() < wanted && start_judge(all, head)) all.of_version[head].back().busy = false;
      if (all.of_version[head].empty()) left.push_back(named);
    }
    return left;
  } catch (const std::bad_alloc&) {
    return heads;
  }
}

std::optional<GlslReading> glsl_judged_apart(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                             const GlslLimits& given_limits, const DriverMacros& driver_defines) {
  Judges& all = judges();
  if (all.program != getpid()) return std::nullopt;
  std::string head;
  std::optional<Message> request;
  try {
    head = version_of(text);
    request.emplace(kRequest);
    request->number(static_cast<std::uint64_t>(stage));
    request->bytes += device ? '\1' : '\0';
    if (device) put_limits(*request, *device);
    GlslLimits limits = given_limits;
    for (const std::uint64_t* limit : fields_of(limits)) request->number(*limit);
    request->bytes += driver_defines ? '\1' : '\0';
    request->text(text);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  int link = -1;
  {
    std::unique_lock lock(all.mutex);
    take_back_forker(all, false);
    for (;;) {
      if (all.forker < 0 || head.size() > 63) return std::nullopt;
      // A version whose judges keep ending is not read in the program, where the same would end it or take as long.
      if (all.ended[head] >= kMostEnded)
        return GlslReading{"the text is refused: the front end ended each time that it read texts of its version"};
      if (stop_signals::requested() != 0) return GlslReading{std::string(kReadingStopped)};
      std::vector<Judge>& of_version = all.of_version[head];
      const auto idle = std::ranges::find(of_version, false, &Judge::busy);
      if (idle != of_version.end()) {
        idle->busy = true;
        link = idle->link;
        break;
      }
      // One more where each judge is busy with a text, its tables built, as stages judged side by side keep them: a
      // judge still building its tables answers no later than a new one would.
      const bool all_answered = std::ranges::all_of(of_version, &Judge::answered);
      if (of_version.empty() || (all_answered && of_version.size() < kMostJudgesOfAVersion)) {
        // A version without a judge takes the place of another's idle one where too many run.
        if (of_version.empty() && all.running >= kMostJudges) end_idle_judge(all, head);
        if (start_judge(all, head)) {
          link = all.of_version[head].back().link;
          break;
        }
        // Where no judge of the version may be had but by waiting for another's, it is waited for.
        if (all.forker < 0 || (of_version.empty() && all.running < kMostJudges)) return std::nullopt;
      }
      // Each judge answers or is given up within its time, and looks for a stop meanwhile.
      all.freed.wait_for(lock, std::chrono::milliseconds(kMillisecondsBetweenLooks));
    }
  }
  std::variant<GlslReading, Unanswered> reading = Unanswered::kEnded;
  std::exception_ptr failure;
  try {
    reading = ask(link, *request, driver_defines);
  } catch (...) {
    failure = std::current_exception();  // from the driver's questions: the judge waits for an answer, given up
  }
  const auto* why = std::get_if<Unanswered>(&reading);
  {
    const std::scoped_lock lock(all.mutex);
    std::vector<Judge>& of_version = all.of_version[head];
    const auto judge = std::ranges::find(of_version, link, &Judge::link);
    if (!why && !failure) {
      judge->busy = false;
      judge->answered = true;
    } else {
      // A judge that did not answer in time may still be reading: it ends at its next word to the program, or
      // itself, once it has read for longer than the program waits.
      shutdown(link, SHUT_RDWR);
      ::close(link);
      of_version.erase(judge);
      --all.running;
      // One that a text kept past its time, or that the program gave up, did not end of itself.
      if (why && *why == Unanswered::kEnded) ++all.ended[head];
    }
  }
  all.freed.notify_all();  // waiters of other versions share it
  if (failure) std::rethrow_exception(failure);
  if (why && *why == Unanswered::kNotForked) return std::nullopt;
  if (why) return refusal_of(*why);
  return std::get<GlslReading>(std::move(reading));
}

}  // namespace tvc
