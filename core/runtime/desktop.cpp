#include "core/runtime/desktop.h"

#include <GL/glx.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "core/runtime/handle.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"
#include "core/runtime/timer.h"
#include "core/runtime/x11.h"

namespace tvc::utils {
namespace {

ThreadLock clipboard_lock;
std::string clipboard_text;
Window clipboard_owner = None;

/// Fetches the clipboard through a hidden window.
class ClipboardReader {
 public:
  explicit ClipboardReader(Display* display)
      : display_(display),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        property_(atom("TARVON_CLIPBOARD")) {
    XSelectInput(display_, window_, PropertyChangeMask);
  }

  Window owner() const { return XGetSelectionOwner(display_, atom("CLIPBOARD")); }

  std::optional<std::string> read() const {
    XConvertSelection(display_, atom("CLIPBOARD"), atom("UTF8_STRING"), property_, window_, CurrentTime);
    XEvent event;
    if (!wait_for(SelectionNotify, event) || event.xselection.property == None) return std::nullopt;
    std::string text;
    if (take_property(text) != atom("INCR")) return text;

    // A long text comes in pieces, the last of which is empty.
    while (wait_for(PropertyNotify, event)) {
      const std::size_t length = text.size();
      if (event.xproperty.state == PropertyNewValue && take_property(text) != None && text.size() == length)
        return text;
    }
    return std::nullopt;
  }

 private:
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  bool wait_for(int type, XEvent& event) const {
    constexpr int kPatienceMs = 1000;
    const Timer timer;
    for (;;) {
      while (XPending(display_)) {
        XNextEvent(display_, &event);
        if (event.type == type) return true;
      }
      const int left = kPatienceMs - static_cast<int>(timer.getMicroseconds() / 1000);
      if (left <= 0) return false;
      x11::wait_for_event(display_, left);
    }
  }

  /// Appends the property's characters, deletes it and returns its type.
  Atom take_property(std::string& text) const {
    const x11::WindowProperty taken = x11::read_property(display_, window_, property_, true);
    if (taken.format == CHAR_BIT) text.append(taken.bytes.begin(), taken.bytes.end());
    return taken.type;
  }

  Display* const display_;
  const Window window_;
  const Atom property_;
};

Window create_hidden_window(Display* display, const XVisualInfo& visual) {
  const Window root = RootWindow(display, visual.screen);
  XSetWindowAttributes attributes{.colormap = XCreateColormap(display, root, visual.visual, AllocNone)};
  return XCreateWindow(display, root, 0, 0, 1, 1, 0, visual.depth, InputOutput, visual.visual,
                       CWColormap | CWBorderPixel, &attributes);
}

bool probe_opengl(int& major, int& minor) {
  const x11::Connection connection = x11::open_display();
  Display* display = connection.get();
  if (!display) return false;
  int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
  const std::unique_ptr<XVisualInfo, ReleaseWith<XFree>> visual(
      glXChooseVisual(display, DefaultScreen(display), wanted));
  const GLXContext context = visual ? glXCreateContext(display, visual.get(), nullptr, True) : nullptr;
  if (!context) return false;

  if (glXMakeCurrent(display, create_hidden_window(display, *visual), context)) {
    if (const GLubyte* version = glGetString(GL_VERSION)) {
      std::sscanf(reinterpret_cast<const char*>(version), "%d.%d", &major, &minor);
    }
    glXMakeCurrent(display, None, nullptr);
  }
  glXDestroyContext(display, context);
  return true;
}

}  // namespace

int open_url(const char* url) {
  // xdg-open would take a leading dash for an option.
  if (is_empty(url) || url[0] == '-') return 0;
  const char* arguments[] = {"xdg-open", url, nullptr};
  // The browser may outlive the run: it gets the standard streams only, input from /dev/null and output to a terminal
  // or else to /dev/null, so that it holds none of the program's files and sockets (a port that a demo listens on
  // above all), nor a pipe whose reader waits for the run's end. A session of its own keeps it from the terminal's
  // keys and hang-up, and it starts with no signal blocked and every signal at its default.
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    if (!isatty(stream)) posix_spawn_file_actions_addopen(&streams, stream, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclosefrom_np(&streams, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0], &streams, &attributes, const_cast<char**>(arguments), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&streams);
  if (error != 0) {
    tracef_error("Unable to start xdg-open: %s", std::strerror(error));
    return 0;
  }
  // Not one of the process's commands, which its end ends: the browser is the user's and stays open after the run. The
  // opener may live as long as the browser does, and must not be left a zombie; without a thread to wait for it, as
  // under a limit of threads, it is one until the run ends.
  try {
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
    }).detach();
  } catch (const std::system_error&) {
  }
  return 1;
}

int open_url_w(const wchar_t* url) { return url && open_url(wide_to_utf8(url).c_str()); }

int get_desktop_resolution(int* width, int* height) {
  const x11::Connection display = x11::open_display();
  if (!display) return 0;
  Screen* screen = XDefaultScreenOfDisplay(display.get());
  if (width) *width = XWidthOfScreen(screen);
  if (height) *height = XHeightOfScreen(screen);
  return 1;
}

bool check_opengl_support(int* major, int* minor) {
  int found_major = 0, found_minor = 0;
  const bool supported = probe_opengl(found_major, found_minor);
  if (major) *major = found_major;
  if (minor) *minor = found_minor;
  return supported;
}

void clipboard_set_data(std::string_view text, unsigned long owner) {
  const ScopedLock lock(clipboard_lock);
  clipboard_text = text;
  clipboard_owner = owner;
}

std::string clipboard_get_data() {
  const ScopedLock lock(clipboard_lock);
  return clipboard_text;
}

std::optional<std::string> clipboard_get_text_v2() {
  const x11::Connection display = x11::open_display();
  if (!display) return std::nullopt;
  const ClipboardReader reader(display.get());
  const Window owner = reader.owner();
  if (owner == None) return std::nullopt;
  {
    // Asking our own window could wait for the very thread that is asking.
    const ScopedLock lock(clipboard_lock);
    if (owner == clipboard_owner) return clipboard_text;
  }
  return reader.read();
}

}  // namespace tvc::utils
