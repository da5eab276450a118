#include "core/opengl/driver_judge.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/render/shader_check/glsl_judges.h"
#include "core/runtime/log.h"
#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/text.h"

namespace tvc::gl {
namespace {

// Between the program and a judge, over a stream, each message behind its length in four bytes: the context that it
// makes, first; its word that it made it, with its pidfd, or why not; then requests, each answered by the phases that
// the judge enters and its verdict.
constexpr char kContext = 'X', kReady = 'H', kNoContext = 'N', kCompile = 'C', kLink = 'L', kPhase = 'P', kTaken = 'T',
               kSignal = 'S', kNoMemory = 'M';
/// The most bytes of a message that the program sends or takes: more is a damaged stream.
constexpr std::uint32_t kMostMessage = std::uint32_t{1} << 30;
/// The judges that may fail to start for one context before its programs are compiled without one.
constexpr int kMostFailedStarts = 3;

void put_number(std::string& message, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) message += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t take_number(std::string_view& message, int bytes, bool& failed) {
  if (failed || message.size() < static_cast<std::size_t>(bytes)) {
    failed = true;
    return 0;
  }
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(message[i])} << (8 * i);
  message.remove_prefix(bytes);
  return value;
}

std::string_view take_text(std::string_view& message, bool& failed) {
  const std::uint64_t size = take_number(message, 4, failed);
  if (failed || message.size() < size) {
    failed = true;
    return {};
  }
  const std::string_view text = message.substr(0, size);
  message.remove_prefix(size);
  return text;
}

void put_text(std::string& message, std::string_view text) {
  put_number(message, text.size(), 4);
  message += text;
}

/// A message of `kind` with its length in front, to be filled.
std::string message_of(char kind) { return std::string(4, '\0') + kind; }

void seal(std::string& message) {
  const auto size = static_cast<std::uint32_t>(message.size() - 4);
  for (int i = 0; i < 4; ++i) message[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
}

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

/// Whether `link` becomes ready before the deadline. With one, as the program waits, a stop that the user asks for ends
/// the wait too, within a tenth of a second.
bool wait_for(int link, short events, const Deadline& deadline) {
  constexpr int kStopSliceMs = 100;
  for (;;) {
    int wait = -1;
    if (deadline) {
      if (stop_signals::requested()) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      wait = static_cast<int>(std::clamp<decltype(left)>(left, 0, kStopSliceMs));
    }
    pollfd polled{link, events, 0};
    const int result = poll(&polled, 1, wait);
    if (result < 0 && errno == EINTR) continue;
    if (result == 0 && deadline && Clock::now() < *deadline) continue;
    return result == 1;
  }
}

bool write_all(int link, std::string_view bytes, const Deadline& deadline = {}) {
  while (!bytes.empty()) {
    if (!wait_for(link, POLLOUT, deadline)) return false;
    const ssize_t sent = send(link, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool read_all(int link, char* into, std::size_t size, const Deadline& deadline = {}) {
  while (size > 0) {
    if (!wait_for(link, POLLIN, deadline)) return false;
    const ssize_t got = recv(link, into, size, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

/// The next message, its length taken off; nothing where the link ended, or the deadline passed first.
std::optional<std::string> read_message(int link, const Deadline& deadline = {}) {
  char length[4];
  if (!read_all(link, length, sizeof length, deadline)) return std::nullopt;
  std::string_view view(length, sizeof length);
  bool failed = false;
  const std::uint64_t size = take_number(view, 4, failed);
  if (size == 0 || size > kMostMessage) return std::nullopt;
  std::string message(size, '\0');
  if (!read_all(link, message.data(), message.size(), deadline)) return std::nullopt;
  return message;
}

// ---- The judge's side: one thread of its own, and those that the driver starts.

template <typename Pointer>
Pointer proc(const char* name) {
  return reinterpret_cast<Pointer>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

struct Gl {
  PFNGLCREATESHADERPROC CreateShader = proc<PFNGLCREATESHADERPROC>("glCreateShader");
  PFNGLSHADERSOURCEPROC ShaderSource = proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
  PFNGLCOMPILESHADERPROC CompileShader = proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
  PFNGLSHADERBINARYPROC ShaderBinary = proc<PFNGLSHADERBINARYPROC>("glShaderBinary");
  PFNGLSPECIALIZESHADERPROC SpecializeShader = proc<PFNGLSPECIALIZESHADERPROC>("glSpecializeShader");
  PFNGLGETSHADERIVPROC GetShaderiv = proc<PFNGLGETSHADERIVPROC>("glGetShaderiv");
  PFNGLDELETESHADERPROC DeleteShader = proc<PFNGLDELETESHADERPROC>("glDeleteShader");
  PFNGLCREATEPROGRAMPROC CreateProgram = proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
  PFNGLATTACHSHADERPROC AttachShader = proc<PFNGLATTACHSHADERPROC>("glAttachShader");
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = proc<PFNGLBINDATTRIBLOCATIONPROC>("glBindAttribLocation");
  PFNGLLINKPROGRAMPROC LinkProgram = proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
  PFNGLGETPROGRAMIVPROC GetProgramiv = proc<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
  PFNGLUSEPROGRAMPROC UseProgram = proc<PFNGLUSEPROGRAMPROC>("glUseProgram");
  PFNGLDELETEPROGRAMPROC DeleteProgram = proc<PFNGLDELETEPROGRAMPROC>("glDeleteProgram");
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = proc<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = proc<PFNGLBINDVERTEXARRAYPROC>("glBindVertexArray");
  PFNGLPATCHPARAMETERIPROC PatchParameteri = proc<PFNGLPATCHPARAMETERIPROC>("glPatchParameteri");
  PFNGLDISPATCHCOMPUTEPROC DispatchCompute = proc<PFNGLDISPATCHCOMPUTEPROC>("glDispatchCompute");
};

constexpr GLenum kStageTypes[] = {GL_VERTEX_SHADER,
                                  GL_FRAGMENT_SHADER,
                                  GL_GEOMETRY_SHADER,
                                  GL_TESS_CONTROL_SHADER,
                                  GL_TESS_EVALUATION_SHADER,
                                  GL_COMPUTE_SHADER,
                                  0x9559 /* GL_MESH_SHADER_NV */,
                                  0x955A /* GL_TASK_SHADER_NV */};
constexpr const char* kStageNames[] = {
    "vertex", "pixel", "geometry", "tessellation control", "tessellation evaluation", "compute", "mesh", "task"};

/// What the signal handler sends: the judge's link, and the most data that the judge may hold, in kB.
int judge_link = -1;
/// The data that the judge held as it began, which its bound comes on top of: a sanitizer's shadow counts as data.
std::uint64_t first_data_kb = 0;

/// The data that the judge holds now, in kB, as the system counts it for RLIMIT_DATA; 0 where it cannot be read.
/// Safe in a signal handler.
std::uint64_t data_kb() {
  static char status[4096];
  const int file = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  const ssize_t got = ::read(file, status, sizeof status - 1);
  ::close(file);
  if (got <= 0) return 0;
  status[got] = '\0';
  const char* at = std::strstr(status, "VmData:");
  if (!at) return 0;
  std::uint64_t kb = 0;
  for (at += 7; *at == ' ' || *at == '\t'; ++at) {
  }
  for (; *at >= '0' && *at <= '9'; ++at) kb = kb * 10 + static_cast<std::uint64_t>(*at - '0');
  return kb;
}

/// Tells the program which signal ends the judge and how much data it held, then lets the signal end it. Safe in a
/// signal handler.
void on_fault(int signal) {
  char message[4 + 1 + 4 + 8];
  const std::uint64_t now = data_kb();
  const std::uint64_t kb = now > first_data_kb ? now - first_data_kb : 0;
  const std::uint32_t size = sizeof message - 4;
  for (int i = 0; i < 4; ++i) message[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  message[4] = kSignal;
  for (int i = 0; i < 4; ++i) message[5 + i] = static_cast<char>((static_cast<unsigned>(signal) >> (8 * i)) & 0xFF);
  for (int i = 0; i < 8; ++i) message[9 + i] = static_cast<char>((kb >> (8 * i)) & 0xFF);
  [[maybe_unused]] const ssize_t sent = send(judge_link, message, sizeof message, MSG_NOSIGNAL);
  // The handler was reset: the fault repeats, or abort() raises again, and ends the process as it would have.
}

void catch_faults() {
  static char stack[1 << 16];
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = sizeof stack;
  sigaltstack(&alternate, nullptr);
  struct sigaction caught {};
  caught.sa_handler = on_fault;
  caught.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  for (const int signal : {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
    sigaction(signal, &caught, nullptr);
}

void say(int link, char kind, std::string_view text = {}) {
  std::string message = message_of(kind);
  message += text;
  seal(message);
  if (!write_all(link, message)) _exit(0);
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

/// Makes the context of `asked` current on a small pbuffer; null on success, else why not.
const char* make_context(std::string_view display_name, int major, int minor, int profile, int flags) {
  XSetErrorHandler(ignore_x_errors);
  Display* display = XOpenDisplay(std::string(display_name).c_str());
  if (!display) return "the judge could not open the display";
  const int attributes[] = {
      GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (!configs || count == 0) return "the display has no pbuffer configuration";
  const GLXFBConfig config = configs[0];
  const int size[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
  const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, size);
  GLXContext context = nullptr;
  using Create = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
  if (const auto create = proc<Create>("glXCreateContextAttribsARB")) {
    std::vector<int> list{GLX_CONTEXT_MAJOR_VERSION_ARB, major, GLX_CONTEXT_MINOR_VERSION_ARB, minor};
    if (profile) list.insert(list.end(), {GLX_CONTEXT_PROFILE_MASK_ARB, profile});
    if (flags) list.insert(list.end(), {GLX_CONTEXT_FLAGS_ARB, flags});
    list.push_back(None);
    context = create(display, config, nullptr, True, list.data());
  }
  if (!context) context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!context || !glXMakeContextCurrent(display, pbuffer, pbuffer, context))
    return "the judge could not make the context";
  return nullptr;
}

/// Compiles `stages` and, for a link, links and draws them once; the phases told to the program as it goes.
void judge_request(int link, const Gl& gl, char kind, std::string_view request) {
  bool failed = false;
  const std::uint64_t count = take_number(request, 4, failed);
  std::vector<GLuint> shaders;
  std::vector<unsigned> stages;
  for (std::uint64_t i = 0; i < count && !failed; ++i) {
    const auto stage = static_cast<unsigned>(take_number(request, 4, failed));
    const bool spirv = take_number(request, 1, failed) != 0;
    const std::string_view code = take_text(request, failed);
    if (failed || stage >= std::size(kStageTypes)) _exit(0);
    say(link, kPhase, utils::format("while compiling its %s stage", kStageNames[stage]));
    const GLuint shader = gl.CreateShader(kStageTypes[stage]);
    if (!shader) continue;
    if (spirv) {
      if (!gl.ShaderBinary || !gl.SpecializeShader) continue;
      gl.ShaderBinary(1, &shader, GL_SHADER_BINARY_FORMAT_SPIR_V, code.data(), static_cast<GLsizei>(code.size()));
      gl.SpecializeShader(shader, "main", 0, nullptr, nullptr);
    } else {
      const std::string text(code);
      const char* string = text.c_str();
      gl.ShaderSource(shader, 1, &string, nullptr);
      gl.CompileShader(shader);
    }
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    shaders.push_back(shader);
    stages.push_back(stage);
    if (glGetError() == GL_OUT_OF_MEMORY) return say(link, kNoMemory);
  }
  const std::uint64_t attributes = take_number(request, 4, failed);
  std::vector<std::pair<std::string, GLuint>> bound;
  for (std::uint64_t i = 0; i < attributes && !failed; ++i) {
    const std::string_view name = take_text(request, failed);
    bound.emplace_back(name, static_cast<GLuint>(take_number(request, 4, failed)));
  }
  if (failed) _exit(0);
  if (kind == kLink && !shaders.empty()) {
    say(link, kPhase, "while linking");
    const GLuint program = gl.CreateProgram();
    for (const GLuint shader : shaders) gl.AttachShader(program, shader);
    for (const auto& [name, location] : bound) gl.BindAttribLocation(program, location, name.c_str());
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (glGetError() == GL_OUT_OF_MEMORY) return say(link, kNoMemory);
    const auto has = [&](unsigned stage) { return std::ranges::find(stages, stage) != stages.end(); };
    if (linked && !has(GPU_SHADER_MESH) && !has(GPU_SHADER_TASK)) {
      // The driver compiles a program for the device at its first draw, as the program's own first draw would.
      say(link, kPhase, "while drawing");
      gl.UseProgram(program);
      if (has(GPU_SHADER_COMPUTE)) {
        if (gl.DispatchCompute) gl.DispatchCompute(1, 1, 1);
      } else {
        GLenum mode = GL_TRIANGLES;
        if (has(GPU_SHADER_TESS_CONTROL) || has(GPU_SHADER_TESS_EVAL)) {
          mode = GL_PATCHES;
          if (gl.PatchParameteri) gl.PatchParameteri(GL_PATCH_VERTICES, 3);
        } else if (has(GPU_SHADER_GEOMETRY)) {
          GLint input = GL_TRIANGLES;
          gl.GetProgramiv(program, GL_GEOMETRY_INPUT_TYPE, &input);
          mode = static_cast<GLenum>(input);
        }
        glDrawArrays(mode, 0, 6);
      }
      glFinish();
      gl.UseProgram(0);
    }
    gl.DeleteProgram(program);
    if (glGetError() == GL_OUT_OF_MEMORY) return say(link, kNoMemory);
  }
  for (const GLuint shader : shaders) gl.DeleteShader(shader);
  glFinish();
  say(link, kTaken);
}

void judge_programs(int link) {
  judge_link = link;
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  for (const int signal : {SIGPIPE, SIGALRM, SIGCHLD}) sigaction(signal, &usual, nullptr);
  const std::optional<std::string> asked = read_message(link);
  if (!asked || asked->front() != kContext) _exit(0);
  std::string_view context = std::string_view(*asked).substr(1);
  bool failed = false;
  const std::string_view display = take_text(context, failed);
  const auto major = static_cast<int>(take_number(context, 4, failed));
  const auto minor = static_cast<int>(take_number(context, 4, failed));
  const auto profile = static_cast<int>(take_number(context, 4, failed));
  const auto flags = static_cast<int>(take_number(context, 4, failed));
  const std::uint64_t megabytes = take_number(context, 4, failed);
  if (failed) _exit(0);
  // The bound holds the driver's own start too: what it reserves as it starts, some 300 MB with its threads' stacks,
  // is far below it.
  first_data_kb = data_kb();
  const rlimit data{(first_data_kb << 10) + (megabytes << 20), (first_data_kb << 10) + (megabytes << 20)};
  setrlimit(RLIMIT_DATA, &data);
  catch_faults();
  // Mesa's software rasteriser runs the compiled code alike on however many threads it has: one judges it as well as
  // one for each processor, and costs the judge's start, and the user's share of processes under a limit of them, a
  // thread where it would cost thirty. A driver that does not know the setting ignores it; the user's own stays.
  setenv("LP_NUM_THREADS", "1", 0);
  if (const char* why = make_context(display, major, minor, profile, flags)) {
    say(link, kNoContext, why);
    _exit(0);
  }
  const Gl gl;
  if (gl.GenVertexArrays && gl.BindVertexArray) {
    GLuint vertex_array = 0;
    gl.GenVertexArrays(1, &vertex_array);
    gl.BindVertexArray(vertex_array);
  }
  glGetError();
  // The program kills the judge by its pidfd, which no later process can take the number of.
  const int self = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
  std::string ready = message_of(kReady);
  seal(ready);
  if (utils::send_with_descriptors(link, ready.data(), ready.size(), {&self, self >= 0 ? 1u : 0u}) !=
      static_cast<ssize_t>(ready.size()))
    _exit(0);
  if (self >= 0) ::close(self);
  for (;;) {
    const std::optional<std::string> request = read_message(link);
    if (!request || (request->front() != kCompile && request->front() != kLink)) _exit(0);
    judge_request(link, gl, request->front(), std::string_view(*request).substr(1));
  }
}

const bool judge_set = (set_apart_judge(judge_programs), true);

// ---- The program's side.

struct Judge {
  int link = -1;
  int pidfd = -1;

  void end() {
    if (pidfd >= 0) {
      syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
      ::close(pidfd);
    }
    if (link >= 0) ::close(link);
    link = pidfd = -1;
  }
};

struct OfContext {
  std::mutex mutex;
  Judge judge;
  /// Whether the judge said that it made its context.
  bool ready = false;
  int failed_starts = 0;
};

struct AllJudges {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<OfContext>> of_context;
};

/// Never destroyed: a thread may still ask a judge while the program ends.
AllJudges& all_judges() {
  static auto* const all = new AllJudges;
  return *all;
}

std::string key_of(const JudgeContext& context) {
  return utils::format("%s\n%d.%d %d %d", context.display.c_str(), context.major, context.minor, context.profile_mask,
                       context.flags);
}

/// Named once for the run where a judge could not be had: the programs are then held to the gate's own rules.
void tell_no_judge() {
  static std::once_flag told;
  std::call_once(told, [] {
    tracef_warning(
        "Unable to start the driver's judge of OpenGL programs: they are held to the shader check's own "
        "rules instead");
  });
}

/// Forks a judge of `context` and asks it for its context, without waiting for it to make it; false where none can be
/// forked. The context's lock held.
bool launch(OfContext& slot, const JudgeContext& context) {
  if (slot.judge.link >= 0) return true;
  if (slot.failed_starts >= kMostFailedStarts) return false;
  const int link = fork_apart_judge();
  if (link < 0) {
    slot.failed_starts = kMostFailedStarts;  // no forker, whose absence is named where it was to be forked
    return false;
  }
  std::string asked = message_of(kContext);
  put_text(asked, context.display);
  for (const int value : {context.major, context.minor, context.profile_mask, context.flags, kJudgeMegabytes})
    put_number(asked, static_cast<std::uint32_t>(value), 4);
  seal(asked);
  slot.judge = {.link = link};
  slot.ready = false;
  if (write_all(link, asked, Clock::now() + std::chrono::seconds(kJudgeSeconds))) return true;
  slot.judge.end();
  ++slot.failed_starts;
  return false;
}

/// A judge of `context` that made its context; none where it could not be had. The context's lock held.
bool start(OfContext& slot, const JudgeContext& context) {
  if (!launch(slot, context)) return false;
  if (slot.ready) return true;
  const Deadline deadline = Clock::now() + std::chrono::seconds(kJudgeSeconds);
  bool ready = wait_for(slot.judge.link, POLLIN, deadline);
  if (ready) {
    char head[5];
    std::size_t got = 0;
    bool cut = false;
    const ssize_t read =
        utils::receive_with_descriptors(slot.judge.link, head, sizeof head, {&slot.judge.pidfd, 1}, got, cut);
    ready = read == static_cast<ssize_t>(sizeof head) && head[4] == kReady && got == 1;
  }
  if (!ready) {
    // The reason that a judge that could not make its context gave is of no use to the user: the program
    // compiles as it would without judges.
    slot.judge.end();
    ++slot.failed_starts;
    tell_no_judge();
    return false;
  }
  slot.ready = true;
  return true;
}

/// The judges of `context`, made at its first use.
OfContext& judges_of(const JudgeContext& context) {
  AllJudges& all = all_judges();
  const std::scoped_lock lock(all.mutex);
  std::unique_ptr<OfContext>& found = all.of_context[key_of(context)];
  if (!found) found = std::make_unique<OfContext>();
  return *found;
}

std::string signal_name(int signal) {
  const char* name = sigabbrev_np(signal);
  return name ? std::string("SIG") + name : utils::format("signal %d", signal);
}

}  // namespace

JudgeContext current_judge_context() {
  JudgeContext context;
  Display* display = glXGetCurrentDisplay();
  if (display) context.display = DisplayString(display);
  GLint major = 0, minor = 0, profile = 0, flags = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (glGetError() != GL_NO_ERROR || major == 0) {
    // Before 3.0, a context has neither.
    major = 2;
    minor = 1;
  }
  if (major * 10 + minor >= 32) glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  if (major >= 3) glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  glGetError();
  context.major = major;
  context.minor = minor;
  context.profile_mask = profile;
  // GL's context flags and GLX's have the same bits for debug and forward compatibility; robust access and no-error
  // contexts are made by other attributes, and not asked for here.
  context.flags = flags & (GLX_CONTEXT_DEBUG_BIT_ARB | GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB);
  return context;
}

void begin_driver_judge(const JudgeContext& context) {
  if (context.display.empty() || !glsl_judges_run()) return;
  try {
    OfContext& slot = judges_of(context);
    const std::scoped_lock lock(slot.mutex);
    launch(slot, context);
  } catch (const std::bad_alloc&) {
  }
}

bool driver_judge_available(const JudgeContext& context) {
  if (context.display.empty() || !glsl_judges_run()) return false;
  AllJudges& all = all_judges();
  OfContext* slot = nullptr;
  {
    const std::scoped_lock lock(all.mutex);
    const auto found = all.of_context.find(key_of(context));
    if (found == all.of_context.end()) return true;
    slot = found->second.get();
  }
  const std::scoped_lock lock(slot->mutex);
  return slot->judge.link >= 0 || slot->failed_starts < kMostFailedStarts;
}

std::optional<std::string> driver_refusal(const JudgeContext& context, std::span<const JudgedStage> stages, bool link,
                                          bool* judged, std::span<const BoundAttribute> attributes) {
  if (judged) *judged = false;
  if (context.display.empty() || stages.empty()) return std::nullopt;
  std::string request;
  OfContext* slot = nullptr;
  try {
    request = message_of(link ? kLink : kCompile);
    put_number(request, stages.size(), 4);
    for (const JudgedStage& stage : stages) {
      put_number(request, static_cast<std::uint32_t>(stage.stage), 4);
      put_number(request, stage.spirv, 1);
      put_text(request, stage.code);
    }
    put_number(request, attributes.size(), 4);
    for (const auto& [name, location] : attributes) {
      put_text(request, name);
      put_number(request, static_cast<std::uint32_t>(location), 4);
    }
    seal(request);
    slot = &judges_of(context);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const std::scoped_lock lock(slot->mutex);
  if (!start(*slot, context)) return std::nullopt;
  Judge& judge = slot->judge;
  const Deadline deadline = Clock::now() + std::chrono::seconds(kJudgeSeconds);
  std::string phase = "while reading it";
  std::optional<std::string> refusal;
  if (!write_all(judge.link, request, deadline)) {
    if (stop_signals::requested()) {
      judge.end();
      return "the run was stopped while the driver judged this text";
    }
    refusal = "the driver ended on this text before it was given it";
  } else {
    for (;;) {
      const std::optional<std::string> said = read_message(judge.link, deadline);
      if (said && said->front() == kPhase) {
        phase = said->substr(1);
        continue;
      }
      if (said && said->front() == kTaken) {
        if (judged) *judged = true;
        return std::nullopt;
      }
      if (said && said->front() == kNoMemory) {
        refusal = utils::format("the driver ran out of memory on this text %s", phase.c_str());
      } else if (said && said->front() == kSignal && said->size() >= 13) {
        std::string_view rest = std::string_view(*said).substr(1);
        bool failed = false;
        const auto signal = static_cast<int>(take_number(rest, 4, failed));
        const std::uint64_t kb = take_number(rest, 8, failed);
        // A driver that cannot have more memory mostly ends by a fault or aborts, with the bound nearly reached.
        if (kb >= (std::uint64_t{kJudgeMegabytes} << 10) * 3 / 4) {
          refusal = utils::format("the driver needed more than %d MB for this text %s", kJudgeMegabytes, phase.c_str());
        } else {
          refusal =
              utils::format("the driver ended on this text with %s %s", signal_name(signal).c_str(), phase.c_str());
        }
      } else if (!said && stop_signals::requested()) {
        // Not the driver's verdict, and not kept: the run ends, and nothing of the text reaches its driver.
        judge.end();
        return "the run was stopped while the driver judged this text";
      } else if (!said && Clock::now() >= *deadline) {
        refusal = utils::format("the driver did not finish this text in %d s %s", kJudgeSeconds, phase.c_str());
      } else {
        refusal = utils::format("the driver ended on this text %s", phase.c_str());
      }
      break;
    }
  }
  judge.end();
  // Its successor makes its context while the program goes on.
  launch(*slot, context);
  if (judged) *judged = true;
  return refusal;
}

}  // namespace tvc::gl
